/*
 * Checks how a payment line chooses between a main and an alternative rate, and how it fills the
 * values that depend on others. ChooseRatePair is tested on plain numbers; ApplyRatePair is then
 * tested on a line, where the same kind of choice has to reach the sums, signs and currencies. The
 * other tests set one value and watch its dependants: a kind brings its budget code and feature, a
 * sign code its name, currency and unit, and a zero rate clears lines. These lookups read the
 * books that the fixture builds before each test.
 */
#include "model/boxes/PaymentLines.h"

#include "PaymentBookSupport.h"
#include "core/settings/SetGroupsDecl.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/Units.h"
#include "model/documents/Valute.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(PaymentLinesTest, ChooseRatePair_ByModeWithTheAppliedSumRounded) {
    // The two sides differ in each field, so a value taken from the wrong side shows up in the
    // checks.
    auto pair = [](double summa, double altSumma) {
        TRatePair p;
        p.Base = 1000;
        p.AltBase = 50;
        p.Rate = 10;
        p.AltRate = 2;
        p.Sign = {u"%"_s, u"%"_s, QString()};
        p.AltSign = {u"Е"_s, u"евро/кг"_s, u"978"_s};
        p.Summa = summa;
        p.AltSumma = altSumma;
        return p;
    };
    // Mode 0 applies the larger sum and gives "<"; modes 1 and 7 apply the smaller and give ">".
    // Result "1" means that the main side was applied, "0" the alternative. With 100 against
    // 12.345 in mode 1 the alternative wins: the applied sum is 12.35 and the other stays 100.
    struct Case {
        uint8_t mode;
        double summa, altSumma;
        const char* cmpSign;
        const char* cmpResult;
        double applied, other;
    } cases[] = {
        {0, 100.005, 99.0, "<", "1", 100.01, 99.0},     // larger applies: main
        {0, 100.0, 123.4567, "<", "0", 123.46, 100.0},  // larger applies: alternative
        {0, 100.0, 100.0, "<", "1", 100.0, 100.0},      // equal sums keep the main rate
        {1, 100.0, 100.0, ">", "1", 100.0, 100.0},
        {1, 100.0, 12.345, ">", "0", 12.35, 100.0},  // smaller applies: alternative
        {7, 12.344, 100.0, ">", "1", 12.34, 100.0},
        {1, 100.0, 12.3456789, ">", "0", 12.35, 100.0},
    };
    for (const Case& c : cases) {
        const TRatePairChoice r = ChooseRatePair(pair(c.summa, c.altSumma), c.mode);
        // The result mark decides which side's values are expected below: with "0" the applied
        // base is 50 and the other side holds the main rate, 10.
        const bool alt = QString::fromLatin1(c.cmpResult) == u"0"_s;
        EXPECT_EQ(r.CmpSign, QString::fromLatin1(c.cmpSign));
        EXPECT_EQ(r.CmpResult, QString::fromLatin1(c.cmpResult));
        EXPECT_DOUBLE_EQ(r.Applied.Summa, c.applied);
        EXPECT_DOUBLE_EQ(r.Other.Summa, c.other);  // never rounded
        EXPECT_EQ(r.Applied.Sign.Code, alt ? u"Е"_s : u"%"_s);
        EXPECT_DOUBLE_EQ(r.Applied.Base, alt ? 50 : 1000);
        EXPECT_DOUBLE_EQ(r.Other.Rate, alt ? 10 : 2);
        EXPECT_EQ(r.Other.Sign.Currency, alt ? QString() : u"978"_s);
    }
}

}  // namespace

namespace {

using namespace Qt::Literals::StringLiterals;

QStringList kind2Names() {
    return {u"FV47A3"_s,  u"FV47B3"_s, u"FV47C3"_s,  u"FV47C03"_s,  u"FV47CPLUS3"_s, u"FPRZNPLUS3"_s,
            u"FV47D3"_s,  u"FV47E3"_s, u"FV47D03"_s, u"FVV47D03"_s, u"FPRZN_47B3"_s, u"FV47B3A"_s,
            u"FV47C3A"_s, u"FV47G3"_s, u"FV47H3"_s,  u"FV47I3"_s,   u"FV47KB3"_s};
}

class PaymentLineTest : public paytest::PaymentBookTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, because the books go into the test folder and rely on its
        // reset state. Making the currency books also sets the rate date to 1 March 2020, later
        // than the rates of 1 January.
        PaymentBookTest::SetUp();
        makeAllBooks();
    }
};

