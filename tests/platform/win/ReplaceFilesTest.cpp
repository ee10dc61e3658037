/*
 * Checks that a table and its companion files are swapped for a new set as one unit. A Set lays
 * out old and new files, a hook watches or fails single steps of replaceFiles, and the names are
 * then compared with the whole old or whole new content. The hook is shared by the process, so the
 * fixture clears it after each test. The last tests put folders where files are expected.
 */
#include "platform/win/ReplaceFiles.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Gives "-" for a missing file, which keeps it apart from an empty one.
std::string contentOf(const std::string& path) {
    if (!std::filesystem::exists(path))
        return "-";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A table with its memo, an index that the new set drops and a file that only the new set has.
struct Set {
    // The position in files is what a failure reports as its index: 0 table, 1 memo, 2 old index,
    // 3 new index. T.CDX gets no fresh file, so it is to be dropped, and T.NTX gets no target, so
    // it is only placed.
    explicit Set(const testsupport::TempDir& dir) {
        for (const char* name : {"T.DBF", "T.FPT", "T.CDX", "T.NTX"})
            files.push_back({dir.file(name), dir.file(std::string("new_") + name),
                             dir.file(std::string("~") + name + ".bak")});
        put(files[0].target, "old table");
        put(files[1].target, "old memo");
        put(files[2].target, "old index");
        put(files[0].fresh, "new table");
        put(files[1].fresh, "new memo");
        put(files[3].fresh, "new index");
    }
    // What the names hold, in the order of the files.
    std::string names() const {
        std::string s;
        for (const auto& f : files)
            s += (s.empty() ? "" : "|") + contentOf(f.target);
        return s;
    }
    // True while a new file or a backup is still there under its temporary name.
    bool leftovers() const {
        for (const auto& f : files)
            if (std::filesystem::exists(f.fresh) || std::filesystem::exists(f.backup))
                return true;
        return false;
    }
    std::vector<win::FileReplacement> files;
};

// One part per file in the order T.DBF, T.FPT, T.CDX, T.NTX, with "-" where the name is free.
const std::string kOld = "old table|old memo|old index|-";
const std::string kNew = "new table|new memo|-|new index";

class ReplaceFiles : public ::testing::Test {
  protected:
    void TearDown() override { win::setReplaceHook({}); }
};

TEST_F(ReplaceFiles, ReaderAtAnyStepSeesTheOldSetTheNewSetOrNoTable) {
    const testsupport::TempDir dir;
    Set set(dir);
    std::vector<std::string> seen;
    // The hook runs before each step, and returning 0 lets that step go ahead. The state after the
    // last step is therefore recorded separately, once replaceFiles has returned.
    win::setReplaceHook([&](win::ReplaceStep, const std::string&, const std::string&) {
        seen.push_back(set.names());
        return 0;
    });
    ASSERT_FALSE(win::replaceFiles(set.files));
    seen.push_back(set.names());
    // A leading "-|" means that T.DBF is absent. The other names may then be mixed, because nobody
    // can open the table and pair it with the wrong memo or index.
    for (const std::string& s : seen)
        EXPECT_TRUE(s == kOld || s == kNew || s.rfind("-|", 0) == 0) << s;
    EXPECT_EQ(seen.back(), kNew);
    EXPECT_FALSE(set.leftovers());
}

TEST_F(ReplaceFiles, RenameThatFailsAtAnyStepPutsTheOldSetBack) {
    // Renames in order: three old files aside (T.DBF, T.FPT, T.CDX), two new ones placed (T.NTX, T.FPT)
    // before the table itself.
    for (int failing = 1; failing <= 6; ++failing) {
        SCOPED_TRACE(failing);
        const testsupport::TempDir dir;
        Set set(dir);
        int renames = 0;
        win::setReplaceHook([&](win::ReplaceStep step, const std::string&, const std::string&) {
            const std::string now = set.names();
            EXPECT_TRUE(now == kOld || now == kNew || now.rfind("-|", 0) == 0) << now;
            // A non-zero result makes the step fail with that error number. Restore steps are
            // neither counted nor failed, so the way back stays open after the chosen rename
            // fails.
            return step != win::ReplaceStep::Restore && ++renames == failing ? EACCES : 0;
        });
        const auto failure = win::replaceFiles(set.files);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->errorNumber, EACCES);
        EXPECT_EQ(failure->movingAside, failing <= 3);
        // With failing = 5 the list gives 1, the new T.FPT being placed. That is past the three
        // moves aside, so movingAside is false.
        EXPECT_EQ(failure->index, std::vector<size_t>({0, 1, 2, 3, 1, 0})[size_t(failing - 1)]);
        EXPECT_TRUE(failure->restored);
        EXPECT_EQ(set.names(), kOld);
        EXPECT_FALSE(set.leftovers());
    }
}

