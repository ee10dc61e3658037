/*
 * Turns rate parts into amounts without keeping any state. The pair calculation runs the main and
 * the limiting part through the same steps and leaves the choice between them to the caller.
 */
#include "model/declaration/RateArithmetic.h"

#include "model/boxes/RangesStandIn.h"

using namespace Qt::Literals::StringLiterals;

bool IsValueRate(const TRatePart& part) {
    const QString sign = part.Sign.trimmed();
    return sign.isEmpty() || sign == u"%"_s;
}

double ComputeAmount(const TRatePart& part, const TExchangeRates& rates, double factor, double base) {
    if (part.Rate <= 0)
        return 0;
    // A value of 2000 at rate 15 with factor 1 gives 2000 * 15 / 100 = 300.
    if (IsValueRate(part))
        return factor * base * part.Rate / 100;
    const double amount = factor * base * part.Rate;
    // 500 units at 2 make 1000; with rates[1] = 90 and rates[0] = 1 that becomes 90000. If either
    // rate is 0 the amount stays unconverted, which also avoids dividing by zero.
    return rates[0] != 0 && rates[1] != 0 ? amount * rates[1] / rates[0] : amount;
}

TRatePair ComputeRatePair(const TRatePart& main, const TRatePart& limit, const TExchangeRates& rates,
                          double factor, const std::array<double, 2>& bases,
                          const std::array<QString, 2>& unitNames) {
    TRatePair pair;
    auto side = [&](const TRatePart& part, double base, const QString& unitName, double& outBase,
                    double& outRate, TRateSignBlock& sign, double& summa) {
        outBase = base;
        outRate = factor * part.Rate;
        sign.Code = IsValueRate(part) ? u"%"_s : part.Sign.trimmed();
        sign.Name = part.Rate > 0 ? (IsValueRate(part) ? u"%"_s : unitName) : u"нет"_s;
        sign.Currency = IsValueRate(part) ? QString() : part.Currency;
        summa = ComputeAmount(part, rates, factor, base);
    };
    side(main, bases[0], unitNames[0], pair.Base, pair.Rate, pair.Sign, pair.Summa);
    side(limit, bases[1], unitNames[1], pair.AltBase, pair.AltRate, pair.AltSign, pair.AltSumma);
    return pair;
}
