/*
 * Checks how a declaration's details are read from one line of name=value pairs separated by
 * <next>, and how short texts are padded on the left.
 */
#include "exchange/remotecheck/DeclInfo.h"
#include "exchange/remotecheck/RemoteCheckError.h"

#include "TestText.h"

#include <gtest/gtest.h>

TEST(DeclInfo, ReadsItsFieldsFromTheNamedValueText) {
    // Blanks around names and values are dropped, a pair without a name is passed over, only the
    // first "=" splits, and the first of two archNum values wins: 42, not 7.
    const TDeclInfo full(
        QStringLiteral(" date = 05.03.2024 <next>archNum=42<next>=x<next>customs=10005000<next>"
                       "otherInfo=a=b<next>idRec=17<next>archNum=7"));
    EXPECT_EQ(full.Date(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(full.ArchNum(), 42);
    EXPECT_EQ(full.Customs(), QStringLiteral("10005000"));
    EXPECT_EQ(full.OtherInfo(), QStringLiteral("a=b"));
    EXPECT_EQ(full.IdRec(), 17);
    // A number that is malformed or absent reads as -1. "Date" does not match "date", because case
    // counts.
    const TDeclInfo poor(QStringLiteral("archNum=4x<next>Date=01.01.2024"));
    EXPECT_EQ(poor.ArchNum(), -1);
    EXPECT_EQ(poor.IdRec(), -1);
    EXPECT_EQ(poor.Date(), QString());
}

TEST(DeclInfo, NamedValueNamesWhatItLacks) {
    try {
        // Neither an empty name nor the shorter "dat" may pass for "date".
        NamedValue(QStringLiteral("date"), QStringLiteral("=05.03.2024<next>dat=1"));
        ADD_FAILURE() << "found";
    } catch (const ERemoteCheck& e) {
        EXPECT_EQ(show(e.message()), "параметр с указанным именем (date) не найден в указанной строке");
    }
}

TEST(DeclInfo, LeftFill) {
    // The minus sign is padded like any other character, and a longer text is not cut.
    EXPECT_EQ(LeftFill(QStringLiteral("-1"), 6, u'0'), QStringLiteral("0000-1"));
    EXPECT_EQ(LeftFill(QStringLiteral("1234567"), 6, u'0'), QStringLiteral("1234567"));
    EXPECT_EQ(LeftFill(QString(), 3, u' '), QStringLiteral("   "));
}
