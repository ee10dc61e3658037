// A document's save into the archive under TArchiveWrite, as the document window saves: a process killed
// at any of its writes leaves an archive that, opened again, holds the document as it was or as saved,
// whole; no goods row without its header, no key past its table's end, the other documents unchanged.
#include "model/documents/ArchiveWrite.h"

#include "TestDocument.h"
#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "model/documents/ArchivModule.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/TempDir.h"
#include "support/WriteKiller.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

class ArchiveWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WorkDir = StoredFolder(QString::fromStdString(dir.path()));
        folder = WorkDir;
        MakeTestArchive(dir.path());
        for (int n = 1; n <= 3; ++n)
            ASSERT_EQ(testsupport::RunKilledAt(0, [&] { saveNew("Документ " + std::to_string(n), 3); }) > 0,
                      true);
    }
    void TearDown() override { xbase::workAreas().closeAll(); }

    static QString text(const std::string& s) { return QString::fromStdString(s); }
    static QString description(const QString& name, int length) {
        return (u"Описание товара "_s + name + u' ').repeated(length / 20 + 1).left(length);
    }

    // The save as the document window makes it: the kind's tables held exclusively, under one write.
    void save(const std::function<int(TArchivModule&, TestDoc&)>& edit) const {
        TArchivModule module;
        module.SetExclusive(true);
        module.SetArchive(folder, 0, anArchive);
        if (!module.OpenAll())
            throw std::runtime_error("the archive tables did not open");
        TArchiveWrite write;
        write.Add(module);
        TestDoc doc;
        const int number = edit(module, doc);
        if (doc.SaveDocument(module.GetWorkAreas(), number) < 0)
            throw std::runtime_error("not saved");
        write.Commit();
    }
    void saveNew(const std::string& sender, int items) const {
        save([&](TArchivModule&, TestDoc& doc) {
            doc.sender->SetText(text(sender));
            for (int i = 1; i <= items; ++i) {
                doc.InsertItem(0, doc.ItemCount() + 1);
                auto* item = static_cast<TestItem*>(doc.CurrentItem());
                item->name->SetText(text(sender).right(1) + u'/' + QString::number(i));
                item->description->SetText(description(item->name->GetText(), 100 + 40 * i));
            }
            return -1;
        });
    }
    // Document 2 again: its sender and first item changed with a longer description, its second item
    // deleted, a new one added.
    void resave() const {
        save([&](TArchivModule& module, TestDoc& doc) {
            TLTable* header = module.Table(1);
            header->SetOrder(header->TagArea(u"KODARC"_s));
            if (!header->Seek(u"000002"_s) || doc.LoadDocument(&module, 0, false) != int(header->RecNo()))
                throw std::runtime_error("document 2 did not load");
            doc.sender->SetText(u"Изменён"_s);
            doc.item(1)->name->SetText(u"2/1 изменён"_s);
            doc.item(1)->description->SetText(description(u"новый"_s, 900));
            doc.DeleteItem(2, true);
            doc.InsertItem(0, doc.ItemCount() + 1);
            doc.item(doc.ItemCount())->name->SetText(u"2/новый"_s);
            doc.item(doc.ItemCount())->description->SetText(description(u"добавлен"_s, 300));
            return 2;
        });
    }

    // What the archive holds, read as the program reads it: the documents by their header order, each
    // with its live goods rows in their order. Every tag of every table is walked whole on the way: a key
    // past its table's end stops the walk, and the tags must hold every record.
    std::string archive() const {
        xbase::environment().hideDeleted = false;
        std::string out;
        std::vector<std::string> headers;
        for (const char* table : kTestArchiveTables) {
            sx_Use(dir.file(table), "CHECK", xbase::kOpenShared, xbase::kDriverCdx);
            sx_SetTranslate(true);
            for (int order = 1; !sx_TagName(order).empty(); ++order) {
                sx_SetOrder(order);
                uint32_t keys = 0;
                for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
                    ++keys;
                out += std::string(table) + " " + sx_TagName(order) + ": " + std::to_string(keys) + " of " +
                       std::to_string(sx_RecCount()) + (keys == sx_RecCount() ? "\n" : " KEYS MISSING\n");
            }
            sx_SetOrder(sx_TagArea("NOM_P"));
            const bool goods = std::string(table) == "ARCH_TOV.DBF";
            for (sx_GoTop(); !goods && table == kTestArchiveTables[0] && !sx_Eof(); sx_Skip(1))
                if (!sx_Deleted()) {
                    headers.push_back(sx_GetTrimString("FKOD_ARC"));
                    out += headers.back() + " " + sx_GetTrimString("FV2") + "\n";
                }
            for (sx_GoTop(); goods && !sx_Eof(); sx_Skip(1)) {
                if (sx_Deleted())
                    continue;
                const std::string key = sx_GetTrimString("FKOD_ARC");
                if (std::find(headers.begin(), headers.end(), key) == headers.end())
                    out += "GOODS ROW WITHOUT A HEADER: ";
                out += "  " + key + " " + std::to_string(sx_GetInteger("FV32")) + " " +
                       sx_GetTrimString("FV31") + " " + sx_GetMemoBytes("FDESC") + "\n";
            }
            sx_Close();
        }
        return out;
    }

    // Kills the save at each of its writes in turn, each time on the archive as it was, and answers how
    // many writes it made.
    int killAtEveryWrite(const std::function<void()>& work) const {
        const std::filesystem::path copy = std::filesystem::path(dir.path()) / "before";
        std::filesystem::create_directory(copy);
        for (const char* table : kTestArchiveTables)
            for (const char* ext : {".DBF", ".CDX", ".FPT"}) {
                const std::string name = std::string(table).substr(0, std::string(table).size() - 4) + ext;
                if (std::filesystem::exists(dir.file(name)))
                    std::filesystem::copy_file(dir.file(name), copy / name);
            }
        const std::string old = archive();
        const int writes = testsupport::RunKilledAt(0, work);
        EXPECT_GT(writes, 0);
        const std::string saved = archive();
        EXPECT_NE(saved, old);
        EXPECT_EQ(saved.find("KEYS MISSING"), std::string::npos) << saved;
        for (int k = 1; k <= writes; ++k) {
            for (const auto& e : std::filesystem::directory_iterator(copy))
                std::filesystem::copy_file(e.path(), dir.file(e.path().filename().string()),
                                           std::filesystem::copy_options::overwrite_existing);
            EXPECT_EQ(testsupport::RunKilledAt(k, work), -1) << k;
            const std::string now = archive();
            if (now != saved) {
                EXPECT_EQ(now, old) << "killed at write " << k << " of " << writes;
            }
            if (HasFailure())
                break;
        }
        return writes;
    }

    testsupport::TempDir dir{testsupport::MemoryTempBase()};
    QString folder;
};

