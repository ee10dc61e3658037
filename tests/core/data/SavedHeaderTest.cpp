/*
 * Checks that a table's header and file time can be saved before maintenance and put back
 * afterwards. The fixture makes a two-record CAT.DBF with an old date in its header and an old
 * file time, and the tests call SaveHeader and RestoreHeader while the table is closed, then
 * compare bytes on disk. Both calls return 1 when done; a missing file gives 0 on save, and a
 * restore with nothing saved gives 4. Changed records and a cancelled busy question raise
 * ETableError instead.
 */
#include "core/data/Souz.h"

#include "TableTestSupport.h"
#include "core/data/TableErrors.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace tabletest;

namespace {

class SavedHeaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        makeTable(dir.file("CAT.DBF"), {{"NAME", 'C', 10}, {"ORD", 'N', 3}}, {{"B", "2"}, {"A", "1"}});
        // An old update date in the header and an old file time, so that any rewrite shows.
        std::string bytes = readFileBytes(dir.file("CAT.DBF"));
        // Bytes 1 to 3 of a DBF header hold the last update as year, month and day, so 99, 12, 31
        // reads as 31 December 1999.
        bytes[1] = 99;
        bytes[2] = 12;
        bytes[3] = 31;
        writeFileBytes(dir.file("CAT.DBF"), bytes);
        // Set after the bytes are written, because writing would move the file time to now.
        setTime(dir.file("CAT.DBF"), 946684800);  // 2000-01-01
        table.SetNormalName(dir.folder() + QStringLiteral("\\CAT.DBF"));
    }
    void TearDown() override { xbase::workAreas().closeAll(); }

    static void setTime(const std::string& path, time_t when) {
        const timespec times[2] = {{when, 0}, {when, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    static timespec timeOf(const std::string& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_mtim;
    }

    // Maintenance that rewrites the header but keeps the records: a tag built, a field changed.
    void reindexAndEdit() {
        ASSERT_EQ(table.OpenWithRetry(), 1);
        // The sx_ calls work on the selected area, so the table's own area has to be selected
        // first.
        sx_Select(table.workArea());
        sx_IndexTag("", "NAME", "NAME", 0, false, "");
        table.ReplaceField(QStringLiteral("ORD"), xbase::kReplaceLong, int64_t(7));
        sx_Commit();
        table.close();
    }

    TempDir dir;
    // Declared after dir, so the table is destroyed while the folder object still exists.
    TSouz table;
};

TEST_F(SavedHeaderTest, RestoresTheHeaderAndFileTimeByteForByteAroundMaintenance) {
    const std::string before = readFileBytes(dir.file("CAT.DBF"));
    const timespec time = timeOf(dir.file("CAT.DBF"));
    table.setExclusive(true);
    EXPECT_EQ(table.SaveHeader(), 1);
    reindexAndEdit();
    const std::string changed = readFileBytes(dir.file("CAT.DBF"));
    // Without a real change here, the comparisons after the restore would prove nothing.
    ASSERT_NE(changed.substr(0, 29), before.substr(0, 29));

    EXPECT_EQ(table.RestoreHeader(), 1);
    const std::string after = readFileBytes(dir.file("CAT.DBF"));
    // Bytes 0 to 27 come back from the save. Byte 28 keeps its new value, whose bit 0 marks a
    // structural index, and everything from byte 29 on stays as maintenance left it, including ORD
    // = 7.
    EXPECT_EQ(after.substr(0, 28), before.substr(0, 28));
    EXPECT_EQ(after[28], changed[28]);  // the structural index stays known
    EXPECT_EQ(after[28] & 1, 1);
    EXPECT_EQ(after.substr(29), changed.substr(29));
    EXPECT_EQ(timeOf(dir.file("CAT.DBF")).tv_sec, time.tv_sec);
    EXPECT_EQ(timeOf(dir.file("CAT.DBF")).tv_nsec, time.tv_nsec);

    // The table still opens with its index and the change made.
    ASSERT_EQ(table.OpenWithRetry(), 1);
    EXPECT_EQ(table.TagNameOf(1), QStringLiteral("NAME"));
    EXPECT_TRUE(table.LocateExpr(QStringLiteral("ORD = 7"), false, false));
}

TEST_F(SavedHeaderTest, MissingFileGivesZeroAndRestoreWithoutSaveGivesFour) {
    TSouz none;
    none.SetNormalName(dir.folder() + QStringLiteral("\\NONE.DBF"));
    EXPECT_EQ(none.SaveHeader(), 0);
    EXPECT_EQ(none.RestoreHeader(), 4);
    // The file exists here, so the 4 depends on the missing save and not on the file.
    EXPECT_EQ(table.RestoreHeader(), 4);
    EXPECT_EQ(table.SaveHeader(), 1);
    EXPECT_EQ(none.SaveHeader(), 0);  // a failed save forgets nothing of another table
    EXPECT_EQ(table.RestoreHeader(), 1);
}

TEST_F(SavedHeaderTest, RestoreIsRefusedWhenRecordsChangedSinceTheSave) {
    EXPECT_EQ(table.SaveHeader(), 1);
    ASSERT_EQ(table.OpenWithRetry(), 1);
    // The saved header counts two records and the file now has three, so putting the old header
    // back would hide the new one.
    table.append();
    table.post();
    table.close();
    const std::string grown = readFileBytes(dir.file("CAT.DBF"));
    try {
        table.RestoreHeader();
        FAIL() << "restored";
    } catch (const ETableError& e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Заголовок файла \"%1\" не восстановлен").arg(table.GetNormalName())));
    }
    // The refusal has to come before anything is written.
    EXPECT_EQ(readFileBytes(dir.file("CAT.DBF")), grown);
}

TEST_F(SavedHeaderTest, BusyFileAsksWithTheFullNameAndCancelRaises) {
    const QString full = table.GetNormalName();
    const QString question = QStringLiteral("Файл \"%1\" занят другим пользователем. Повторить ?").arg(full);
    {
        // Even a shared open by another user counts as busy, because saving needs the file
        // exclusively.
        Holder holder([&] { sx_Use(dir.file("CAT.DBF"), "", xbase::kOpenShared, xbase::kDriverCdx); });
        StepQuestioner user;
        user.answer(rtl::mrCancel);
        try {
            table.SaveHeader();
            FAIL() << "saved";
        } catch (const ETableError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Ошибка монопольного открытия Файла ") + full);
        }
        EXPECT_EQ(user.texts(), QStringList{question});
        EXPECT_EQ(table.RestoreHeader(), 4);  // the failed save left nothing kept
    }
    Holder holder([&] { sx_Use(dir.file("CAT.DBF"), "", xbase::kOpenReadOnly, xbase::kDriverCdx); });
    StepQuestioner user;
    // The file is released as the question is answered, so the second attempt succeeds and only
    // one question is recorded.
    user.answer(rtl::mrOk, [&] { holder.release(); });
    EXPECT_EQ(table.SaveHeader(), 1);
    EXPECT_EQ(user.texts(), QStringList{question});
}

}  // namespace
