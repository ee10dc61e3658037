#include "platform/xbase/SxRecordSets.h"

#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace {

using namespace xbase;

// Five records N = 1..5 in an area of their own.
class SxRecordSets : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/sxsets_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        const std::string path = dir_ + "/NUMS.DBF";
        Table::create(path, {{"N", 'N', 3, 0}}, TableKind::Fox);
        sx_Use(path, "NUMS", kOpenExclusive, kDriverCdx);
        for (int n = 1; n <= 5; ++n) {
            sx_AppendBlank();
            sx_Replace("N", kReplaceInteger, n);
        }
        sx_Commit();
    }
    void TearDown() override {
        workAreas().closeAll();
        std::filesystem::remove_all(dir_);
    }
    static std::vector<uint32_t> view() {
        std::vector<uint32_t> out;
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            out.push_back(sx_RecNo());
        return out;
    }
    std::string dir_;
};

TEST_F(SxRecordSets, QueryBitsWithoutAConditionStartFromNoneAndMakeTheView) {
    EXPECT_TRUE(sx_GetQueryBit(3));
    sx_SetQueryBit(2, true);
    sx_SetQueryBit(4, true);
    EXPECT_EQ(view(), (std::vector<uint32_t>{2, 4}));
    EXPECT_EQ(sx_Count(), 2u);
    EXPECT_FALSE(sx_GetQueryBit(3));
    // A new condition drops the bits.
    sx_SetFilter("N > 3");
    EXPECT_EQ(view(), (std::vector<uint32_t>{4, 5}));
    EXPECT_TRUE(sx_GetQueryBit(5));
}

TEST_F(SxRecordSets, QueryBitsOfAConditionStartFromItsRecords) {
    sx_SetFilter("N >= 2");
    sx_SetQueryBit(5, false);
    EXPECT_EQ(view(), (std::vector<uint32_t>{2, 3, 4}));
    sx_SetQueryBit(1, true);
    EXPECT_EQ(view(), (std::vector<uint32_t>{1, 2, 3, 4}));
    sx_SetFilter("");
    EXPECT_EQ(view().size(), 5u);
}

TEST_F(SxRecordSets, ARecordFilterInForceKeepsItsRecordsWithinTheCondition) {
    sx_SetFilter("N <= 4");
    const int handle = sx_RYOFilterCreate();
    ASSERT_GT(handle, 0);
    for (uint32_t rec : {1u, 3u, 5u})
        EXPECT_TRUE(sx_RYOFilterSetBit(handle, rec, true));
    EXPECT_EQ(view().size(), 4u);  // not yet in force
    EXPECT_TRUE(sx_RYOFilterActivate(handle, 2));
    EXPECT_EQ(view(), (std::vector<uint32_t>{1, 3}));
    EXPECT_TRUE(sx_RYOFilterDestroy(handle));
    EXPECT_EQ(view().size(), 4u);
    EXPECT_FALSE(sx_RYOFilterActivate(handle, 2));
    // A condition set again takes a filter out of force; activating puts it back.
    const int other = sx_RYOFilterCreate();
    sx_RYOFilterSetBit(other, 2, true);
    sx_RYOFilterActivate(other, 1);
    sx_SetFilter("");
    EXPECT_EQ(view().size(), 5u);
    sx_RYOFilterActivate(other, 1);
    EXPECT_EQ(view(), (std::vector<uint32_t>{2}));
}

// A count looks only at the records the bits let through, or asks the order alone when every record of
// it is visible: it must give what the walk through the view gives. Record 3 is deleted in each case.
TEST_F(SxRecordSets, CountsWithoutAWalkAgreeWithTheWalk) {
    const auto expectCount = [](uint32_t count) {
        sx_Go(2);
        EXPECT_EQ(view().size(), count);
        sx_Go(2);
        EXPECT_EQ(sx_Count(), count);
        EXPECT_EQ(sx_RecNo(), 2u);  // counting leaves the position alone
    };
    sx_Go(3);
    sx_Delete();
    sx_IndexTag("", "N", "N", 0, false, "");
    sx_IndexTag("", "NFOR", "N", 0, false, "N > 1");
    const struct {
        const char* what;
        const char* tag;  // empty: the file order
        const char* low;
        const char* high;
        bool hideDeleted;
        std::vector<uint32_t> bits;  // the query's; none: no query bits
        uint32_t count;
    } cases[] = {
        {"every record, deleted ones shown", "", "", "", false, {}, 5},
        {"deleted ones hidden", "", "", "", true, {}, 4},
        {"a tag's scope", "N", "  2", "  4", false, {}, 3},
        {"a tag's scope, deleted ones hidden", "N", "  2", "  4", true, {}, 2},
        {"a tag's FOR condition", "NFOR", "", "", false, {}, 4},
        {"query bits", "", "", "", false, {2, 3, 4}, 3},
        {"query bits, deleted ones hidden", "", "", "", true, {2, 3, 4}, 2},
        {"query bits in a scope", "N", "  3", "  5", false, {2, 3, 4}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sx_SetOrder(*c.tag ? sx_TagArea(c.tag) : 0);
        if (*c.low)
            sx_SetScope(c.low, c.high);
        sx_SetDeleted(c.hideDeleted);
        for (uint32_t r : c.bits)
            sx_SetQueryBit(r, true);
        expectCount(c.count);
        sx_SetFilter("");  // drops the bits
    }
    SCOPED_TRACE("a record filter in force under a condition");
    sx_SetOrder(0);
    sx_SetDeleted(false);
    sx_SetFilter("N <= 4");
    const int handle = sx_RYOFilterCreate();
    for (uint32_t r : {1u, 3u, 5u})
        sx_RYOFilterSetBit(handle, r, true);
    sx_RYOFilterActivate(handle, 2);
    expectCount(2);
}

}  // namespace

namespace {

// The record filter of the area: a rule of the program's own, kept beside the condition.
class SxRecordFilter : public SxRecordSets {};

TEST_F(SxRecordFilter, StaysInForceUnderAConditionAndCounts) {
    WorkArea& a = workAreas().current();
    a.setRecordFilter([] { return sx_GetInteger("N") % 2 == 1; });
    EXPECT_EQ(view(), (std::vector<uint32_t>{1, 3, 5}));
    sx_SetFilter("N > 1");
    EXPECT_EQ(view(), (std::vector<uint32_t>{3, 5}));
    EXPECT_EQ(sx_Count(), 2u);
    EXPECT_EQ(sx_Locate("N = 2", false, false), 0u);
    sx_SetFilter("");
    EXPECT_EQ(sx_QueryRecCount(), 3u);
    a.setRecordFilter(nullptr);
    EXPECT_EQ(view().size(), 5u);
}

}  // namespace
