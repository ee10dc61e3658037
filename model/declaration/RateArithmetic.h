// The arithmetic that turns a chosen rate record, its bases and the exchange rates into the amounts of a
// payment line, until the tariff ranges carry their own. Exchange rates come in the order base box, second
// box, first box; a specific rate is in the second box's currency and its amount is converted into the
// base box's currency.
#pragma once

#include "model/boxes/PaymentLines.h"

#include <QString>

#include <array>

struct TRatePart;

using TExchangeRates = std::array<double, 3>;

// A blank sign counts as a rate on value.
bool IsValueRate(const TRatePart& part);
// One amount: factor times the value base times rate / 100, or the specific amount converted.
double ComputeAmount(const TRatePart& part, const TExchangeRates& rates, double factor, double base);
// The main and alternative parts as a pair a line takes; each base with its unit name, a part with rate
// 0 names the unit "нет".
TRatePair ComputeRatePair(const TRatePart& main, const TRatePart& limit, const TExchangeRates& rates,
                          double factor, const std::array<double, 2>& bases,
                          const std::array<QString, 2>& unitNames);
