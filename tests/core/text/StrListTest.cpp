/*
 * Checks a string list whose items can carry a second text as data, reachable by index or by
 * searching for the data. AddPair answers the index the item received, which depends on the
 * sorting and duplicate modes set beforehand.
 */
#include "core/text/StrList.h"

#include "QStringPrint.h"

#include <gtest/gtest.h>

TEST(TStrList, DataOfPairsAndOfPlainItems) {
    TStrList l;
    EXPECT_EQ(l.AddPair("Рубль", "643"), 0);
    l.add("plain");
    EXPECT_EQ(l.AddPair("Доллар", "840"), 2);
    EXPECT_EQ(l.GetData(0), "643");
    EXPECT_EQ(l.GetData(1), "");
    EXPECT_EQ(l.IndexOfData("840"), 2);
    // An item added without data counts as having empty data, so the search stops at "plain".
    EXPECT_EQ(l.IndexOfData(""), 1);
    EXPECT_EQ(l.IndexOfData("643 "), -1);
    l.Delete(0);
    EXPECT_EQ(l.GetData(1), "840");
    l.Clear();
    EXPECT_EQ(l.count(), 0);
}

TEST(TStrList, IndexOfDataIsCaseSensitive) {
    TStrList l;
    l.AddPair("a", "Код");
    EXPECT_EQ(l.IndexOfData("код"), -1);
    EXPECT_EQ(l.IndexOfData("Код"), 0);
}

TEST(TStrList, SortedListRefusesADuplicateWithMinusOneInIgnoreAndErrorModes) {
    for (rtl::Duplicates d : {rtl::dupIgnore, rtl::dupError}) {
        TStrList l;
        l.setSorted(true);
        l.setDuplicates(d);
        EXPECT_EQ(l.AddPair("B", "y"), 0);
        EXPECT_EQ(l.AddPair("A", "x"), 0);
        // Names compare without case here, so "a" collides with "A"; even dupError answers -1 and
        // raises nothing.
        EXPECT_EQ(l.AddPair("a", "z"), -1);
        EXPECT_EQ(l.duplicates(), d);
        EXPECT_EQ(l.count(), 2);
        EXPECT_EQ(l.GetData(0), "x");
    }
}

TEST(TStrList, UnsortedOrAcceptingListAddsADuplicate) {
    TStrList unsorted;
    unsorted.setDuplicates(rtl::dupError);
    unsorted.AddPair("A", "x");
    EXPECT_EQ(unsorted.AddPair("A", "y"), 1);
    TStrList accepting;
    accepting.setSorted(true);
    accepting.setDuplicates(rtl::dupAccept);
    accepting.AddPair("A", "x");
    // The new equal item goes in before the old one, hence index 0.
    EXPECT_EQ(accepting.AddPair("A", "y"), 0);
    EXPECT_EQ(accepting.count(), 2);
}
