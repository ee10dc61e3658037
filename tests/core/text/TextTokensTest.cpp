/*
 * Checks how texts are cut into tokens, looked up in delimited lists, matched against prefix lists
 * and joined again. The cutting functions change the text they are given, so a caller loops by
 * calling them until the text is used up; the tests therefore look at both the token and the rest.
 * Item numbers in delimited texts count from 1, while VarIndexOf counts from 0 and answers -1 for
 * no match. A flag decides in several functions whether empty tokens are skipped or kept.
 */
#include "core/text/TextTokens.h"

#include "QStringPrint.h"

#include <gtest/gtest.h>

TEST(TextTokens, ExtractDelimitedField) {
    // Fields count from 1, and a number outside the text gives an empty field, the same answer as
    // for a field that is really empty. Without the delimiter in the text, field 1 is the whole
    // text.
    const struct {
        const char* text;
        int n;
        const char* delimiter;
        const char* field;
    } cases[] = {
        {"a;b;c", 2, ";", "b"},
        {"a;b;c", 4, ";", ""},
        {"abc", 1, ";", "abc"},
        {"a;b;c", 0, ";", ""},
        {"a;b;c", 3, ";", "c"},
        {";b", 1, ";", ""},
        {"a;", 2, ";", ""},
        {"a;", 3, ";", ""},
        // Letters as delimiters compare without regard to case.
        {"1x2X3", 3, "x", "3"},
        {"одинЖдва", 2, "ж", "два"},
        {"abc", 1, "", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractDelimitedField(c.text, c.n, c.delimiter), c.field) << c.text << " " << c.n;
}

TEST(TextTokens, CutTokenAndNextToken) {
    QString t = ",,a,b";
    // With skipping on, both leading commas go first, then "a" and the comma behind it, leaving
    // "b". With it off, the empty token before the first comma is cut and one comma goes with it.
    EXPECT_EQ(CutToken(t, u',', true), "a");
    EXPECT_EQ(t, "b");
    t = ",,a,b";
    EXPECT_EQ(CutToken(t, u',', false), "");
    EXPECT_EQ(t, ",a,b");
    t = "abc";
    EXPECT_EQ(CutToken(t, u',', false), "abc");
    EXPECT_EQ(t, "");

    QString token = "kept";
    QString empty;
    // An exhausted text answers false and leaves the token as it was, so a caller must test the
    // answer before using the token.
    EXPECT_FALSE(NextToken(empty, token, u',', true));
    EXPECT_EQ(token, "kept");
    t = "x;y";
    EXPECT_TRUE(NextToken(t, token, u';', false));
    EXPECT_EQ(token, "x");

    t = "<>a<>b";
    // The delimiter counts as a whole string here, whereas CutTokenBySet below treats its
    // characters as separate delimiters.
    EXPECT_TRUE(NextTokenStr(t, token, "<>", true));
    EXPECT_EQ(token, "a");
    EXPECT_EQ(t, "b");
    t = "<>a<>b";
    EXPECT_TRUE(NextTokenStr(t, token, "<>", false));
    EXPECT_EQ(token, "");
    EXPECT_EQ(t, "a<>b");

    t = " ;a,b";
    EXPECT_EQ(CutTokenBySet(t, " ;,", true), "a");
    EXPECT_EQ(t, "b");
}

TEST(TextTokens, TokenCountAndSplitToList) {
    EXPECT_EQ(TokenCount("a,,b", u',', false), 3);
    EXPECT_EQ(TokenCount("a,,b", u',', true), 2);
    // A delimiter at the very end opens no further token, so "a," counts one, although an empty
    // token in the middle counts.
    EXPECT_EQ(TokenCount("a,", u',', false), 1);
    EXPECT_EQ(TokenCount("", u',', false), 0);
    rtl::StringList l(QStringList{"old"});
    // The list is cleared before filling; "old" must not remain.
    SplitToList("a,,b", u',', l, false);
    EXPECT_EQ(l.toStringList(), QStringList({"a", "", "b"}));
    SplitToList(",a,,b", u',', l, true);
    EXPECT_EQ(l.toStringList(), QStringList({"a", "b"}));
}

TEST(TextTokens, DelimitedLists) {
    EXPECT_TRUE(InDelimitedList("B", "A;B;C", u';', false));
    EXPECT_TRUE(InDelimitedList("b", "A;B;C", u';', true));
    EXPECT_FALSE(InDelimitedList("b", "A;B;C", u';', false));
    EXPECT_TRUE(InDelimitedList("ж", "А;Ж", u';', true));
    EXPECT_FALSE(InDelimitedList("B", "", u';', false));
    EXPECT_TRUE(InDelimitedList("A", ";A;", u';', false));
    // Whole items are compared, so "A" is not found in "AB".
    EXPECT_FALSE(InDelimitedList("A", "AB;C", u';', false));

    EXPECT_EQ(DelimitedIndexOf("A", "A;B;C", u';'), 1);
    EXPECT_EQ(DelimitedIndexOf("C", "A;B;C", u';'), 3);
    EXPECT_EQ(DelimitedIndexOf("D", "A;B;C", u';'), 0);
    EXPECT_EQ(DelimitedIndexOf("B", "AB;B", u';'), 2);

    // With true the part up to the last delimiter is kept, after closing delimiters are dropped:
    // "a/b/c/" loses its last slash, then c, and leaves "a/b/". With false it works from the
    // front: leading delimiters go, and the rest starts at the first one left.
    EXPECT_EQ(SplitAtDelimiter("a/b/c/", true, u'/'), "a/b/");
    EXPECT_EQ(SplitAtDelimiter("abc//", true, u'/'), "abc");
    EXPECT_EQ(SplitAtDelimiter("x.y.z", false, u'.'), ".y.z");
    EXPECT_EQ(SplitAtDelimiter("..xyz", false, u'.'), "xyz");
}

TEST(TextTokens, MatchPrefixList) {
    // An item is a prefix followed by its exceptions, and count receives the number of the
    // matching item. For "CDX" item 1, AB, fails; item 2, CD, fits and neither CDE nor CDF cancels
    // it, so the answer is true with 2.
    const struct {
        const char* text;
        const char* list;
        QChar wildcard;
        bool match;
        int count;
    } cases[] = {
        {"ABX", "AB;CD|CDE|CDF", QChar(), true, 1},
        {"CDX", "AB;CD|CDE|CDF", QChar(), true, 2},
        {"CDEX", "AB;CD|CDE|CDF", QChar(), false, -1},  // an exception cancels the match
        {"CDF", "AB;CD||CDF", QChar(), false, -1},      // repeated exception separators are skipped
        {"CDEX", "CD|CDE;C", QChar(), true, 2},         // the next item may still match
        {"XY", ";XY", QChar(), true, 2},                // an empty item counts but never matches
        {"8701123", "8701|8702", QChar(), true, 1},     // "|" introduces an exception here
        {"A7C", "A?C", u'?', true, 1},
        {"A", "A?", u'?', false, -1},  // beyond the text the wildcard stays itself
        {"A?", "A?", QChar(), true, 1},
        {"ab", "AB", QChar(), false, -1},
    };
    for (const auto& c : cases) {
        // Rows without a match expect this -1 afterwards, so a number from an earlier row cannot
        // slip through.
        int count = -1;
        EXPECT_EQ(MatchPrefixList(c.text, c.list, count, u';', u'|', c.wildcard), c.match)
            << c.text << " " << c.list;
        EXPECT_EQ(count, c.count) << c.text << " " << c.list;
        EXPECT_EQ(MatchesPrefixList(c.text, c.list, u';', u'|', c.wildcard), c.match);
    }
    // With "|" as the item separator 8702 is an item of its own and matches; in the table above
    // the same sign made it an exception.
    EXPECT_TRUE(MatchesPrefixList("8702001", "8701|8702|8703", u'|', u'\\', QChar()));
}

TEST(TextTokens, JoinConditions) {
    EXPECT_EQ(JoinConditions(rtl::StringList()), "");
    EXPECT_EQ(JoinConditions(rtl::StringList({"A>1"})), "A>1");
    // Blank conditions are left out, and brackets appear only when at least two remain; a single
    // one stays bare.
    EXPECT_EQ(JoinConditions(rtl::StringList({"", "A>1", "B<2"})), "(A>1) .and. (B<2)");
    EXPECT_EQ(JoinConditions(rtl::StringList({"A>1", "  ", "B<2"}), ".or."), "(A>1) .or. (B<2)");
    rtl::Object marker;
    rtl::StringList withObjects;
    withObjects.addObject("A>1", &marker);
    withObjects.add("B<2");
    withObjects.addObject("C=3", &marker);
    // With the last argument true an item needs an attached object to take part, so "B<2" drops
    // out, and a list without objects gives an empty text.
    EXPECT_EQ(JoinConditions(withObjects, ".and.", true), "(A>1) .and. (C=3)");
    rtl::StringList single;
    single.add("A>1");
    EXPECT_EQ(JoinConditions(single, ".and.", true), "");
}

TEST(TextTokens, AppendPartAndJoinParts) {
    EXPECT_EQ(JoinParts("", {"12345", "City", "Street 1"}, " "), "12345 City Street 1");
    // Blank parts bring no separator with them, so none is doubled.
    EXPECT_EQ(JoinParts("", {"12345", "", "  ", "Street 1"}, ", "), "12345, Street 1");
    // Both sides are trimmed and separators at the part's ends removed before one is put between.
    // The part ",," shrinks to "," and then stays, being no longer than the separator, so "a"
    // becomes "a" + "," + "," = "a,,".
    const struct {
        const char* text;
        const char* part;
        const char* separator;
        const char* result;
    } cases[] = {
        {"a", "  ", ",", "a"},        {"a  ", " b ", ",", "a,b"},   {"", "b", ",", "b"},
        {"a", ", ,b, ,", ",", "a,b"},  // separators at the part's ends go with the blanks they uncover
        {"a", ",", ",", "a,,"},        // a part no longer than the separator stays
        {"a", ",,", ",", "a,,"},      {"a", "--x--", "--", "a--x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppendPart(c.text, c.part, c.separator), c.result) << c.part;
}

TEST(TextTokens, MakeStringListAndVarIndexOf) {
    const auto l = MakeStringList({"b", "a", "b"});
    EXPECT_EQ(l->toStringList(), QStringList({"b", "a", "b"}));
    const QVariantList values{QVariant(1), QVariant(QString("1")), QVariant(2.5), QVariant(1)};
    // The text "1" is not equal to the number 1 at index 0, so the search goes on to index 1. Of
    // equal values the first is found.
    EXPECT_EQ(VarIndexOf(values, QVariant(QString("1"))), 1);
    EXPECT_EQ(VarIndexOf(values, QVariant(1)), 0);
    EXPECT_EQ(VarIndexOf(values, QVariant(2.5)), 2);
    EXPECT_EQ(VarIndexOf(values, QVariant(2)), -1);
}
