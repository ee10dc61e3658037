/*
 * Passes the program's rate date and rate queries on to the one cache behind ValKurs, and holds
 * the replaceable loader that LoadRatesForDate calls.
 */
#include "model/documents/RateDate.h"

#include "model/documents/ValKurs.h"

rtl::DateTime SetRateDate(rtl::DateTime date) {
    ValKurs().RateDate = date;
    return date;
}

void AssignRateDate(rtl::DateTime date) {
    SetRateDate(date);
}

rtl::DateTime RateDate() {
    return ValKurs().GetDefaultDate();
}

rtl::DateTime LatestUsdRateDate() {
    return ValKurs().GetLatestUsdDate();
}

rtl::DateTime EffectiveRateDate() {
    // With dollar rates up to 5 March, a rate date of 10 March gives 5 March, and one of 1 March
    // stays 1 March.
    const rtl::DateTime date = RateDate();
    const rtl::DateTime latest = LatestUsdRateDate();
    // Without any dollar rate the archive gives no date to fall back on.
    return latest > 0 && latest < date ? latest : date;
}

double RateOnDate(const QString& code, rtl::DateTime date) {
    const std::optional<TKurs> rate = ValKurs().GetKurs(code, date);
    // SetRate leaves a rate of 0 per unit when the units are 0; 1 is given instead, so that an
    // amount is not multiplied by zero.
    if (!rate || rate->Units == 0)
        return 1;
    return rate->RatePerUnit;
}

namespace {

std::function<bool(rtl::DateTime)>& ratesForDateLoader() {
    static std::function<bool(rtl::DateTime)> loader;
    return loader;
}

}  // namespace

bool LoadRatesForDate(rtl::DateTime date) {
    return !ratesForDateLoader() || ratesForDateLoader()(date);
}

void SetRatesForDateLoader(std::function<bool(rtl::DateTime)> loader) {
    ratesForDateLoader() = std::move(loader);
}

bool RatesForDateLoaderInstalled() {
    return bool(ratesForDateLoader());
}
