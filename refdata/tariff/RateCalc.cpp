/*
 * Turns the rates of a tariff item into amounts in the payment currency. Each component is its
 * basis times its rate, taken as a percentage or converted from the sign's currency, and the
 * results go into slots of the selection: 0 for the main rate, 1 for the limit, 2 for the plus
 * rate. CalcItem works from bases passed in and settles main rate against limit; FillSelected
 * works from the bases the selection already holds and makes no such comparison.
 */
#include "refdata/tariff/RateCalc.h"

#include "core/data/NsiTables.h"
#include "model/tree/AreaSelection.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// One component's amount before the multiplier. A limit or plus rate on value is a percentage of its
// base like the main rate, never an amount of no currency.
double componentAmount(double rate, const TRateSign& sign, const TPaymentRates& rates, double basis) {
    // The rate applies to the quantity the sign quotes: at 2 per 100 units, a basis of 500 gives 5
    // times 2.
    const double perQuantity = basis / QuotedQuantity(sign);
    if (IsPercentSign(sign))
        return perQuantity * rate / 100;
    return ConvertToPaymentCurrency(sign.Currency, rates, perQuantity * rate * sign.CurrencyQty);
}

const QString kNoUnit = u"нет"_s;
constexpr int kSignTable = 2;

}  // namespace

double ConvertToPaymentCurrency(const QString& currencyCode, const TPaymentRates& rates, double amount) {
    const QString code = currencyCode.trimmed();
    const bool known = code == u"978"_s || code == u"840"_s || code == u"000"_s;
    // Tested before the zero check, so an amount of another currency code comes back unchanged
    // even when rates[0] is 0.
    if (!known)
        return amount;
    if (rates[0] == 0)
        return 0;
    // With rates 2, 90 and 80, an amount of 10 in 978 gives 10 * 90 / 2 = 450.
    if (code == u"978"_s)
        return amount * rates[1] / rates[0];
    if (code == u"840"_s)
        return amount * rates[2] / rates[0];
    return amount / rates[0];
}

// A lower limit wins when it is greater: 100 against 150 returns 150 and sets Component to 1. With
// multiplier -1, 200 against 150 returns -150. Amounts 0 and 1 are stored before the multiplier,
// and slot 1 keeps its old content when the item has no limit.
double CalcMainAndLimit(const TBaseItem& item, const TPaymentRates& rates, TSelected& selected,
                        double limitBasis, double mainBasis, double multiplier) {
    const double d = multiplier;
    double q = componentAmount(item.Rate, item.RateSign, rates, mainBasis);
    selected.Amount[0] = q;
    selected.Component = 0;
    selected.Basis[0] = mainBasis;
    selected.Sign[0] = item.RateSign;
    selected.UnitName[0] = d * item.Rate != 0 ? item.RateSign.Name : kNoUnit;
    selected.RateX[0] = d * item.Rate;
    if (item.HasLimit()) {
        const double f = componentAmount(item.LimitRate, item.LimitSign, rates, limitBasis);
        // The multiplier's sign turns the comparison of a lower bound, so that a refund stays bounded too.
        if ((!item.LimitIsUpper && d * q < d * f) || (item.LimitIsUpper && q > f)) {
            selected.Component = 1;
            q = f;
        }
        selected.UnitName[1] = item.LimitSign.Name;
        selected.RateX[1] = d * item.LimitRate;
        selected.Amount[1] = f;
        selected.Basis[1] = limitBasis;
        selected.Sign[1] = item.LimitSign;
    }
    return d * q;
}

double CalcPlus(const TBaseItem& item, const TPaymentRates& rates, TSelected& selected, double basis,
                double multiplier) {
    double v = 0;
    if (item.HasPlus()) {
        selected.Basis[2] = basis;
        selected.Sign[2] = item.PlusSign;
        v = componentAmount(item.PlusRate, item.PlusSign, rates, basis);
        selected.UnitName[2] = item.PlusSign.Name;
        selected.RateX[2] = multiplier * item.PlusRate;
    }
    // Written even without a plus rate, so no amount of an earlier item remains.
    selected.Amount[2] = multiplier * v;
    return multiplier * v;
}

double CalcItem(const TBaseItem& item, const TPaymentRates& rates, TSelected& selected, double limitBasis,
                double mainBasis, double multiplier) {
    const double main = CalcMainAndLimit(item, rates, selected, limitBasis, mainBasis, multiplier);
    // The plus amount goes into slot 2 only and is not part of the returned value.
    CalcPlus(item, rates, selected, limitBasis, multiplier);
    return main;
}

void FillSelected(const TBaseItem& item, const TPaymentRates& rates, TSelected& selected, double multiplier) {
    struct Component {
        uint8_t flag;
        size_t index;
        double rate;
        const TRateSign* sign;
    };
    // The first and last entries share slot 0.
    const Component components[] = {{nfBase, 0, item.Rate, &item.RateSign},
                                    {nfLimit, 1, item.LimitRate, &item.LimitSign},
                                    {nfPlus, 2, item.PlusRate, &item.PlusSign},
                                    {nfVariant, 0, item.Rate, &item.RateSign}};
    TAreaSelection keep;
    TSouz* signs = OpenNsiTable(kSignTable, false);
    for (const Component& c : components) {
        if (!item.HasFlag(c.flag))
            continue;
        if (c.rate <= 0) {
            // Just the unit name is set here; the slot's rate, sign and amount stay as they were.
            selected.UnitName[c.index] = kNoUnit;
            continue;
        }
        selected.UnitName[c.index] = c.sign->Name;
        selected.RateX[c.index] = multiplier * c.rate;
        // The book's sign as it reads now; without the book the item's own.
        selected.Sign[c.index] = *c.sign;
        if (signs && signs->active())
            ReadRateSign(*signs, c.sign->Code, selected.Sign[c.index]);
        selected.Amount[c.index] =
            multiplier * componentAmount(c.rate, *c.sign, rates, selected.Basis[c.index]);
    }
}