TEST_F(ArchiveWriteTest, NewSaveKilledAtAnyWrite_LeavesTheArchiveWithoutItOrWithItWhole) {
    const int writes = killAtEveryWrite([&] { saveNew("Новый", 4); });
    RecordProperty("writes", writes);
}

TEST_F(ArchiveWriteTest, ResaveKilledAtAnyWrite_LeavesTheOldDocumentOrTheNewOneWhole) {
    const int writes = killAtEveryWrite([&] { resave(); });
    RecordProperty("writes", writes);
}

TEST_F(ArchiveWriteTest, FailedSave_PutsEveryTableBackAndTakesNoNumber) {
    const std::string old = archive();
    EXPECT_EQ(testsupport::RunKilledAt(0,
                                       [&] {
                                           save([&](TArchivModule& module, TestDoc& doc) -> int {
                                               doc.sender->SetText(u"Не записан"_s);
                                               doc.InsertItem(0, 1);
                                               doc.item(1)->description->SetText(description(u"x"_s, 500));
                                               // The goods are written, then the save fails.
                                               doc.SaveDocument(module.GetWorkAreas(), -1);
                                               throw std::runtime_error("the save fails after its goods");
                                           });
                                       }),
              -2);
    EXPECT_EQ(archive(), old);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string().rfind("SAVE-", 0), 0u);
}

TEST_F(ArchiveWriteTest, TwoStationsSavingAtOnce_AskNoBusyQuestionAndEachSaveIsWhole) {
    // Each station saves new documents one after another; a busy question would fail its save (nobody
    // answers in a test), and the wait before it is far longer than a save here.
    constexpr int kSaves = 25;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> stations;
    for (const char* name : {"Станция А", "Станция Б"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(start[1]);
            char go;
            int code = ::read(start[0], &go, 1) == 0 ? 0 : 3;
            try {
                for (int i = 0; i < kSaves && code == 0; ++i)
                    saveNew(name, 2);
            } catch (...) {
                code = 2;
            }
            ::_exit(code);
        }
        stations.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);  // both start now
    for (pid_t pid : stations) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string now = archive();
    EXPECT_EQ(now.find("KEYS MISSING"), std::string::npos);
    EXPECT_EQ(now.find("WITHOUT A HEADER"), std::string::npos);
    for (int number = 1; number <= 3 + 2 * kSaves; ++number)
        EXPECT_NE(now.find(QStringLiteral("%1").arg(number, 6, 10, QChar(u'0')).toStdString() + " "),
                  std::string::npos)
            << number;
}

}  // namespace
