/*
 * Checks name normalising, caseless comparison and the OEM round trip of qOrStr on Cyrillic text.
 */
#include "framework/values100a/UqOrStr.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(qOrStr, NamesByTheFrameworkRule) {
    EXPECT_EQ(qOrStrName(u" a \tb  c\t"_s), u"ABC"_s);
    EXPECT_TRUE(qOrCompareNames(u"Поле"_s, u"ПОЛЕ"_s));
    EXPECT_FALSE(qOrCompareNames(u"Поле"_s, u"Поля"_s));
    EXPECT_EQ(qOrUpStr(u"ёлка"_s), u"ЁЛКА"_s);
}

TEST(qOrStr, OemAndBackGivesTheTextAlsoAboveItsOldBuffer) {
    for (const QString& text : {u"Привет, мир"_s, QString(300, u'ж') + u"конец"_s}) {
        const QString oem = qOrGetOEM(text);
        // Without this, a conversion that did nothing would pass the round trip too.
        EXPECT_NE(oem, text);
        EXPECT_EQ(oem.size(), text.size());
        EXPECT_EQ(qOrGetANSI(oem), text);
    }
}
