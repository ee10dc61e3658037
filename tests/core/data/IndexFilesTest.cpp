/*
 * Exercises the deletion of index files and the building of catalogue tags against a real DBF in a
 * temporary folder. The longest test runs the maintenance sequence in the order it depends on:
 * drop the old index, save the header, open exclusively, build the tags, close, then put the
 * header back and compare the file's bytes. The table knows its file by a Windows-style name while
 * the checks go to the disk by the folder's own path, so both have to reach the same file.
 */
#include "core/data/IndexFiles.h"

#include "TableTestSupport.h"
#include "core/data/Souz.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tabletest;

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

class IndexFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The rows lie in the order VALUTA, STRANA, ADMIN, so a walk that gives them sorted can
        // only follow a tag.
        makeTable(dir.file("DBNAMES.DBF"),
                  {{"ORD", 'N', 3},
                   {"DBNAME", 'C', 8},
                   {"DBDESC", 'C', 20},
                   {"TNVED", 'C', 10},
                   {"DBEXT", 'C', 3},
                   {"PLACE", 'C', 1}},
                  {{"2", "VALUTA", "Валюты", "", "DBF", "D"},
                   {"1", "STRANA", "Страны", "", "DBF", "D"},
                   {"1", "ADMIN", "Пользователи", "", "DBF", "P"}});
        table.SetNormalName(dir.folder() + QStringLiteral("\\DBNAMES.DBF"));
    }
    void TearDown() override { xbase::workAreas().closeAll(); }

    TempDir dir;
    TSouz table;
};

TEST_F(IndexFilesTest, CatalogueMaintenance_RebuildsTheTagsUnderTheSavedHeader) {
    writeFileBytes(dir.file("DBNAMES.CDX"), "stale");
    EXPECT_TRUE(DeleteIndexFile(table, false));
    EXPECT_FALSE(exists(dir.file("DBNAMES.CDX")));
    ASSERT_EQ(table.SaveHeader(), 1);
    const std::string before = readFileBytes(dir.file("DBNAMES.DBF"));

    table.setExclusive(true);
    ASSERT_EQ(table.OpenWithRetry(), 1);
    BuildCatalogueTags(table);
    const QStringList expected = {"DBNAME", "DBDESC", "TNVED", "DBEXT", "DBNAMES", "PLACE"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(table.TagNameOf(i + 1), expected[i]);
    table.setActiveOrder(table.tagOrder(QStringLiteral("DBNAME")));
    // The number comes first in the key, padded with zeros: 001ADMIN, 001STRANA, 002VALUTA. ORD
    // therefore sorts before the name.
    EXPECT_EQ(table.CurrentIndexKey(), QStringLiteral("STRZERO(ORD,3,0)+DBNAME"));
    QStringList names;
    for (table.first(); !table.eof(); table.next())
        names << table.FieldAsTrimString(QStringLiteral("DBNAME"));
    EXPECT_EQ(names.join(u','), QStringLiteral("ADMIN,STRANA,VALUTA"));
    table.close();

    ASSERT_EQ(table.RestoreHeader(), 1);
    const std::string after = readFileBytes(dir.file("DBNAMES.DBF"));
    // The first 28 bytes include the date of the last update and the record count, which have to
    // be those saved before the tags were built.
    EXPECT_EQ(after.substr(0, 28), before.substr(0, 28));
    // Byte 28 is left out of the comparison above: its lowest bit marks a table with a structural
    // index, and that index now exists.
    EXPECT_EQ(after[28] & 1, 1);
    EXPECT_TRUE(exists(dir.file("DBNAMES.CDX")));
}

TEST_F(IndexFilesTest, IndexesCatalogue_HasTheOneTagDbname) {
    ASSERT_EQ(table.OpenWithRetry(), 1);
    BuildIndexesTags(table);
    EXPECT_EQ(table.TagNameOf(1), QStringLiteral("DBNAME"));
    // A number past the last tag gives an empty name, which proves there is no second tag.
    EXPECT_EQ(table.TagNameOf(2), QString());
    EXPECT_EQ(table.CurrentIndexKey(), QStringLiteral("DBNAME"));
}

TEST_F(IndexFilesTest, DeleteIndexFile_TakesTheNtxFlagAndDoesNothingWithoutAFile) {
    writeFileBytes(dir.file("DBNAMES.NTX"), "x");
    writeFileBytes(dir.file("DBNAMES.CDX"), "x");
    EXPECT_TRUE(DeleteIndexFile(table, true));
    EXPECT_FALSE(exists(dir.file("DBNAMES.NTX")));
    EXPECT_TRUE(exists(dir.file("DBNAMES.CDX")));
    // The NTX file went with the first call, and a file that is already gone still counts as
    // success.
    EXPECT_TRUE(DeleteIndexFile(table, true));
    TSouz bare;
    bare.SetNormalName(QStringLiteral("NOWHERE.DBF"));
    EXPECT_TRUE(DeleteIndexFile(bare, false));
}

}  // namespace
