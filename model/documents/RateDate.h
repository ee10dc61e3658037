// The shared rate date and the rate functions around it: every conversion of customs value and payments
// reads the rate cache's date in use through RateDate, and only SetRateDate and AssignRateDate change it
// (the document editors when a document's rate date changes, the start-up's rate merge, the rate book's
// telegram import).
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

#include <functional>

// Makes the date the rate cache's date in use and gives it back.
rtl::DateTime SetRateDate(rtl::DateTime date);
void AssignRateDate(rtl::DateTime date);
// The cache's date in use; today while it is unset (0).
rtl::DateTime RateDate();
// The date of the latest archived "840" rate; 0 when there is none or the archive does not open.
rtl::DateTime LatestUsdRateDate();
// The earlier of RateDate and LatestUsdRateDate (RateDate when there is no "840" rate at all).
rtl::DateTime EffectiveRateDate();
// The rate of one unit in force at the date: the newest archived rate of the code not after it, OKURS
// divided by KOL; 1 for "000" and when the archive has none (or does not open).
double RateOnDate(const QString& code, rtl::DateTime date);
// The editors call it before SetRateDate when a document's rate date changes, and the start-up at the
// latest "840" date: the currency book takes the rates in force on the date through the loader the rate
// book installs (conversions read the archive as they need it). True when no loader is installed.
bool LoadRatesForDate(rtl::DateTime date);
void SetRatesForDateLoader(std::function<bool(rtl::DateTime)> loader);
// Whether one is installed (the program's wiring check reads it).
bool RatesForDateLoaderInstalled();
