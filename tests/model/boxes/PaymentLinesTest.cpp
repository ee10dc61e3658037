#include "model/boxes/PaymentLines.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(PaymentLinesTest, ChooseRatePair_ByModeWithTheAppliedSumRounded) {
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