TEST_F(PaymentLineTest, ApplyRatePair_AppliedSideTakesTheSignRulesAndTheItemCurrency) {
    // Of the five field names only the second, the code's, is given; the item's currency is needed
    // here for its code alone.
    TValute itemCurrency(u"cur"_s, nullptr, {QString(), u"C"_s, QString(), QString(), QString()}, 1);
    itemCurrency.Code()->SetText(u"840"_s);
    TRatePair pair;
    pair.Base = 1000;
    pair.Rate = 10;
    pair.Sign = {u"%"_s, u"%"_s, QString()};
    pair.Summa = 100.005;
    pair.AltBase = 50;
    pair.AltRate = 2;
    pair.AltSign = {u"Е"_s, u"евро/кг"_s, u"978"_s};
    pair.AltSumma = 99.123456;

    // The sums are 100.005 and 99.123456. Mode 0 takes the larger, so the main side is applied as
    // 100.01; mode 1 takes the smaller, so the alternative is applied as 99.12. The side not
    // applied keeps all its digits, and between the two rows the sides change places.
    struct Case {
        uint8_t mode;
        QString cmpSign, cmpResult, code, name, signCurrency, baseCurrency, summa;
        QString altCode, altName, altSignCurrency, altSumma;
        double base, altBase;
    } cases[] = {
        {0, u"<"_s, u"1"_s, u"%"_s, u"%"_s, QString(), u"840"_s, u"100.01"_s, u"Е"_s, u"евро/кг"_s, u"978"_s,
         u"99.123456"_s, 1000, 50},
        {1, u">"_s, u"0"_s, u"Е"_s, u"евро/кг"_s, u"978"_s, QString(), u"99.12"_s, u"%"_s, u"%"_s, QString(),
         u"100.005"_s, 50, 1000},
    };
    for (const Case& c : cases) {
        TLinePenalty line(u"tzGR47[gb_Tax]"_s, nullptr, 0, false, kind2Names());
        // Both currencies start out wrong, so the call has to replace or erase them. A percent
        // sign carries no currency and its base is in the item's: 978 becomes 840 and the sign's
        // 840 goes. A sign per kilogram is the other way round: it takes 978 and the base currency
        // is erased.
        line.Base()->BaseValute()->Code()->SetText(u"978"_s);
        line.StavPriznak()->Valute()->Code()->SetText(u"840"_s);
        line.ApplyRatePair(pair, c.mode, &itemCurrency);
        EXPECT_EQ(line.CmpSign()->GetText(), c.cmpSign);
        EXPECT_EQ(line.CmpResult()->GetText(), c.cmpResult);
        EXPECT_DOUBLE_EQ(line.Base()->GetAsFloat(), c.base);
        EXPECT_EQ(line.StavPriznak()->Code()->GetText(), c.code);
        EXPECT_EQ(line.StavPriznak()->NameValue()->GetText(), c.name);
        // Trimmed, so that a code made of blanks counts as no currency just as an empty one does.
        EXPECT_EQ(line.StavPriznak()->Valute()->Code()->GetText().trimmed(), c.signCurrency);
        EXPECT_EQ(line.Base()->BaseValute()->Code()->GetText().trimmed(), c.baseCurrency);
        EXPECT_EQ(line.Summa()->GetText(), c.summa);
        EXPECT_DOUBLE_EQ(line.AltBase()->GetAsFloat(), c.altBase);
        EXPECT_EQ(line.AltStavPriznak()->Code()->GetText(), c.altCode);
        EXPECT_EQ(line.AltStavPriznak()->NameValue()->GetText(), c.altName);
        EXPECT_EQ(line.AltStavPriznak()->Valute()->Code()->GetText().trimmed(), c.altSignCurrency);
        EXPECT_EQ(line.AltBase()->BaseValute()->Code()->GetText(), u"840"_s);  // whatever the sign
        EXPECT_EQ(line.AltSumma()->GetText(), c.altSumma);
        EXPECT_EQ(line.Valute()->Code()->GetText(), u"840"_s);
    }
}

TEST_F(PaymentLineTest, KindChange_FillsBudgetCodeAndFeatureExceptWhileTheDocumentLoads) {
    treetest::TestDocument doc;
    auto* line = new TLinePenalty(u"p"_s, &doc, 0, true, kind2Names());
    EXPECT_EQ(line->Valute()->Code()->GetText(), u"000"_s);
    line->Vid()->SetText(u"20"_s);
    // The budget book lists kinds between bars; 20 stands in |20|27|, the row of 1020000.
    EXPECT_EQ(line->KodDoh()->GetText(), u"1020000"_s);
    EXPECT_EQ(line->Pr_Plat()->GetText(), u"П"_s);
    // A code filled in from the book does not raise the value's modified mark.
    EXPECT_FALSE(line->KodDoh()->Modified());

    line->Vid()->SetText(u"99"_s);  // in neither book: both kept
    EXPECT_EQ(line->KodDoh()->GetText(), u"1020000"_s);
    EXPECT_EQ(line->Pr_Plat()->GetText(), u"П"_s);

    // While the document loads, a new kind must leave the budget code alone, or it would replace
    // what the record itself holds.
    doc.State = dsLoading;
    line->Vid()->SetText(u"40"_s);
    EXPECT_EQ(line->KodDoh()->GetText(), u"1020000"_s);
    doc.State = dsIdle;
    // The kind already holds 40 from the loading step, and setting the same text again would be no
    // change. Going through 4 makes the second 40 a change that starts the lookup.
    line->Vid()->SetText(u"4"_s);
    line->Vid()->SetText(u"40"_s);
    EXPECT_EQ(line->KodDoh()->GetText(), u"1040000"_s);
    EXPECT_EQ(line->Pr_Plat()->GetText(), u"Н"_s);
}

