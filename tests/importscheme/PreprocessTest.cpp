/*
 * Checks how the text of a cell becomes a value: cutting at both ends, adding a prefix and
 * postfix, and reading dates in a given order of day, month and year. PreprocessValue is tried
 * first with whole rules, then the helpers that find months, positions, words and numbers are
 * called on their own. An unusable date gives an empty text, not an error.
 */
#include "importscheme/Preprocess.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

// Each side has a count and a substring, and its method decides which of the two is used.
TPreprocessRules cut(TCutMethod left, int leftCount, const QString& leftSub, TCutMethod right, int rightCount,
                     const QString& rightSub) {
    TPreprocessRules r;
    r.CutLeftMethod = left;
    r.CutLeft = leftCount;
    r.CutLeftSubstr = leftSub;
    r.CutRightMethod = right;
    r.CutRight = rightCount;
    r.CutRightSubstr = rightSub;
    return r;
}

// Rules for a date conversion; the prefix shows whether it is added before or after the date is
// read.
TPreprocessRules date(TDateOrder order, const QString& prefix = QString()) {
    TPreprocessRules r;
    r.ConvertToDate = true;
    r.DateOrder = order;
    r.Prefix = prefix;
    return r;
}

// Cuts come first, then prefix and postfix, then the date: abcd loses a and d and becomes <bc>,
// and "1" before 5.12.2005 gives the 15th. The left cut ends after the first match, the right one
// starts at the last: AB123/45/6 becomes 123/45/6, then 123/45. A substring that is empty or not
// found cuts nothing.
TEST(Preprocess, CutsPrefixesAndDates) {
    TPreprocessRules framed;
    framed.Prefix = "<";
    framed.Postfix = ">";
    framed.CutLeft = 1;
    framed.CutRight = 1;
    struct Case {
        const char* text;
        TPreprocessRules rules;
        const char* result;
    } cases[] = {
        {"AB123/45/6", cut(cmPos, 2, "", cmSubstr, 0, "/"), "123/45"},
        {"code-15", cut(cmSubstr, 0, "-", cmPos, 0, ""), "15"},
        {"code-15", cut(cmSubstr, 0, "+", cmPos, 0, ""), "code-15"},
        {"code-15", cut(cmSubstr, 0, "", cmPos, 0, ""), "code-15"},
        {"/ab", cut(cmPos, 0, "", cmSubstr, 0, "/"), "/ab"},
        {"abc", cut(cmPos, 3, "", cmPos, 0, ""), ""},
        {"abc", cut(cmPos, -1, "", cmPos, 5, ""), ""},
        {"abcd", framed, "<bc>"},
        {"25 декабря 2005", date(doDMY), "25.12.05"},
        {"3.4.1999", date(doDMY), "03.04.99"},
        {"31.02.2005", date(doDMY), ""},
        {"29.02.2004", date(doDMY), "29.02.04"},
        {"29.02.1900", date(doDMY), ""},
        {"15 May 2005", date(doDMY), ""},
        {"2005-12-25", date(doYMD), "25.12.05"},
        {"12/25/2005", date(doMDY), "25.12.05"},
        {"1.1.05", date(doDMY), "01.01.05"},
        {"1.1.00", date(doDMY), ""},
        {"5.12.2005", date(doDMY, "1"), "15.12.05"},
        {"", date(doDMY), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreprocessValue(QString::fromUtf8(c.text), c.rules), QString::fromUtf8(c.result)) << c.text;

    rtl::FormatSettingsGuard keep;
    // The separator is taken from the format settings at the time of the call, so the dots
    // expected above depend on them too.
    rtl::formatSettings().dateSeparator = u'/';
    EXPECT_EQ(PreprocessValue("25.12.2005", date(doDMY)), "25/12/05");
}

// A number is not held to 1..12 here: 13 stays 13, and 300 keeps only its low byte, 300 - 256 =
// 44.
TEST(Preprocess, MonthsPositionsAndWords) {
    struct Month {
        const char* text;
        int month;
    } months[] = {{"МАРТ", 3}, {"май", 5},  {"МАЯ", 5}, {"13", 13}, {"300", 44},
                  {"янв.", 1}, {"Дек", 12}, {"May", 0}, {"", 0},    {"x7", 7}};
    for (const Month& m : months)
        EXPECT_EQ(MonthFromText(QString::fromUtf8(m.text)), m.month) << m.text;

    EXPECT_EQ(LastPos("", "abc"), 0);
    // Positions count from 0, and 0 is also the answer for "not found", so a match on the first
    // character looks like none. This is why "/ab" stays uncut above.
    EXPECT_EQ(LastPos("/", "/ab"), 0);
    EXPECT_EQ(LastPos("/", "a/b/c"), 3);
    EXPECT_EQ(LastPos("x", "abc"), 0);

    const QString text = "Ёлка,ёж 12ab-Çx";
    TTextCursor words{text};
    QStringList got;
    for (QString w = NextWord(words); !w.isEmpty(); w = NextWord(words))
        got << w;
    // Ё, ё and Ç do not count as letters of a word, so they separate words just as the comma does.
    EXPECT_EQ(got, (QStringList{"лка", "ж", "12ab", "x"}));
    // The first cursor has been read to its end, so numbers need a new one.
    TTextCursor numbers{text};
    EXPECT_EQ(NextNumber(numbers), "12");
    EXPECT_EQ(NextNumber(numbers), "");
}

}  // namespace
