/*
 * Checks the string list in its unsorted, sorted and owning forms, and the texts it is written to
 * and read from. Sorting decides most of the behaviour: it fixes where add() puts an item,
 * switches on the duplicate mode and forbids changes by position. Errors are compared by message
 * through errorOf(), and ownership is followed by Counted objects that raise a shared counter when
 * they die. The text tests mostly go both ways, since what is written must come back as the same
 * items.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

using namespace rtl;

namespace {

// Sorting is switched on after the items are in, so duplicates among them stay; with sorting on
// first, add() would drop them in the default mode.
StringList listOf(const QStringList& items, bool sorted = false) {
    StringList l(items);
    l.setSorted(sorted);
    return l;
}

// Counts its own destructions, to show who frees it.
struct Counted : Object {
    // Holds a reference, so the counter must outlive the object and can still be read after the
    // object is gone.
    explicit Counted(int& gone) : gone_(gone) {}
    ~Counted() override { ++gone_; }
    int& gone_;
};

// Returns the message of a ListError, or "no error" when f() returns normally. The duplicate error
// is caught here as well as the index error. Any other exception passes through and fails the
// test.
template <typename F>
QString errorOf(F f) {
    try {
        f();
    } catch (const ListError& e) {
        return e.message();
    }
    return "no error";
}

}  // namespace

TEST(StringList, Unsorted_KeepsOrderAndDuplicates) {
    StringList l;
    EXPECT_EQ(l.add("b"), 0);
    EXPECT_EQ(l.add("a"), 1);
    EXPECT_EQ(l.add("B"), 2);
    EXPECT_EQ(l.toStringList(), QStringList({"b", "a", "B"}));
    EXPECT_EQ(l.indexOf("A"), 1);  // without regard to case by default
    l.setCaseSensitive(true);
    EXPECT_EQ(l.indexOf("B"), 2);
    EXPECT_EQ(l.indexOf("A"), -1);
    // From b, a, B the insert gives z, b, a, B, the move gives b, a, B, z and the exchange gives
    // a, b, B, z.
    l.insert(0, "z");
    l.move(0, 3);
    l.exchange(0, 1);
    EXPECT_EQ(l.toStringList(), QStringList({"a", "b", "B", "z"}));
}

TEST(StringList, Sorted_FindsAndChecksDuplicatesByMode) {
    StringList l = listOf({"Пётр", "anna", "Борис", "Zoe", "10", "9"}, true);
    // Digits come before Latin letters and those before Cyrillic ones; "10" precedes "9" because
    // texts are compared by character, not as numbers.
    EXPECT_EQ(l.toStringList(), QStringList({"10", "9", "anna", "Zoe", "Борис", "Пётр"}));
    int index = -1;
    EXPECT_TRUE(l.find("ZOE", index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(l.find("Вера", index));
    // On a miss, find() answers the place where the text would go: after "Борис" at 4, so 5, where
    // "Пётр" stands now.
    EXPECT_EQ(index, 5);
    EXPECT_EQ(l.indexOf("борис"), 4);

    // Ignore: the index of the item already there, nothing added.
    EXPECT_EQ(l.add("ANNA"), 2);
    EXPECT_EQ(l.count(), 6);
    l.setDuplicates(dupError);
    EXPECT_EQ(errorOf([&] { l.add("anna"); }), "String list does not allow duplicates");
    EXPECT_EQ(l.count(), 6);
    // Accept: the new item goes before the equal ones, and find answers the first of them.
    l.setDuplicates(dupAccept);
    EXPECT_EQ(l.add("Anna"), 2);
    EXPECT_EQ(l.at(2), "Anna");
    EXPECT_EQ(l.at(3), "anna");
    EXPECT_TRUE(l.find("anna", index));
    EXPECT_EQ(index, 2);
    // The accepted "Anna" has moved the later items on by one, so the place found as 5 above is
    // now 6.
    EXPECT_EQ(l.add("Вера"), 6);
}

TEST(StringList, Sorted_RefusesPositionalChangesBeforeChangingAnything) {
    StringList l = listOf({"b", "a"}, true);
    const QString sortedError = "Operation not allowed on sorted list";
    EXPECT_EQ(errorOf([&] { l.insert(0, "c"); }), sortedError);
    EXPECT_EQ(errorOf([&] { l.setString(0, "c"); }), sortedError);
    EXPECT_EQ(errorOf([&] { l.move(0, 1); }), sortedError);
    EXPECT_EQ(errorOf([&] { l.setValue("x", "1"); }), sortedError);
    // The contents are read after the four refusals, to show that none of them did part of its
    // work first.
    EXPECT_EQ(l.toStringList(), QStringList({"a", "b"}));
}

TEST(StringList, DuplicatesAreCheckedOnlyWhenSorted) {
    StringList l;
    l.setDuplicates(dupError);
    l.add("a");
    EXPECT_EQ(l.add("a"), 1);
    // Sorting a list with duplicates keeps them; later adds are checked.
    l.setSorted(true);
    EXPECT_EQ(l.count(), 2);
    EXPECT_THROW(l.add("A"), StringListError);
}

TEST(StringList, CaseSensitivityChangeResortsASortedList) {
    // Without regard to case "b" equals "B", so the first sort leaves their order open; the
    // case-sensitive one settles it with the small letter first.
    StringList l = listOf({"b", "B", "a", "A"}, true);
    l.setCaseSensitive(true);
    EXPECT_EQ(l.toStringList(), QStringList({"a", "A", "b", "B"}));
    int index = -1;
    EXPECT_TRUE(l.find("B", index));
    EXPECT_EQ(index, 3);
}

TEST(StringList, BadIndexRaisesTheListIndexError) {
    StringList l = listOf({"a", "b"});
    EXPECT_EQ(errorOf([&] { l.at(2); }), "List index out of bounds (2)");
    EXPECT_EQ(errorOf([&] { l.at(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(errorOf([&] { l.object(5); }), "List index out of bounds (5)");
    EXPECT_EQ(errorOf([&] { l.removeAt(2); }), "List index out of bounds (2)");
    EXPECT_EQ(errorOf([&] { l.insert(3, "x"); }), "List index out of bounds (3)");
    // An insert may name the place just past the end, here 2 in a list of two, and then it
    // appends; 3 is refused above.
    l.insert(2, "c");
    EXPECT_EQ(l.count(), 3);
}

TEST(StringList, ObjectsTravelWithTheirStrings) {
    int gone = 0;
    // These live on the stack, so a list that freed them would do more harm than a wrong count.
    Counted one(gone), two(gone);
    StringList l;
    l.addObject("b", &one);
    l.addObject("a", &two);
    l.add("c");
    l.setSorted(true);
    // Sorting turns b, a, c into a, b, c, and each object must move with its string; "c" was added
    // without one and answers null.
    EXPECT_EQ(l.object(0), &two);
    EXPECT_EQ(l.object(1), &one);
    EXPECT_EQ(l.object(2), nullptr);
    EXPECT_EQ(l.indexOfObject(&one), 1);
    l.clear();
    EXPECT_EQ(gone, 0);  // a plain list does not own its objects
}

TEST(StringList, OwningList_FreesEveryObjectOnceWhenItLeaves) {
    // Declared outside the block, so it is still there when the list's destructor frees the last
    // objects.
    int gone = 0;
    {
        OwningStringList l;
        l.setSorted(true);
        l.addObject("a", std::make_unique<Counted>(gone));
        l.addObject("b", std::make_unique<Counted>(gone));
        l.addObject("c", std::make_unique<Counted>(gone));
        l.addObject("d", std::make_unique<Counted>(gone));
        l.addObject("a", std::make_unique<Counted>(gone));  // an ignored duplicate is freed at once
        EXPECT_EQ(gone, 1);
        // Removes "a" with its object, so "b" is now item 0.
        l.removeAt(0);
        EXPECT_EQ(gone, 2);
        // setObject() takes a raw pointer, so release() gives the new object up to the list, which
        // frees the one that "b" held before.
        l.setObject(0, std::make_unique<Counted>(gone).release());
        EXPECT_EQ(gone, 3);
        l.setDuplicates(dupError);
        // The object is already handed over when the add fails, and it must still be freed.
        EXPECT_THROW(l.addObject("b", std::make_unique<Counted>(gone)), StringListError);
        EXPECT_EQ(gone, 4);
        l.setCommaText("x,y");  // replacing the contents frees the three objects left
        EXPECT_EQ(gone, 7);
        l.addObject("z", std::make_unique<Counted>(gone));
    }
    // Eight objects were made in all, so 8 means that each died exactly once.
    EXPECT_EQ(gone, 8);
}

TEST(StringList, NamesAndValues) {
    StringList l = listOf({"NAME=Arial", "COLOR=0", "plain", "EMPTY=", "A=b=c"});
    EXPECT_EQ(l.value("name"), "Arial");
    // The first "=" ends the name, so the value itself may contain more of them.
    EXPECT_EQ(l.value("A"), "b=c");
    EXPECT_EQ(l.value("missing"), "");
    EXPECT_EQ(l.indexOfName("EMPTY"), 3);
    EXPECT_EQ(l.indexOfName("plain"), -1);
    // An item without "=" has neither name nor value, and both answer the empty string.
    EXPECT_EQ(l.name(2), "");
    EXPECT_EQ(l.valueFromIndex(2), "");
    EXPECT_EQ(l.name(4), "A");
    l.setValue("Color", "255");
    // The name is found without regard to case, but the whole item is written anew, so it takes
    // the caller's spelling.
    EXPECT_EQ(l.at(1), "Color=255");
    l.setValue("HEIGHT", "-11");
    EXPECT_EQ(l.at(5), "HEIGHT=-11");
    // An empty value removes the item, which brings the count from 6 back to 5.
    l.setValue("NAME", "");
    EXPECT_EQ(l.indexOfName("NAME"), -1);
    EXPECT_EQ(l.count(), 5);
}

TEST(StringList, LineText) {
    StringList l;
    l.setText("a\r\nb\nc\rd\r\n\r\ne");
    EXPECT_EQ(l.toStringList(), QStringList({"a", "b", "c", "d", "", "e"}));
    // Writing ends every line with CR LF, the last one too. Reading takes a final line break as
    // the end of its line, so "one\r\n" is one item, not two.
    EXPECT_EQ(l.text(), "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
    l.setText("");
    EXPECT_TRUE(l.isEmpty());
    l.setText("one\r\n");
    EXPECT_EQ(l.count(), 1);
}

TEST(StringList, CommaText_WritesWithQuotingAndReadsBack) {
    const struct {
        QStringList items;
        const char* text;
    } writes[] = {
        {{"a", "b c", "d\"e", "", "f,g", "LEFT=10"}, "a,\"b c\",\"d\"\"e\",,\"f,g\",LEFT=10"},
        {{""}, "\"\""},
        {{}, ""},
        {{"", ""}, ","},
        {{"tab\there"}, "\"tab\there\""},
    };
    for (const auto& c : writes) {
        const StringList l(c.items);
        EXPECT_EQ(l.commaText(), c.text);
        StringList back;
        back.setCommaText(c.text);
        EXPECT_EQ(back.toStringList(), c.items) << c.text;
    }
    const struct {
        const char* text;
        QStringList items;
    } reads[] = {
        {"a, b c", {"a", "b", "c"}},  // an unquoted blank separates too
        {"a,", {"a", ""}},
        {" , a", {"", "a"}},
        {"\"x", {"x"}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {"   ", {}},
        {"a,,b", {"a", "", "b"}},
        {"a , , b", {"a", "", "b"}},
    };
    for (const auto& c : reads) {
        StringList l;
        l.setCommaText(c.text);
        EXPECT_EQ(l.toStringList(), c.items) << c.text;
    }
}

TEST(StringList, DelimitedTextWithOtherDelimiter) {
    StringList l(QStringList{"Лист 1=3:10", "B=1", "x;y"});
    l.setDelimiter(u';');
    EXPECT_EQ(l.delimitedText(), "\"Лист 1=3:10\";B=1;\"x;y\"");
    // commaText() keeps to the comma whatever delimiter is set, so "x;y" needs no quotes here,
    // while the blank in the first item still does.
    EXPECT_EQ(l.commaText(), "\"Лист 1=3:10\",B=1,x;y");
    StringList back;
    back.setDelimiter(u';');
    back.setDelimitedText("TableType=1; Translated=0;");
    // The blank after the first semicolon is skipped, and the semicolon at the end opens one more,
    // empty item.
    EXPECT_EQ(back.toStringList(), QStringList({"TableType=1", "Translated=0", ""}));
    EXPECT_EQ(back.value("translated"), "0");
}
