/*
 * Checks two families of case change and comparison. The plain functions touch Latin letters only,
 * while the ansi ones also know the Cyrillic letters of code page 1251 and sort in dictionary
 * order. Comparisons answer by sign, so the tests look at less, equal or greater and not at a
 * number.
 */
#include "platform/rtl/TextCompare.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(TextCompare, PlainCaseKnowsLatinOnlyAnsiCaseKnowsCodePage1251) {
    EXPECT_EQ(upperCase("abc Где ё"), "ABC Где ё");
    EXPECT_EQ(lowerCase("ABC ГДЕ"), "abc ГДЕ");
    // A change after an unchanged start, and none at all.
    EXPECT_EQ(upperCase("FV31desc"), "FV31DESC");
    const QString upper = QStringLiteral("FV31DESC");
    EXPECT_EQ(upperCase(upper), upper);
    EXPECT_EQ(upperCase(QString()), QString());
    EXPECT_EQ(ansiUpperCase("abc где ёж ґ ї і ў ђ џ"), "ABC ГДЕ ЁЖ Ґ Ї І Ў Ђ Џ");
    EXPECT_EQ(ansiLowerCase("ABC ГДЕ ЁЖ Ґ Ї І Ў"), "abc где ёж ґ ї і ў");
    // Letters outside the code page keep their case.
    EXPECT_EQ(ansiUpperCase("µé"), "µé");
}

TEST(TextCompare, CompareText_IgnoresTheCaseOfLatinLettersOnly) {
    EXPECT_EQ(compareText("abc", "ABC"), 0);
    EXPECT_TRUE(sameText("Key", "KEY"));
    EXPECT_FALSE(sameText("ключ", "КЛЮЧ"));
    EXPECT_LT(compareText("ab", "abc"), 0);
    EXPECT_GT(compareStr("b", "a"), 0);
}

// Every neighbouring pair is compared both ways, so an order that is not symmetric shows up. "ё"
// ranks with "е" until the rest is equal: "ёж" comes before "ежи", yet "елка" and "ёлка" are not
// the same text.
TEST(TextCompare, AnsiCompare_DictionaryOrder) {
    // Each text sorts before the next, without regard to case.
    const char* order[] = {"",  " ", "-", "_", "1", "10", "9",   "a", "B",
                           "z", "а", "Б", "е", "Ё", "ёж", "ежи", "ж", "я"};
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        EXPECT_LT(ansiCompareText(order[i], order[i + 1]), 0) << order[i] << " < " << order[i + 1];
        EXPECT_GT(ansiCompareText(order[i + 1], order[i]), 0) << order[i + 1] << " > " << order[i];
    }
    EXPECT_EQ(ansiCompareText("Москва", "МОСКВА"), 0);
    EXPECT_TRUE(ansiSameText("ёлка", "ЁЛКА"));
    EXPECT_FALSE(ansiSameText("елка", "ёлка"));
}

TEST(TextCompare, AnsiCompareStr_LowerCaseBeforeUpperWhenOnlyCaseDiffers) {
    EXPECT_LT(ansiCompareStr("a", "A"), 0);
    EXPECT_LT(ansiCompareStr("A", "b"), 0);
    EXPECT_LT(ansiCompareStr("ab", "aB"), 0);
    // The letters are equal here, so the first place where the case differs decides: "a" against
    // "A".
    EXPECT_LT(ansiCompareStr("aB", "Ab"), 0);
    EXPECT_LT(ansiCompareStr("я", "Я"), 0);
    EXPECT_EQ(ansiCompareStr("Дом", "Дом"), 0);
}
