// The exchange rates part of the user tables update: rates newer than the user's latest dollar rate are
// taken from the rates table the program supplies, and from the bank's rates file left in the shared
// folder, into the user's rates; then the user is offered to enter today's rates when the latest are
// older. The rate cache itself stands above this layer: it reaches the update through TRateStore, which
// the rates layer installs.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

#include <functional>

class TUpdateProgress;

// The user's rates as the update needs them.
class TRateStore {
  public:
    virtual ~TRateStore();
    // True when the user's rates table is open; each successful open is matched by one close.
    virtual bool OpenTable() = 0;
    virtual void CloseTable() = 0;
    // The date of the latest "840" rate; 0 when there is none.
    virtual rtl::DateTime GetLatestUsdDate() = 0;
    // Stores the rate quoted for the number of units (written only when not 0) at the date.
    virtual bool SetKurs(const QString& code, int units, rtl::DateTime date, double rate) = 0;
    // The date the rates are worked on from now on.
    virtual void SetRateDate(rtl::DateTime date) = 0;
};

// The installed store (not owned); none: the rates part does nothing.
void SetRateStore(TRateStore* store);
TRateStore* RateStore();
// The main window's command that edits the exchange rates.
void SetEditRatesCommand(std::function<void()> command);
// Whether one is installed (the program's wiring check reads it).
bool EditRatesCommandInstalled();

// Merges the supplied and the bank's rates newer than the latest dollar rate, then OfferRatesUpdate.
// The window (may be none) hears how far the supplied table is done.
void MergeSuppliedRates(TUpdateProgress* window);
// When today is after the latest dollar rate, asks whether today's rates are to be entered; on "Да" the
// rates are worked on at today's date and the edit command runs.
void OfferRatesUpdate();
