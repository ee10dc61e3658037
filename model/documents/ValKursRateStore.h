// The program's rate cache as the rate store of the user tables update, which merges the supplied rates
// through it. Kept in a header of its own: only the program's start, which links every layer, makes one
// and installs it with SetRateStore, so the rate cache's library needs nothing of the start-up layer.
#pragma once

#include "core/startup/SuppliedRates.h"
#include "model/documents/RateDate.h"
#include "model/documents/ValKurs.h"

class TValKursRateStore final : public TRateStore {
  public:
    bool OpenTable() override { return ValKurs().OpenTable(); }
    void CloseTable() override { ValKurs().CloseTable(); }
    rtl::DateTime GetLatestUsdDate() override { return ValKurs().GetLatestUsdDate(); }
    bool SetKurs(const QString& code, int units, rtl::DateTime date, double rate) override {
        return ValKurs().SetKurs(code, units, date, rate);
    }
    void SetRateDate(rtl::DateTime date) override { AssignRateDate(date); }
};
