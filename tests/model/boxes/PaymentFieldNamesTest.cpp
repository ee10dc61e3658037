/*
 * Checks how the field names of a payment line come out of a list of seventeen names.
 * PaymentLineFields takes some names as they stand and builds others by adding an ending or by
 * changing the leading F to A. For the second line AddLineFieldNames first rewrites the list, and
 * the same function then works on the result. RateSignFields goes one step further, from the two
 * names of a rate sign to those of its currency and unit codes.
 */
#include "model/boxes/PaymentFieldNames.h"

#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The names the goods item gives its payment of kind 2.
QStringList kind2Names() {
    // Position gives a name its use, so the order must not change: [0] is the kind, [1] the base,
    // [2] the rate, [6] the sum and [16] the budget code.
    return {u"FV47A3"_s,  u"FV47B3"_s, u"FV47C3"_s,  u"FV47C03"_s,  u"FV47CPLUS3"_s, u"FPRZNPLUS3"_s,
            u"FV47D3"_s,  u"FV47E3"_s, u"FV47D03"_s, u"FVV47D03"_s, u"FPRZN_47B3"_s, u"FV47B3A"_s,
            u"FV47C3A"_s, u"FV47G3"_s, u"FV47H3"_s,  u"FV47I3"_s,   u"FV47KB3"_s};
}

TEST(PaymentFieldNamesTest, DerivedNames_AlternativeAndSecondLine) {
    // The second-line name drops underscores and trailing blanks before it takes the P, so
    // FPRZN_47B3 gives FPRZN47B3P. Empty and blank names come back unchanged, without a lone P.
    struct Case {
        QString name, alt, add;
    } cases[] = {
        {u"FV47B3"_s, u"AV47B3"_s, u"FV47B3P"_s},
        {u"FPRZN_47B3"_s, u"APRZN_47B3"_s, u"FPRZN47B3P"_s},
        {u"GV47 "_s, u"GV47 "_s, u"GV47P"_s},  // not starting with F: both sides bind the same field
        {u"FV47A_"_s, u"AV47A_"_s, u"FV47AP"_s},
        {QString(), QString(), QString()},
        {u"  "_s, u"  "_s, u"  "_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AltFieldName(c.name), c.alt) << c.name.toStdString();
        EXPECT_EQ(AddLineFieldName(c.name), c.add) << c.name.toStdString();
    }
}

TEST(PaymentFieldNamesTest, LineFields_OfTheKind2PaymentAndItsSecondLine) {
    const TPaymentLineFields f = PaymentLineFields(kind2Names(), 0);
    EXPECT_EQ(f.Vid, u"FV47A3"_s);
    EXPECT_EQ(f.PrPlat, u"FV47A30"_s);
    EXPECT_EQ(f.KodDoh, u"FV47KB3"_s);
    EXPECT_EQ(f.Base, (QStringList{u"FV47B3"_s, u"FV47B3A"_s, u"FV47B3K"_s}));
    EXPECT_EQ(f.AltBase, (QStringList{u"AV47B3"_s, u"AV47B3A"_s, u"AV47B3K"_s}));
    EXPECT_EQ(f.Stavka, u"FV47C3"_s);
    EXPECT_EQ(f.AltStavka, u"AV47C3"_s);
    EXPECT_EQ(f.StavPriznak, (QStringList{u"FPRZN_47B3"_s, u"FV47C3A"_s}));
    EXPECT_EQ(f.AltStavPriznak, (QStringList{u"APRZN_47B3"_s, u"AV47C3A"_s}));
    EXPECT_EQ(f.Summa, u"FV47D3"_s);
    EXPECT_EQ(f.AltSumma, u"AV47D3"_s);
    EXPECT_EQ(f.CmpSign, u"FV47A31"_s);
    EXPECT_EQ(f.CmpResult, u"FV47A32"_s);
    EXPECT_EQ(f.VesKoef, u"FV47A3VC"_s);
    EXPECT_EQ(f.AltVesKoef, u"AV47A3VC"_s);
    EXPECT_EQ(f.Way, u"FV47E3"_s);
    // The currency box takes its code field from [9] and its next field from [8], so the two stand
    // in the reverse of their list order. The empty slots are not stored.
    EXPECT_EQ(f.Valute, (QStringList{QString(), u"FVV47D03"_s, u"FV47D03"_s, QString(), QString()}));
    EXPECT_EQ(f.OldSumma, u"FV47G3"_s);
    EXPECT_EQ(f.Modify, u"FV47H3"_s);
    EXPECT_EQ(f.PaymentOrd, u"FV47I3"_s);

    // The value correction form names the sign by [3].
    EXPECT_EQ(PaymentLineFields(kind2Names(), 14).StavPriznak, (QStringList{u"FPRZN_47B3"_s, u"FV47C03"_s}));

    // The P goes in before the other endings: FV47A3 becomes FV47A3P and only then FV47A3P0.
    const TPaymentLineFields add = PaymentLineFields(AddLineFieldNames(kind2Names()), 0);
    EXPECT_EQ(add.Vid, u"FV47A3P"_s);
    EXPECT_EQ(add.PrPlat, u"FV47A3P0"_s);
    EXPECT_EQ(add.Base[0], u"FV47B3P"_s);
    EXPECT_EQ(add.StavPriznak[0], u"FPRZN47B3P"_s);
    EXPECT_EQ(add.AltBase[0], u"AV47B3P"_s);
}

TEST(PaymentFieldNamesTest, RowAndSignFields) {
    const QStringList row = Gr47RowFieldNames();
    ASSERT_EQ(row.size(), 17);
    const TPaymentLineFields f = PaymentLineFields(row, 0);
    EXPECT_EQ(f.Vid, u"FV47A_"_s);
    EXPECT_EQ(f.KodDoh, u"FV47KB_"_s);
    EXPECT_EQ(f.StavPriznak, (QStringList{u"FPRZN_47B_"_s, u"FV47C_A"_s}));
    EXPECT_EQ(f.AltStavPriznak, (QStringList{u"APRZN_47B_"_s, u"AV47C_A"_s}));

    const TRateSignFields s = RateSignFields(f.StavPriznak);
    EXPECT_EQ(s.Code, u"FPRZN_47B_"_s);
    EXPECT_EQ(s.Name, u"FV47C_A"_s);
    EXPECT_EQ(s.ValuteCode, u"FV47C_AKV"_s);
    EXPECT_EQ(s.EdIzmCode, u"FV47C_AKE"_s);
}

}  // namespace
