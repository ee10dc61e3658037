/*
 * Checks small text helpers for paths, trimming, replacing and the translation between the OEM and
 * ANSI code pages. The edge cases matter most: which blanks are removed, where a search resumes
 * after a replacement, and what a count means. The two replace functions treat their count
 * differently, so their tables should not be mixed up.
 */
#include "core/text/PathText.h"

#include "QStringPrint.h"

#include <gtest/gtest.h>

TEST(PathText, AddBackslashAndJoinPath) {
    struct Case {
        QString path, expected;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {" C:\\WORK ", "C:\\WORK\\"},
        {"C:\\WORK\\ ", "C:\\WORK\\"},
        {"/home/user/", "/home/user/"},
        {"\tDIR", "\tDIR\\"},
    };
    // Spaces are trimmed but a tab is kept, and a path ending in a slash gets no backslash. An
    // empty path stays empty, so that joining it with a name does not produce a path at the root.
    for (const Case& c : cases)
        EXPECT_EQ(AddBackslash(c.path), c.expected) << c.path.toStdString();
    EXPECT_EQ(JoinPath(" C:\\WORK", "TALVIR.INI"), "C:\\WORK\\TALVIR.INI");
    EXPECT_EQ(JoinPath("", "TALVIR.INI"), "TALVIR.INI");
}

TEST(PathText, TrimsTakeOneCharacterOnly) {
    // Trimming stops at the tab, so the space before it stays as well.
    EXPECT_EQ(TrimSpaces("  a b \t "), "a b \t");
    EXPECT_EQ(TrimLeftSpaces("  a  "), "a  ");
    EXPECT_EQ(TrimRightSpaces("  a  "), "  a");
    EXPECT_EQ(TrimChar("00120", u'0'), "12");
    EXPECT_EQ(TrimLeftChar("00120", u'0'), "120");
    EXPECT_EQ(TrimRightChar("00120", u'0'), "0012");
    EXPECT_EQ(LeftStr("ABC", 2), "AB");
    EXPECT_EQ(LeftStr("ABC", 5), "ABC");
    EXPECT_EQ(RightStr("ABC", 5), "ABC");
    EXPECT_EQ(RightStr("ABC", 1), "C");
    EXPECT_EQ(RightStr("ABC", -1), "");
    EXPECT_EQ(IifStr(true, "a", "b"), "a");
    EXPECT_EQ(IifInt(false, 1, 2), 2);
}

TEST(PathText, ReplaceTextResumesAfterTheInsertedText) {
    struct Case {
        QString text, oldText, newText;
        int count;
        QString expected;
    } cases[] = {
        {"abcabc", "a", "aa", -1, "aabcaabc"}, {"abcabc", "b", "X", 1, "aXcabc"},
        {"abcabc", "b", "X", 0, "abcabc"},     {"abcabc", "b", "b", -1, "abcabc"},
        {"aaaa", "aa", "a", -1, "aa"},         {"abc", "", "X", -1, "abc"},
    };
    // "aaaa" gives "aa" because each inserted "a" is skipped and not matched again. A count of -1
    // replaces everything and 0 nothing; an empty search text changes nothing.
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceText(c.text, c.oldText, c.newText, c.count), c.expected) << c.text.toStdString();
}

TEST(PathText, ReplaceCharsByStopsAfterCountPlusOne) {
    EXPECT_EQ(ReplaceCharsBy("1,5", ",.", ".", 1), "1.5");
    // Zero still allows one replacement and 1 allows two; -1 removes the limit.
    EXPECT_EQ(ReplaceCharsBy("1,5,6.7", ",.", ";", 0), "1;5,6.7");
    EXPECT_EQ(ReplaceCharsBy("1,5,6.7", ",.", ";", 1), "1;5;6.7");
    EXPECT_EQ(ReplaceCharsBy("1,5,6.7", ",.", "", -1), "1567");
    EXPECT_EQ(ReplaceCharsBy("a-b", "-", "--", -1), "a--b");
}

TEST(PathText, OemAnsiTranslationKeepsTheLength) {
    // "Привет" in CP866, read as if it were CP1251 text.
    QString oemAsAnsi = "ЏаЁўҐв";
    // Each character stands for one byte, so both directions keep the length and undo each other
    // for this word.
    EXPECT_EQ(OemToAnsiStr(oemAsAnsi), "Привет");
    EXPECT_EQ(AnsiToOemStr("Привет"), oemAsAnsi);
    EXPECT_EQ(AnsiToOemStr("Привет").size(), 6);
    EXPECT_EQ(OemToAnsiBytes("\x8f\xe0\xa8\xa2\xa5\xe2"), "\xcf\xf0\xe8\xe2\xe5\xf2");
    EXPECT_EQ(AnsiToOemBytes("\xcf\xf0\xe8\xe2\xe5\xf2"), "\x8f\xe0\xa8\xa2\xa5\xe2");
}
