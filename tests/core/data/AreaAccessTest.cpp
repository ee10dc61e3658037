/*
 * Checks how a stored table path becomes a work area: the alias chosen for it, the open itself,
 * and the index file names derived from it. Tables are made on disk under the real path, while the
 * calls under test get the stored one. An open area occupies its alias until it is closed, so the
 * order of opens within a test decides the names expected later.
 */
#include "core/data/AreaAccess.h"
#include "platform/win/StoredPath.h"

#include "TableTestSupport.h"
#include "core/data/TableFiles.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

using namespace tabletest;

namespace {

class AreaAccessTest : public ::testing::Test {
  protected:
    // Runs before dir is destroyed, so the areas are closed while their files still exist.
    void TearDown() override { xbase::workAreas().closeAll(); }
    QString stored(const QString& file) const { return dir.folder() + u'\\' + file; }
    TempDir dir;
};

TEST_F(AreaAccessTest, MakeAlias_CleansThePrefixAndCountsPastAliasesInUse) {
    const QString file = stored(QStringLiteral("MY-FILE~1.DBF"));
    makeTable(RealPath(file).toStdString(), {{"NAME", 'C', 10}});
    QStringList aliases;
    // Only the first eight characters count: MY-FILE~1 is cut to MY-FILE~ and cleaned to MY_FILE_.
    // The alias must be asked for before the open, since the open takes it and pushes the next
    // pass to _1, then _2.
    for (int i = 0; i < 3; ++i) {
        aliases << MakeAlias(file);
        int area = 0;
        ASSERT_EQ(OpenTableArea(file, xbase::kOpenShared, xbase::kDriverCdx, area), 1);
    }
    EXPECT_EQ(aliases, QStringList({"MY_FILE_", "MY_FILE__1", "MY_FILE__2"}));
}

TEST_F(AreaAccessTest, MakeAlias_ShortNameAndASecondOpenOfIt) {
    const QString file = stored(QStringLiteral("AB.DBF"));
    makeTable(RealPath(file).toStdString(), {{"NAME", 'C', 10}});
    EXPECT_EQ(MakeAlias(file), QStringLiteral("AB"));
    int first = 0, second = 0;
    ASSERT_EQ(OpenTableArea(file, xbase::kOpenShared, xbase::kDriverCdx, first), 1);
    EXPECT_EQ(MakeAlias(file), QStringLiteral("AB_1"));
    ASSERT_EQ(OpenTableArea(file, xbase::kOpenShared, xbase::kDriverCdx, second), 1);
    EXPECT_EQ(sx_WorkArea("AB"), first);
    EXPECT_EQ(sx_WorkArea("AB_1"), second);
    EXPECT_EQ(MakeAlias(QStringLiteral("C:\\A B-C~DEFGHIJ.TXT")), QStringLiteral("A_B_C_DE"));
}

TEST_F(AreaAccessTest, OpenTableArea_OpensTranslatedOnTheFirstRecordAndLeavesItSelected) {
    const QString file = stored(QStringLiteral("T.DBF"));
    makeTable(RealPath(file).toStdString(), {{"NAME", 'C', 10}}, {{"Один"}, {"Два"}});
    int area = 0;
    ASSERT_EQ(OpenTableArea(file, xbase::kOpenShared, xbase::kDriverCdx, area), 1);
    EXPECT_GT(area, 0);
    EXPECT_EQ(sx_WorkArea({}), area);
    EXPECT_EQ(sx_RecNo(), 1u);
    EXPECT_EQ(win::toUtf8(sx_GetTrimString("NAME"), win::CodePage::Cp1251), "Один");
}

TEST_F(AreaAccessTest, OpenTableArea_MissingFileGivesTwoWithoutOpening) {
    // A nonzero start shows that a failed open resets the number to 0.
    int area = 7;
    EXPECT_EQ(OpenTableArea(stored(QStringLiteral("NONE.DBF")), 0, xbase::kDriverCdx, area), 2);
    EXPECT_EQ(area, 0);
    EXPECT_TRUE(xbase::workAreas().all().empty());
}

TEST_F(AreaAccessTest, IndexFileNames_ReplaceOrAddTheExtension) {
    EXPECT_EQ(CdxFileName(QStringLiteral("C:\\DB\\DBNAMES.DBF")), QStringLiteral("C:\\DB\\DBNAMES.CDX"));
    // The dot in DB.OLD belongs to the folder and must not be taken for an extension.
    EXPECT_EQ(NtxFileName(QStringLiteral("C:\\DB.OLD\\VALUTA")), QStringLiteral("C:\\DB.OLD\\VALUTA.NTX"));
}

}  // namespace
