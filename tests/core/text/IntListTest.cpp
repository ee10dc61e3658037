/*
 * Checks an integer list whose Duplicates setting decides what Add does with a value already
 * present. The tests cover which operations obey that setting, how bad indexes are treated, and
 * how items shift after a deletion. The last one drives the same operations through a component
 * that wraps such a list and belongs to an owner object.
 */
#include "core/text/IntList.h"

#include "platform/rtl/Exceptions.h"

#include <QPointer>

#include "QStringPrint.h"

#include <gtest/gtest.h>

namespace {

TIntList listOf(std::initializer_list<int32_t> values, rtl::Duplicates d = rtl::dupAccept) {
    TIntList l;
    for (int32_t v : values)
        l.Add(v);
    // The rule is set after filling, so the starting values may repeat whatever rule the test
    // wants.
    l.Duplicates = d;
    return l;
}

std::vector<int32_t> valuesOf(const TIntList& l) {
    std::vector<int32_t> r;
    for (int i = 0; i < l.Count(); ++i)
        r.push_back(l.GetItem(i));
    return r;
}

}  // namespace

TEST(TIntList, NewListAcceptsDuplicates) {
    TIntList l;
    EXPECT_EQ(l.Duplicates, rtl::dupAccept);
    EXPECT_EQ(l.Add(5), 0);
    EXPECT_EQ(l.Add(5), 1);
    EXPECT_EQ(l.IndexOf(5), 0);
    EXPECT_EQ(l.IndexOf(6), -1);
}

TEST(TIntList, IgnoreAndErrorRefuseAPresentValueLeavingTheListAsItWas) {
    TIntList l = listOf({1, 2}, rtl::dupIgnore);
    // A refused value answers -1 instead of an index, and the list stays unchanged.
    EXPECT_EQ(l.Add(2), -1);
    EXPECT_EQ(l.Count(), 2);
    l.Duplicates = rtl::dupError;
    try {
        l.Add(1);
        FAIL();
    } catch (const rtl::ListError& e) {
        EXPECT_EQ(e.message(), "");
    }
    EXPECT_EQ(valuesOf(l), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(l.Add(3), 2);
}

TEST(TIntList, InsertAndSetItemNeverCheckDuplicates) {
    for (rtl::Duplicates d : {rtl::dupIgnore, rtl::dupError}) {
        TIntList l = listOf({1, 2}, d);
        // {1, 2} becomes {2, 1, 2}, then {2, 1, 2, 1}, and SetItem turns the second item into 2.
        // Inserting at 3 is allowed because an index equal to the count appends.
        l.Insert(0, 2);
        l.Insert(3, 1);
        l.SetItem(1, 2);
        EXPECT_EQ(valuesOf(l), (std::vector<int32_t>{2, 2, 2, 1}));
    }
}

TEST(TIntList, BadIndexRaisesForReadWriteInsertAndIsIgnoredByDelete) {
    TIntList l = listOf({1, 2, 3});
    EXPECT_THROW(l.GetItem(3), rtl::ListError);
    EXPECT_THROW(l.GetItem(-1), rtl::ListError);
    EXPECT_THROW(l.SetItem(3, 0), rtl::ListError);
    EXPECT_THROW(l.Insert(4, 0), rtl::ListError);
    try {
        l.GetItem(7);
    } catch (const rtl::ListError& e) {
        EXPECT_EQ(e.message(), "List index out of bounds (7)");
    }
    // Unlike reading or writing, deleting at a bad index does nothing.
    l.Delete(3);
    l.Delete(-1);
    EXPECT_EQ(l.Count(), 3);
    l.Delete(1);
    EXPECT_EQ(valuesOf(l), (std::vector<int32_t>{1, 3}));
}

TEST(TIntList, DeleteBeyondIndex255RemovesThatItem) {
    TIntList l;
    for (int i = 0; i < 300; ++i)
        l.Add(i);
    l.Delete(299);
    // An index cut to eight bits would turn 256 into 0 and remove the wrong item. After both
    // deletions 257 has moved down to place 256.
    l.Delete(256);
    EXPECT_EQ(l.Count(), 298);
    EXPECT_EQ(l.IndexOf(256), -1);
    EXPECT_EQ(l.GetItem(256), 257);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
}

TEST(TIntList, AddItemsAppliesTheDuplicatesRuleToEach) {
    TIntList target = listOf({2}, rtl::dupIgnore);
    // 1 is added, 2 is already there, and the second 1 now meets the one just added.
    target.AddItems(listOf({1, 2, 1}));
    EXPECT_EQ(valuesOf(target), (std::vector<int32_t>{2, 1}));
    TIntList self = listOf({1, 2});
    // The list grows while it is its own source, so only the two items present at the start may be
    // copied; otherwise the loop would not end.
    self.AddItems(self);
    EXPECT_EQ(valuesOf(self), (std::vector<int32_t>{1, 2, 1, 2}));
}

TEST(TIntListComponent, PassesCallsToItsListAndGoesWithItsOwner) {
    auto owner = std::make_unique<QObject>();
    QPointer<TIntListComponent> c = new TIntListComponent(owner.get());
    EXPECT_EQ(c->Add(7), 0);
    EXPECT_EQ(c->Add(7), 1);  // accepts duplicates
    // The items go from {7, 7} to {3, 7, 7}, then {3, 7, 9}, and deleting index 0 leaves {7, 9}.
    c->Insert(0, 3);
    c->SetItem(2, 9);
    EXPECT_EQ(c->IndexOf(9), 2);
    EXPECT_EQ(c->GetItem(0), 3);
    c->Delete(0);
    c->Delete(5);
    EXPECT_EQ(c->GetCount(), 2);
    // Destroying a QObject deletes its children, and the QPointer then turns null by itself.
    owner.reset();
    EXPECT_TRUE(c.isNull());
}
