// The rate calculation: a rate item's amounts from its bases in the payment currency. A rate on value is
// a percentage of its base; a specific rate is an amount of its sign's currency per the quoted quantity,
// converted through the national-currency rates of the payment currency, the euro and the US dollar.
// The breakdown of one calculated item (main, limit and plus components) is a TSelected.
#pragma once

#include "refdata/tariff/RateItems.h"

#include <QString>

#include <array>

// The national-currency rates of the payment currency, of the euro ("978") and of the US dollar ("840").
using TPaymentRates = std::array<double, 3>;

// Components: 0 main, 1 limit, 2 plus.
struct TSelected {
    int Component = 0;  // the component whose amount counts, 0 or 1
    std::array<double, 3> Basis{};
    std::array<double, 3> RateX{};  // rate times multiplier
    std::array<QString, 3> UnitName;
    std::array<TRateSign, 3> Sign;
    std::array<double, 3> Amount{};
};

// The amount of a currency in the payment currency; a code other than "978", "840" and "000" is taken
// as the payment currency itself. Without a payment-currency rate there is nothing to convert into: 0.
double ConvertToPaymentCurrency(const QString& currencyCode, const TPaymentRates& rates, double amount);
// The main amount after the limit rule, times the multiplier. A lower bound replaces the main amount when
// d × main < d × limit, an upper bound when main > limit; Component tells which counts.
double CalcMainAndLimit(const TBaseItem& item, const TPaymentRates& rates, TSelected& selected,
                        double limitBasis, double mainBasis, double multiplier);
// The plus amount times the multiplier, left in Amount[2]; 0 without a plus rate.
double CalcPlus(const TBaseItem& item, const TPaymentRates& rates, TSelected& selected, double basis,
                double multiplier);
// CalcMainAndLimit, then CalcPlus on the limit basis; the main amount is the result.
double CalcItem(const TBaseItem& item, const TPaymentRates& rates, TSelected& selected, double limitBasis,
                double mainBasis, double multiplier);
// The breakdown of every flagged component on the bases already in selected: main (Base), limit
// (Limit), plus (Plus) and main again (Variant). A component without a positive rate names its unit
// "нет".
void FillSelected(const TBaseItem& item, const TPaymentRates& rates, TSelected& selected, double multiplier);
