#include "refdata/tariff/RateCalc.h"

#include "TariffTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class RateCalcTest : public tarifftest::TariffTest {
  protected:
    void SetUp() override {
        TariffTest::SetUp();
        makeBook("PRIZEURO");
    }
    // 10 % with a limit of 5 euro per kilogram, the euro the payment currency.
    static TTaxItemInfo dutyWithLimit(bool upper) {
        TTaxItemInfo item;
        item.Rate = 10;
        item.RateSign = RateSignOf(u"%"_s);
        item.LimitRate = 5;
        item.LimitSign = RateSignOf(u"Е"_s);
        item.LimitIsUpper = upper;
        item.SetFlag(nfLimit, true);
        return item;
    }
    static constexpr TPaymentRates euroRates{100, 100, 70};
};

TEST_F(RateCalcTest, ConvertToPaymentCurrency_ByTheCurrencyOfTheSign) {
    struct Case {
        const char16_t* code;
        TPaymentRates rates;
        double amount, expected;
    } cases[] = {
        {u"978", {70, 100, 80}, 7, 10},
        {u"840", {80, 100, 80}, 3, 3},
        {u"000", {50, 100, 80}, 100, 2},
        {u"156", {50, 100, 80}, 7, 7},
        {u"", {50, 100, 80}, 7, 7},
        {u"978", {0, 100, 80}, 7, 0},  // no rate of the payment currency: nothing, not infinity
        {u"000", {0, 100, 80}, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ConvertToPaymentCurrency(QString::fromUtf16(c.code), c.rates, c.amount), c.expected)
            << QString::fromUtf16(c.code).toStdString() << " " << c.rates[0];
}

TEST_F(RateCalcTest, CalcMainAndLimit_TheBoundReplacesTheMainAmount) {
    struct Case {
        bool upper;
        double limitBasis, mainBasis, multiplier;
        double result;
        int component;
    } cases[] = {
        {false, 3, 100, 1, 15, 1},    // 10 below the lower bound 15
        {false, 1, 100, 1, 10, 0},    // 10 above 5
        {true, 3, 100, 1, 10, 0},     // 10 below the upper bound 15
        {true, 1, 100, 1, 5, 1},      // 10 above 5
        {false, 3, 100, -1, -10, 0},  // a negative multiplier turns the lower bound: -10 is not below -15
        {false, 1, 100, -1, -5, 1},   // ... while -10 is below -5
        {true, 1, 100, -1, -5, 1},    // the upper bound compares the amounts themselves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.upper << " " << c.limitBasis << " " << c.multiplier);
        const TTaxItemInfo item = dutyWithLimit(c.upper);
        TSelected s;
        const double result = CalcMainAndLimit(item, euroRates, s, c.limitBasis, c.mainBasis, c.multiplier);
        EXPECT_DOUBLE_EQ(result, c.result);
        EXPECT_EQ(s.Component, c.component);
        EXPECT_DOUBLE_EQ(s.Amount[0], 10);
        EXPECT_DOUBLE_EQ(s.Amount[1], c.limitBasis * 5);
        EXPECT_DOUBLE_EQ(s.Basis[0], c.mainBasis);
        EXPECT_DOUBLE_EQ(s.Basis[1], c.limitBasis);
        EXPECT_DOUBLE_EQ(s.RateX[0], 10 * c.multiplier);
        EXPECT_DOUBLE_EQ(s.RateX[1], 5 * c.multiplier);
        EXPECT_EQ(s.UnitName[0], u"процент"_s);
        EXPECT_EQ(s.UnitName[1], u"евро за килограмм"_s);
        EXPECT_EQ(s.Sign[1].Code, u"Е"_s);
    }

    TTaxItemInfo free;
    free.RateSign = RateSignOf(u"%"_s);
    TSelected s;
    EXPECT_DOUBLE_EQ(CalcMainAndLimit(free, euroRates, s, 0, 100, 1), 0);
    EXPECT_EQ(s.UnitName[0], u"нет"_s);
    TTaxItemInfo halted = dutyWithLimit(false);
    EXPECT_DOUBLE_EQ(CalcMainAndLimit(halted, euroRates, s, 3, 100, 0), 0);
    EXPECT_EQ(s.UnitName[0], u"нет"_s);  // no rate once multiplied
}

TEST_F(RateCalcTest, CalcMainAndLimit_SpecificRatesPerTheirQuantityInThePaymentCurrency) {
    struct Case {
        const char16_t* sign;
        double basis;
        TPaymentRates rates;
        double expected;
    } cases[] = {
        {u"Л", 50, {70, 100, 80}, 50.0 / 10 * 2 * 80 / 70},  // dollars per 10 pieces
        {u"Д", 4, {100, 100, 80}, 4 * 2 * 0.5},              // quoted "per": half a unit of currency
        {u"М", 150, {2, 100, 80}, 150 * 2 / 2.0},            // roubles
        {u"Н", 3, {100, 100, 80}, 3 * 2 * 1},                // quoted per 0 counts as per 1
        {u"Ж", 3, {100, 100, 80}, 0},                        // a sign the book lacks: no currency quantity
    };
    for (const Case& c : cases) {
        TTaxItemInfo item;
        item.Rate = 2;
        item.RateSign = RateSignOf(QString::fromUtf16(c.sign));
        TSelected s;
        EXPECT_DOUBLE_EQ(CalcMainAndLimit(item, c.rates, s, 0, c.basis, 1), c.expected)
            << QString::fromUtf16(c.sign).toStdString();
    }
}

TEST_F(RateCalcTest, CalcItem_TheMainAmountWithThePlusLeftInTheBreakdown) {
    TTaxItemInfo item = dutyWithLimit(false);
    item.PlusRate = 0.5;
    item.PlusSign = RateSignOf(u"Е"_s);
    item.SetFlag(nfPlus, true);
    TSelected s;
    EXPECT_DOUBLE_EQ(CalcItem(item, euroRates, s, 4, 100, 2), 40);  // the limit 20 times 2
    EXPECT_DOUBLE_EQ(s.Amount[2], 4);                               // the plus goes by the limit basis
    EXPECT_DOUBLE_EQ(s.Basis[2], 4);
    EXPECT_DOUBLE_EQ(s.RateX[2], 1);
    EXPECT_EQ(s.UnitName[2], u"евро за килограмм"_s);
    EXPECT_DOUBLE_EQ(CalcPlus(item, euroRates, s, 10, 1), 5);

    // A rate on value bounds and adds by percent too.
    TTaxItemInfo percent;
    percent.Rate = 10;
    percent.LimitRate = 5;
    percent.LimitIsUpper = true;
    percent.PlusRate = 1;
    percent.Flags = nfBase | nfLimit | nfPlus;
    EXPECT_DOUBLE_EQ(CalcItem(percent, euroRates, s, 100, 100, 1), 5);
    EXPECT_EQ(s.Component, 1);
    EXPECT_DOUBLE_EQ(s.Amount[2], 1);

    TTaxItemInfo plain;
    plain.Rate = 10;
    s = TSelected{};
    s.Amount[2] = 7;
    EXPECT_DOUBLE_EQ(CalcPlus(plain, euroRates, s, 10, 1), 0);
    EXPECT_DOUBLE_EQ(s.Amount[2], 0);
}

TEST_F(RateCalcTest, FillSelected_EveryFlaggedComponentWithItsSignReadAfresh) {
    settings().SetGr47->StavType->Value = u"3"_s;  // short names in the book now
    TTaxItemInfo item;
    item.Rate = 2;
    item.RateSign = RateSignOf(u"Е"_s);
    item.RateSign.Name = u"как было"_s;
    item.LimitRate = 0;
    item.LimitSign = RateSignOf(u"Л"_s);
    item.PlusRate = 10;
    item.PlusSign = RateSignOf(u"%"_s);
    item.Flags = nfBase | nfLimit | nfPlus;
    TSelected s;
    s.Basis = {3, 8, 200};
    FillSelected(item, euroRates, s, 2);
    EXPECT_EQ(s.UnitName[0], u"как было"_s);  // the item's own name
    EXPECT_EQ(s.Sign[0].Name, u"е/кг"_s);     // the sign as the book gives it now
    EXPECT_DOUBLE_EQ(s.RateX[0], 4);
    EXPECT_DOUBLE_EQ(s.Amount[0], 2 * 3 * 2);
    EXPECT_EQ(s.UnitName[1], u"нет"_s);  // limit rate 0
    EXPECT_DOUBLE_EQ(s.Amount[1], 0);
    EXPECT_DOUBLE_EQ(s.Amount[2], 2 * 200 * 10 / 100.0);
    EXPECT_DOUBLE_EQ(s.Basis[2], 200);  // the bases stay the caller's

    // Without Base the main component is left alone, Variant works it out again.
    item.Flags = nfVariant;
    TSelected v;
    v.Basis = {5, 0, 0};
    FillSelected(item, euroRates, v, 1);
    EXPECT_DOUBLE_EQ(v.Amount[0], 10);
    EXPECT_TRUE(v.UnitName[2].isEmpty());
    item.Flags = 0;
    TSelected none;
    none.Basis = {5, 0, 0};
    FillSelected(item, euroRates, none, 1);
    EXPECT_DOUBLE_EQ(none.Amount[0], 0);
    EXPECT_TRUE(none.UnitName[0].isEmpty());
}

}  // namespace
