/*
 * Checks that names compare equal regardless of case, Latin or Cyrillic, while different letters
 * and trailing blanks still count, and that StrName yields the cleaned upper-case form.
 */
#include "framework/values/CompareNames.h"

#include <gtest/gtest.h>

TEST(CompareNames, UpperCaseByTheAnsiRulesComparedExactly) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Global", "GLOBAL", true}, {"ёлка", "ЁЛКА", true}, {"Сумма", "сУММА", true}, {"ґ", "Ґ", true},
        {"е", "ё", false},          {"X", "X ", false},     {"", "", true},           {"a1", "A2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareNames(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same) << c.a << " " << c.b;
}

TEST(CompareNames, DeclaredNamesLoseControlCharactersAndBlanks) {
    // The tab, the blanks and the line end all go, inside the name too.
    EXPECT_EQ(StrName(QString::fromUtf8(" a\tb c\r\n")), "ABC");
    EXPECT_EQ(StrName(QString::fromUtf8("Сумма_1")), QString::fromUtf8("СУММА_1"));
    EXPECT_EQ(StrName(QString()), "");
}
