/*
 * Checks that a string list owns the objects attached to its items and frees each exactly once.
 * Every attached object raises a counter when destroyed, so the tests can read after each step how
 * many are gone.
 */
#include "core/text/DescList.h"

#include "QStringPrint.h"

#include <gtest/gtest.h>

namespace {

// The counter is held by reference, so it must outlive the list; the tests declare it first for
// that reason.
struct Counted : rtl::Object {
    explicit Counted(int& gone) : gone_(gone) {}
    ~Counted() override { ++gone_; }
    int& gone_;
};

}  // namespace

TEST(TDescList, DeleteFreesThatItemsObject) {
    int gone = 0;
    TDescList l;
    l.addObject("a", std::make_unique<Counted>(gone));
    l.add("b");
    l.addObject("c", std::make_unique<Counted>(gone));
    l.Delete(1);
    EXPECT_EQ(gone, 0);
    // Index 0 is still "a"; "c" moved down to 1 when "b" went, and moves to 0 now.
    l.Delete(0);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(l.at(0), "c");
}

TEST(TDescList, DestroyObjectsKeepsTheStrings) {
    int gone = 0;
    TDescList l;
    l.addObject("a", std::make_unique<Counted>(gone));
    l.add("b");
    l.DestroyObjects();
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(l.count(), 2);
    EXPECT_EQ(l.object(0), nullptr);
    l.Clear();
    EXPECT_EQ(gone, 1);
}

TEST(TDescList, ClearingOrFreeingFreesEveryObjectOnce) {
    int gone = 0;
    {
        TDescList l;
        l.setSorted(true);
        for (const char* key : {"000"
                                "20040305",
                                "840"
                                "20040305",
                                "978"
                                "20040301"})
            l.addObject(key, std::make_unique<Counted>(gone));
        l.Clear();
        EXPECT_EQ(gone, 3);
        l.addObject("x", std::make_unique<Counted>(gone));
        l.addObject("y", std::make_unique<Counted>(gone));
    }
    // Three objects went with Clear, and the two added afterwards went when the list left the
    // inner scope.
    EXPECT_EQ(gone, 5);
}
