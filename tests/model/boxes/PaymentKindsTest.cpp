#include "model/boxes/PaymentKinds.h"

#include "PaymentBookSupport.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsDocs.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class PaymentKindsTest : public paytest::PaymentBookTest {};

TEST_F(PaymentKindsTest, KindGroup_ByRowOfTheBookInForceOrNone) {
    makeBook("KOD_PLAT");
    struct Case {
        int code, group;
    } cases[] = {{10, 0},  {11, 1},  {20, 2},  {30, 3},
                 {32, 7},  {40, 8},  {27, 13},  // only in the 2005 edition
                 {55, 13},                      // row 14 lies outside the groups
                 {99, 13}, {-1, 13}, {256, 13}};
    for (const Case& c : cases)
        EXPECT_EQ(PaymentKindGroup(c.code), c.group) << c.code;

    // The groups are kept for the run; a reset reads the book again under the switches now in force.
    TariffEdition2005 = true;
    EXPECT_EQ(PaymentKindGroup(27), 13);
    ResetPaymentKindGroups();
    EXPECT_EQ(PaymentKindGroup(27), 2);
    EXPECT_EQ(PaymentKindGroup(32), 13);
}

TEST_F(PaymentKindsTest, MissingBook_NoGroupNoFeatureAndTheErrorName) {
    EXPECT_EQ(PaymentKindGroup(10), 13);
    EXPECT_FALSE(PaymentFeatureOf(u"10"_s).has_value());
    EXPECT_EQ(PaymentKindNameOf(u"10"_s), u"Error"_s);
    // A book that appears later is read then.
    makeBook("KOD_PLAT");
    EXPECT_EQ(PaymentKindGroup(10), 0);
}

TEST_F(PaymentKindsTest, FeatureAndName_ExactCodeOfTheEditionInForce) {
    makeBook("KOD_PLAT");
    EXPECT_EQ(PaymentFeatureOf(u"40"_s).value_or(u"-"_s), u"Н"_s);
    EXPECT_EQ(PaymentKindNameOf(u"20"_s), u"Пошлина ввозная"_s);
    EXPECT_EQ(PaymentKindNameOf(u"2"_s), u"???"_s);  // the seek is soft: "2" must not find "20"
    EXPECT_FALSE(PaymentFeatureOf(u"27"_s).has_value());
    TariffEdition2005 = true;
    EXPECT_EQ(PaymentFeatureOf(u"27"_s).value_or(u"-"_s), u"П"_s);
}

TEST_F(PaymentKindsTest, ReadRateSign_NamesByStavTypeAndPerRatesInverted) {
    makeBook("PRIZEURO");
    TSouz table;
    table.setExclusive(false);
    table.SetNormalName(dir.qfile("PRIZEURO.DBF"));
    table.setTableType(vcl::TableType::Cdx);
    QString message;
    ASSERT_EQ(table.TryOpen(message), 1) << message.toStdString();
    table.setIndexName(u"KOD"_s);

    settings().SetGr47->StavType->Value = u"2"_s;
    settings().Documents->UpperCase->Value = true;
    TRateSign sign;
    ASSERT_TRUE(ReadRateSign(table, QString(), sign));  // blank is "%"
    EXPECT_EQ(sign.Code, u"%"_s);
    EXPECT_EQ(sign.Name, u"процент"_s);
    EXPECT_EQ(sign.NameOsn, u"СТОИМОСТЬ"_s);
    EXPECT_FALSE(sign.Brutto);

    struct Case {
        QString stavType, code, name;
        double kolVal, kolEd;
        bool brutto;
    } cases[] = {
        {u"1"_s, u"Е"_s, u"евро/кг"_s, 1, 1, true},
        {u"3"_s, u"Е"_s, u"евро/кг"_s, 1, 1, true},
        {u"7"_s, u"Ш"_s, u"евро за тысячу штук"_s, 1, 0.001, false},  // quantity 1: the unit's inverted
        {u"3"_s, u"Д"_s, u"2е/кг"_s, 0.5, 1, false},                  // the currency's inverted
    };
    for (const Case& c : cases) {
        settings().SetGr47->StavType->Value = c.stavType;
        TRateSign s;
        ASSERT_TRUE(ReadRateSign(table, c.code, s)) << c.code.toStdString();
        EXPECT_EQ(s.Name, c.name);
        EXPECT_DOUBLE_EQ(s.KolVal, c.kolVal) << c.code.toStdString();
        EXPECT_DOUBLE_EQ(s.KolEd, c.kolEd) << c.code.toStdString();
        EXPECT_EQ(s.Val, c.code == u"%"_s ? QString() : u"978"_s);
        EXPECT_EQ(s.Brutto, c.brutto);
    }

    TRateSign kept;
    kept.Name = u"kept"_s;
    EXPECT_FALSE(ReadRateSign(table, u"Z"_s, kept));
    EXPECT_EQ(kept.Name, u"kept"_s);
}

}  // namespace