TEST_F(PaymentLineTest, RateSignLookup_ByStavTypeFillsQuantityCurrencyAndUnit) {
    // The setting decides which wording of the book becomes the sign's name: type 3 gives the
    // short form, type 5 the one written out. It is read at each lookup, so the change further
    // down needs no new box.
    settings().SetGr47->StavType->Value = u"3"_s;
    TSPriznak sign(u"s"_s, nullptr, {u"FPRZN_47B3"_s, u"FV47C3A"_s});
    // The box gets only two names; the fields of the currency and unit codes are made from the
    // second with KV and KE added.
    EXPECT_EQ(sign.Valute()->Code()->StoredFieldName(), u"FV47C3AKV"_s);
    EXPECT_EQ(sign.EdIzm()->Code()->StoredFieldName(), u"FV47C3AKE"_s);
    sign.Code()->SetText(u"Д"_s);
    EXPECT_EQ(sign.NameValue()->GetText(), u"2е/кг"_s);
    EXPECT_EQ(sign.AmountVal()->GetAsInteger(), 2);
    EXPECT_EQ(sign.Valute()->Code()->GetText(), u"978"_s);
    EXPECT_EQ(sign.Valute()->NameValue()->GetText(), u"ЕВРО"_s);  // the currency box looked itself up
    EXPECT_EQ(sign.EdIzm()->Code()->GetText(), u"166"_s);
    EXPECT_EQ(sign.EdIzm()->Amount()->GetAsInteger(), 1);

    settings().SetGr47->StavType->Value = u"5"_s;
    sign.Code()->SetText(u"Е"_s);
    EXPECT_EQ(sign.NameValue()->GetText(), u"евро за килограмм"_s);

    sign.Code()->SetText(u"Z"_s);  // unknown: the rest stays
    EXPECT_FALSE(sign.Lookup());
    EXPECT_EQ(sign.NameValue()->GetText(), u"евро за килограмм"_s);
    // An erased code clears the name, whereas the unknown code above left it standing.
    sign.Code()->SetText(QString());
    EXPECT_TRUE(sign.NameValue()->GetText().isEmpty());
}

TEST_F(PaymentLineTest, Highlight_EveryValueButTheComparisonAndTheBaseCurrencies) {
    TLinePenalty line(u"p"_s, nullptr, 0, false, kind2Names());
    // One call on the line reaches down into nested boxes, such as the unit code inside the
    // alternative sign. The comparison pair and the base's currency stay at 0.
    line.SetHighlight(2);
    EXPECT_EQ(line.Highlight(), 2);
    EXPECT_EQ(line.Summa()->Highlight(), 2);
    EXPECT_EQ(line.Base()->Highlight(), 2);
    EXPECT_EQ(line.AltStavPriznak()->EdIzm()->Code()->Highlight(), 2);
    EXPECT_EQ(line.Valute()->Code()->Highlight(), 2);
    EXPECT_EQ(line.CmpSign()->Highlight(), 0);
    EXPECT_EQ(line.CmpResult()->Highlight(), 0);
    EXPECT_EQ(line.Base()->BaseValute()->Code()->Highlight(), 0);
}

TEST_F(PaymentLineTest, Penalty_SecondLineNamesAndClearingUnratedLines) {
    // The main line survives if its own rate is not zero, the second line only if both rates are
    // not zero. With 3 and 0 the main sum of 7 stays, while the second line's 8 is cleared and its
    // sum locked against editing.
    struct Case {
        double rate, addRate;
        bool mainKept, addKept, addEditable;
    } cases[] = {
        {0, 5, false, false, false},  // a zero main rate clears both, Add's rate too
        {0, 0, false, false, false},
        {3, 0, true, false, false},
        {3, 5, true, true, true},
    };
    for (const Case& c : cases) {
        TPenalty p(u"tzGR47[gb_Tax]"_s, nullptr, 0, false, kind2Names());
        EXPECT_EQ(p.Add()->Vid()->StoredFieldName(), u"FV47A3P"_s);
        EXPECT_EQ(p.Add()->Pr_Plat()->StoredFieldName(), u"FV47A3P0"_s);
        EXPECT_EQ(p.Add()->StavPriznak()->Code()->StoredFieldName(), u"FPRZN47B3P"_s);
        p.Stavka()->SetAsFloat(c.rate);
        // The 7 and 8 are only markers: a sum that still reads the same after the call was not
        // cleared.
        p.Summa()->SetText(u"7"_s);
        p.Add()->Stavka()->SetAsFloat(c.addRate);
        p.Add()->Summa()->SetText(u"8"_s);
        p.ClearUnratedLines();
        EXPECT_EQ(p.Summa()->GetText() == u"7"_s, c.mainKept) << c.rate << " " << c.addRate;
        EXPECT_EQ(p.Add()->Summa()->GetText() == u"8"_s, c.addKept) << c.rate << " " << c.addRate;
        EXPECT_EQ(p.Add()->Summa()->GetEditable(), c.addEditable) << c.rate << " " << c.addRate;
        EXPECT_TRUE(p.Add()->CmpSign()->GetEditable());  // never touched
    }
}

}  // namespace
