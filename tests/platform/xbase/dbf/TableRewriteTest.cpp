// Pack and encryption put the new table and its memo file in place together: a rename that fails at any
// step leaves the old pair readable and the open table usable, and a process that dies at any step
// leaves the old pair, the new pair or no table, never a table beside the other's memo file.
#include "DbfTestSupport.h"

#include "platform/win/ReplaceFiles.h"
#include "platform/xbase/dbf/DbfError.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <functional>

using namespace xbase;

namespace {

using dbftest::padded;

const std::string kPassword = "secret";

// Five records with memos of different lengths, so that the memos of a packed table lie elsewhere in
// its memo file; records 2 and 4 deleted.
std::string makeTable(const dbftest::TempDir& dir, TableKind kind) {
    const std::string path = dir.file("T.DBF");
    Table::create(path, {{"NAME", 'C', 8, 0}, {"NOTE", 'M', 10, 0}}, kind);
    auto t = Table::open(path, OpenMode::Exclusive, kind);
    for (int i = 1; i <= 5; ++i) {
        t->appendBlank();
        t->setFieldData(0, padded("N" + std::to_string(i), 8));
        t->setMemoText(1, "memo " + std::to_string(i) + std::string(size_t(i) * 90, char('a' + i)));
        t->setDeleted(i % 2 == 0);
    }
    t->close();
    return path;
}

// Every record as "name deleted memo-length memo-start", read by `t`.
std::string contentOf(Table& t) {
    std::string s;
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
        t.goTo(r);
        const std::string memo = t.memoText(1);
        s += std::string(t.fieldData(0)) + (t.deleted() ? "*" : " ") + std::to_string(memo.size()) + " " +
             memo.substr(0, 6) + ";";
    }
    return s;
}

// What a reader that opens the table now sees (with the password when it is encrypted); "no table"
// when the name holds none.
std::string readerSees(const std::string& path, TableKind kind) {
    if (!std::filesystem::exists(path))
        return "no table";
    try {
        auto t = Table::open(path, OpenMode::ReadOnly, kind);
        if (!t->encrypted())
            return contentOf(*t);
        t->setPassword(kPassword);
        return "encrypted: " + contentOf(*t);
    } catch (const EngineError& e) {
        return std::string("error: ") + e.what();
    }
}

struct Operation {
    const char* name;
    std::function<void(Table&)> run;
};

const Operation kOperations[] = {
    {"pack", [](Table& t) { t.pack(); }},
    {"encrypt",
     [](Table& t) {
         t.setPassword(kPassword);
         t.encrypt();
     }},
};

const TableKind kKinds[] = {TableKind::Fox, TableKind::Clipper};

std::string memoOf(const std::string& table, TableKind kind) {
    return table.substr(0, table.size() - 4) + (kind == TableKind::Fox ? ".FPT" : ".DBT");
}

std::string backupOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return path.substr(0, slash + 1) + "~" + path.substr(slash + 1) + ".bak";
}

// Where the replacement is made to fail: a folder in the way of a backup name, or a rename refused.
struct Failure {
    const char* name;
    bool memoFile;  // the step concerns the memo file, not the table
    bool folderAtBackup;
    win::ReplaceStep refusedStep;
};

const std::string kChange = "changed after the failure";

// What a reader sees after the first memo was changed and the operation ran without a failure.
std::string changedAndRun(TableKind kind, const Operation& op) {
    const dbftest::TempDir dir;
    auto t = Table::open(makeTable(dir, kind), OpenMode::Exclusive, kind);
    t->setMemoText(1, kChange);
    op.run(*t);
    t->close();
    return readerSees(dir.file("T.DBF"), kind);
}

class TableRewrite : public ::testing::Test {
  protected:
    void TearDown() override { win::setReplaceHook({}); }
};

