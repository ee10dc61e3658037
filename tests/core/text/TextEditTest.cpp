/*
 * Checks text functions that pad, cut, search, strip and convert, mostly by comparing a returned
 * text with the expected one. Positions count from 1, and 0 or negative positions have meanings of
 * their own, which the case tables spell out. Several functions go letter by letter through a set
 * or a mask, and the tests fix where letter case matters and what happens at the ends of the text.
 */
#include "core/text/TextEdit.h"

#include "QStringPrint.h"

#include <gtest/gtest.h>

TEST(TextEdit, PaddingAndCutting) {
    // Too long a text loses its right end in both functions; left and right name the side that is
    // filled.
    EXPECT_EQ(PadLeft("12345", 3, u'0'), "123");
    EXPECT_EQ(PadLeft("7", 3, u'0'), "007");
    EXPECT_EQ(PadRight("7", 3, u' '), "7  ");
    EXPECT_EQ(PadRight("12345", 3, u' '), "123");
    EXPECT_EQ(PadLeft("x", 0, u' '), "");
    EXPECT_EQ(Replicate(u'-', 3), "---");
    EXPECT_EQ(Replicate(u'-', -1), "");
    EXPECT_EQ(Spaces(2), "  ");
}

TEST(TextEdit, SubStrAndPCharCopy) {
    // A negative start counts from the end: -3 in "abcdef" is the d, so two characters give "de".
    // A start outside the text is pulled to the nearest character: 5 in "abc" gives "c", -9 gives
    // "a", and 0 acts like 1.
    const struct {
        const char* text;
        int start;
        int count;
        const char* result;
    } cases[] = {
        {"abcdef", -3, 2, "de"}, {"abc", 5, 2, "c"}, {"abc", 0, 2, "ab"}, {"abc", 2, 10, "bc"},
        {"abc", 1, -1, ""},      {"", 1, 1, ""},     {"abc", -1, 1, "c"}, {"abc", -9, 1, "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubStr(c.text, c.start, c.count), c.result) << c.text << c.start;
    EXPECT_EQ(SubStrFrom("abcdef", 3), "cdef");
    EXPECT_EQ(SubStrFrom("abcdef", -2), "ef");
    // Unlike SubStr, a start behind the end is not pulled back and gives nothing.
    EXPECT_EQ(PCharCopy("abc", 4, 1), "");
    EXPECT_EQ(PCharCopy("abcdef", 2, 3), "bcd");
    // A null character ends the text, so position 3 already lies behind "ab".
    EXPECT_EQ(PCharCopy(QString("ab") + QChar(0) + "cd", 3, 2), "");
}

TEST(TextEdit, SearchingAndOverwriting) {
    EXPECT_TRUE(StartsWithText("Москва", "МОС", true));
    EXPECT_FALSE(StartsWithText("Москва", "МОС", false));
    EXPECT_TRUE(StartsWithText("x", "", false));
    EXPECT_FALSE(StartsWithText("ab", "abc", true));
    EXPECT_EQ(LastPos("ab", "abcab"), 4);
    EXPECT_EQ(LastPos("x", "abc"), 0);
    // Position 2 covers the second and third characters, and 0 lines the insertion up with the
    // end. At 6 the text grows by one character; at 7, past the last character, it stays
    // unchanged.
    const struct {
        const char* text;
        const char* inserted;
        int position;
        const char* result;
    } cases[] = {
        {"abcdef", "XY", 0, "abcdXY"}, {"abcdef", "XY", 2, "aXYdef"}, {"abcdef", "XY", 6, "abcdeXY"},
        {"abcdef", "XY", 7, "abcdef"}, {"abc", "WXYZ", 1, "WXYZ"},    {"abc", "XY", -1, "XY"},
        {"ab", "WXYZ", 0, "WXYZ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverwriteAt(c.text, c.inserted, c.position), c.result) << c.position;
    EXPECT_EQ(ValueAfterEquals("name=a=b"), "a=b");
    EXPECT_EQ(ValueAfterEquals("name"), "");
}

TEST(TextEdit, RemovingCharacters) {
    const QString longText = QString(300, u'a') + "x" + QString(300, u'x');
    EXPECT_EQ(RemoveChar(u'x', longText), QString(300, u'a'));
    // Off: the list is upper-cased, so lower-case letters of the text stay; on: the text is upper-cased.
    EXPECT_EQ(RemoveChars("a-b-A", "a-", false), "ab");
    // Upper-casing serves the comparison only: the letter that remains comes out as "b".
    EXPECT_EQ(RemoveChars("a-b-A", "A-", true), "b");
    EXPECT_EQ(RemoveCharSet("1 234,5", " ,"), "12345");
    EXPECT_EQ(TrimRightSet("abc.;.", ".;"), "abc");
    EXPECT_EQ(TrimRightSet("..", "."), "");
    // Text and mask are walked side by side, and a character is dropped where the mask holds a
    // listed one.
    EXPECT_EQ(RemoveByMask("12-34-56", "99-99-99", "-", false), "123456");
    EXPECT_EQ(RemoveByMask("12-34", "99x99", "X", true), "1234");
    EXPECT_EQ(RemoveByMask("12-34", "99x99", "x", false), "12-34");
    // The mask covers two characters; what lies beyond it is kept.
    EXPECT_EQ(RemoveByMask("abc", "--", "-", false), "c");
    EXPECT_EQ(CollapseRepeats("a  b   c ", u' '), "a b c ");
}

TEST(TextEdit, RemoveEmptyLines) {
    EXPECT_EQ(RemoveEmptyLines("\r\na\r\n\r\nb"), "a\r\nb");
    // Repeated blanks shrink along with the breaks, so "b  c" becomes "b c".
    EXPECT_EQ(RemoveEmptyLines("a\r\n\r\n\r\nb  c"), "a\r\nb c");
    EXPECT_EQ(RemoveEmptyLines("a\r\r\rbc"), "a\rbc");
    // A break among the last two characters is not looked at.
    EXPECT_EQ(RemoveEmptyLines("a\r\n\r\n"), "a\r\n\r\n");
    // The third break is one of the last two characters and stays, while the first two merge into
    // one.
    EXPECT_EQ(RemoveEmptyLines("a\r\r\rb"), "a\r\rb");
    EXPECT_EQ(RemoveEmptyLines("   "), "   ");
}

TEST(TextEdit, ReplacingAndNormalising) {
    QString t = "a,b;c";
    EXPECT_EQ(&ReplaceCharSetInPlace(t, ",;", u' '), &t);
    EXPECT_EQ(t, "a b c");
    // Blanks go and Latin letters are raised outside quotes; single or double quoted parts stay as
    // written.
    EXPECT_EQ(NormalizeExpression("upper( name ) = 'a b' .and. x == \"y z\""),
              "UPPER(NAME)='a b'.AND.X==\"y z\"");
    // An unclosed quote protects everything up to the end.
    EXPECT_EQ(NormalizeExpression("a = 'open"), "A='open");
    EXPECT_EQ(NormalizeExpression("ж"), "ж");
    EXPECT_EQ(ReplaceLookAlikes("ABCEHKMOPTX DFa"), "АВСЕНКМОРТХ DFa");
    EXPECT_EQ(CyrToLatin("Щи"), "HI");
    // Each letter gives exactly one Latin capital, so several share one (Ч, Ш and Щ all become H)
    // and the way back is lost.
    EXPECT_EQ(CyrToLatin("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"), "ABBGDEGZIJKLMHOPPCTYFXCHHHXXXEYA");
    EXPECT_EQ(CyrToLatin("абвгдежзийклмнопрстуфхцчшщъыьэюя"), "ABBGDEGZIJKLMHOPPCTYFXCHHHXXXEYA");
    EXPECT_EQ(CyrToLatin("Ёё-1x"), "Ёё-1x");
}

TEST(TextEdit, Predicates) {
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank("   "));
    // Only spaces count as blank; a tab does not.
    EXPECT_FALSE(IsBlank(" \t "));
    EXPECT_TRUE(AllCharsInSet("", "01"));
    EXPECT_TRUE(AllCharsInSet("0110", "01"));
    EXPECT_FALSE(AllCharsInSet("012", "01"));
    EXPECT_EQ(PassText(" x "), " x ");
}