TEST_F(ReplaceFiles, OldFileThatCannotComeBackLeavesItsNameEmptyAndItsBackup) {
    const testsupport::TempDir dir;
    Set set(dir);
    win::setReplaceHook([&](win::ReplaceStep step, const std::string& from, const std::string& to) {
        // The table is placed last, so by now the new memo already has its name and has to be
        // taken away again.
        if (step == win::ReplaceStep::Place && to == set.files[0].target)
            return EACCES;
        // Only the old memo is kept from returning; the table and the index can still be restored.
        return step == win::ReplaceStep::Restore && from == set.files[1].backup ? EIO : 0;
    });
    const auto failure = win::replaceFiles(set.files);
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->restored);
    // The old table is back without a memo file beside it, never with the new one.
    EXPECT_EQ(set.names(), "old table|-|old index|-");
    // The backup is now the only copy of the old memo, so it must survive the failure.
    EXPECT_EQ(contentOf(set.files[1].backup), "old memo");
}

TEST_F(ReplaceFiles, FolderAtABackupNameStopsBeforeAnythingMoved) {
    const testsupport::TempDir dir;
    Set set(dir);
    // The folder has content, so it can be neither replaced by a rename nor removed as if it were
    // an empty folder.
    std::filesystem::create_directories(set.files[0].backup + "/inside");
    const auto failure = win::replaceFiles(set.files);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->movingAside);
    EXPECT_EQ(failure->index, 0u);
    EXPECT_EQ(set.names(), kOld);
    EXPECT_FALSE(std::filesystem::exists(set.files[0].fresh)) << "the new files are deleted";

    // The single steps return true on success. The folder still blocks the table's backup name,
    // while the memo's is free.
    EXPECT_FALSE(win::moveAside(set.files[0].target, set.files[0].backup));
    EXPECT_TRUE(win::moveAside(set.files[1].target, set.files[1].backup));
    EXPECT_EQ(contentOf(set.files[1].target), "-");
    EXPECT_TRUE(win::restoreAside(set.files[1].backup, set.files[1].target));
    EXPECT_EQ(contentOf(set.files[1].target), "old memo");
}

TEST_F(ReplaceFiles, FolderAtATargetNameIsInTheWayNotAnOldFile) {
    const testsupport::TempDir dir;
    Set set(dir);
    std::filesystem::remove(set.files[1].target);
    // A rename could move this folder aside like a file, so it has to be recognised and refused
    // with EISDIR.
    std::filesystem::create_directories(set.files[1].target + "/inside");
    const auto failure = win::replaceFiles(set.files);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->movingAside);
    EXPECT_EQ(failure->index, 1u);
    EXPECT_EQ(failure->errorNumber, EISDIR);
    EXPECT_EQ(contentOf(set.files[0].target), "old table");
    EXPECT_TRUE(std::filesystem::exists(set.files[1].target + "/inside")) << "the folder stays where it was";
    EXPECT_FALSE(set.leftovers());
    EXPECT_FALSE(win::moveAside(set.files[1].target, set.files[1].backup));
}

}  // namespace