TEST_F(TableRewrite, RenameFailingAtAnyStepLeavesTheOldPairAndTheOpenTableUsable) {
    const Failure failures[] = {
        {"table cannot go aside", false, true, {}},
        {"memo file cannot go aside", true, true, {}},
        {"new memo file cannot take its name", true, false, win::ReplaceStep::Place},
        {"new table cannot take its name", false, false, win::ReplaceStep::Place},
    };
    for (const Operation& op : kOperations) {
        for (TableKind kind : kKinds) {
            const std::string expected = changedAndRun(kind, op);
            for (const Failure& f : failures) {
                SCOPED_TRACE(std::string(op.name) + ", kind " + std::to_string(int(kind)) + ": " + f.name);
                const dbftest::TempDir dir;
                const std::string path = makeTable(dir, kind);
                const std::string failing = f.memoFile ? memoOf(path, kind) : path;
                const std::string before = readerSees(path, kind);
                auto t = Table::open(path, OpenMode::Exclusive, kind);
                if (f.folderAtBackup)
                    std::filesystem::create_directories(backupOf(failing) + "/inside");
                else
                    win::setReplaceHook(
                        [&](win::ReplaceStep step, const std::string&, const std::string& to) {
                            return step == f.refusedStep && to == failing ? EACCES : 0;
                        });
                try {
                    op.run(*t);
                    ADD_FAILURE() << "no error";
                } catch (const EngineError& e) {
                    EXPECT_EQ(e.code(), kErrWrite);
                    EXPECT_NE(std::string(e.what()).find("\"" + failing + "\""), std::string::npos)
                        << e.what();
                }
                EXPECT_FALSE(t->encrypted());
                EXPECT_EQ(contentOf(*t), before) << "the open table reads its old files";
                t->goTo(1);
                t->setMemoText(1, kChange);
                t->close();
                win::setReplaceHook({});
                std::filesystem::remove_all(backupOf(failing));
                EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2)
                    << "nothing left beside the table and its memo file";

                auto again = Table::open(path, OpenMode::Exclusive, kind);
                op.run(*again);
                again->close();
                EXPECT_EQ(readerSees(path, kind), expected) << "run again, it does what it would have done";
            }
        }
    }
}

TEST_F(TableRewrite, ProcessDyingAtAnyStepLeavesTheOldPairTheNewPairOrNoTable) {
    for (const Operation& op : kOperations) {
        for (TableKind kind : kKinds) {
            // What the reader sees with no crash: the old pair before, the new pair after.
            const dbftest::TempDir model;
            const std::string modelPath = makeTable(model, kind);
            const std::string oldPair = readerSees(modelPath, kind);
            {
                auto t = Table::open(modelPath, OpenMode::Exclusive, kind);
                op.run(*t);
            }
            const std::string newPair = readerSees(modelPath, kind);
            ASSERT_NE(oldPair, newPair);

            // The replacement makes four renames; the process dies before each of them in turn.
            for (int dieAt = 1; dieAt <= 4; ++dieAt) {
                SCOPED_TRACE(std::string(op.name) + ", kind " + std::to_string(int(kind)) +
                             ", dies before rename " + std::to_string(dieAt));
                const dbftest::TempDir dir;
                const std::string path = makeTable(dir, kind);
                dbftest::Child child = dbftest::startChild([&](int, int) {
                    int renames = 0;
                    win::setReplaceHook([&](win::ReplaceStep, const std::string&, const std::string&) {
                        if (++renames == dieAt)
                            ::_exit(7);
                        return 0;
                    });
                    auto t = Table::open(path, OpenMode::Exclusive, kind);
                    op.run(*t);
                });
                ASSERT_EQ(dbftest::waitChild(child), 7);
                const std::string seen = readerSees(path, kind);
                EXPECT_TRUE(seen == oldPair || seen == newPair || seen == "no table") << seen;
                EXPECT_EQ(seen, dieAt == 1 ? oldPair : "no table");
            }
        }
    }
}

}  // namespace
