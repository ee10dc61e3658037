/*
 * Checks how an archive base is found by slot, name kind and item: which file the three stand for,
 * and how OpenArchBase keeps what it opened. CloseArchBases closes the tables and forgets the
 * results, so a test calls it before expecting a different outcome.
 */
#include "ArchBaseFixture.h"

#include "core/base/ArchList.h"

#include <set>

using namespace Qt::Literals::StringLiterals;
using namespace tabletest;

namespace {

using ArchBasesTest = ArchBaseFixture;

// Item 0 means the main table of the slot. Slot 0 with item 2 gives the file of slot 1.
TEST_F(ArchBasesTest, FileNameByNameKindAndItem) {
    const struct {
        int slot, nameKind, item;
        QString expected;
    } cases[] = {
        {0, anArchive, 0, ArchiveFolderPath + u"ARCHIV.DBF"_s},
        {0, anBackup, 0, ArchiveFolderPath + u"BACKOSN.DBF"_s},
        {175, anBackup, 0, ArchiveFolderPath + u"BACKSMG.DBF.DBF"_s},
        {0, anWorking, 0, WorkDir + u"USEROSN.DBF"_s},
        {0, anArchive, 2, ArchiveFolderPath + u"ARCH_TOV.DBF"_s},  // a goods item: the next slot
        {7, anWorking, 1, WorkDir + u"USERDKT.DBF"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArchBaseFileName(c.slot, c.nameKind, c.item), c.expected) << c.slot << " " << c.nameKind;
}

// The item number matters only as zero or not zero: items 2 and 5 both mean the goods table, so
// the second request returns the area of the first and the number of open areas stays the same.
TEST_F(ArchBasesTest, ABaseIsOpenedOnceAndSelectedWhenAskedAgain) {
    mainTable("arch", "ARCHIV.DBF", {{"000001", ""}});
    goodsTable("arch", "ARCH_TOV.DBF", {});
    mainTable("work", "USEROSN.DBF", {});
    int main = 0, goods = 0, working = 0, again = 0;
    ASSERT_EQ(OpenArchBase(0, anArchive, 0, xbase::kOpenShared, xbase::kDriverCdx, main), 1);
    ASSERT_EQ(OpenArchBase(0, anArchive, 2, xbase::kOpenShared, xbase::kDriverCdx, goods), 1);
    ASSERT_EQ(OpenArchBase(0, anWorking, 0, xbase::kOpenShared, xbase::kDriverCdx, working), 1);
    EXPECT_EQ(sx_WorkArea({}), working);
    EXPECT_EQ(std::set<int>({main, goods, working}).size(), 3u);
    EXPECT_TRUE(isOpen("arch", "ARCH_TOV.DBF") && isOpen("work", "USEROSN.DBF"));

    // Found again by slot, name kind and whether it is the main table: selected, not opened again.
    const size_t areas = xbase::workAreas().all().size();
    ASSERT_EQ(OpenArchBase(0, anArchive, 0, xbase::kOpenShared, xbase::kDriverCdx, again), 1);
    EXPECT_EQ(again, main);
    EXPECT_EQ(sx_WorkArea({}), main);
    ASSERT_EQ(OpenArchBase(0, anArchive, 5, xbase::kOpenShared, xbase::kDriverCdx, again), 1);
    EXPECT_EQ(again, goods);
    EXPECT_EQ(xbase::workAreas().all().size(), areas);

    CloseArchBases();
    EXPECT_TRUE(xbase::workAreas().all().empty());
}

// The table is missing at first, so the result is 2 and area, preset to 7, is cleared to 0.
// Creating the file doesn't help, because the failure is answered from the cache; after
// CloseArchBases the same call tries the disk again and returns 1.
TEST_F(ArchBasesTest, AFailedOpenIsRememberedUntilTheCacheIsCleared) {
    int area = 7;
    EXPECT_EQ(OpenArchBase(7, anArchive, 0, xbase::kOpenShared, xbase::kDriverCdx, area), 2);
    EXPECT_EQ(area, 0);
    mainTable("arch", "ARCH_DKD.DBF", {});
    EXPECT_EQ(OpenArchBase(7, anArchive, 0, xbase::kOpenShared, xbase::kDriverCdx, area), 2);
    EXPECT_EQ(area, 0);
    // A slot without tables opens nothing either.
    EXPECT_EQ(OpenArchBase(5, anArchive, 0, xbase::kOpenShared, xbase::kDriverCdx, area), 2);
    CloseArchBases();
    EXPECT_EQ(OpenArchBase(7, anArchive, 0, xbase::kOpenShared, xbase::kDriverCdx, area), 1);
    EXPECT_GT(area, 0);
}

}  // namespace
