// Helpers of the rate tests: dates by year, month and day, and the rates table VALUTA.DBF with its NTX
// index (code followed by the date) made from a few rows.
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"

#include <string>
#include <string_view>
#include <vector>

namespace ratestest {

inline rtl::DateTime day(int y, int m, int d) {
    rtl::DateTime date = 0;
    rtl::tryEncodeDate(y, m, d, date);
    return date;
}

struct RateRow {
    const char* code;
    int units;
    double rate;
    const char* date;  // YYYYMMDD
};

// VALUTA.DBF and VALUTA.NTX in the folder (a path ending in "/").
inline void makeRatesTable(const std::string& folder, const std::vector<RateRow>& rows) {
    const std::string table = folder + "VALUTA.DBF";
    xbase::Table::create(table, {{"KOD", 'C', 3}, {"KOL", 'N', 6}, {"OKURS", 'N', 12, 4}, {"DATA", 'D', 8}},
                         xbase::TableKind::Clipper);
    const int before = sx_WorkArea({});
    sx_Use(table, "MAKERATES", xbase::kOpenExclusive, xbase::kDriverNtx);
    for (const RateRow& r : rows) {
        sx_AppendBlank();
        sx_Replace("KOD", xbase::kReplaceText, std::string_view(r.code));
        sx_Replace("KOL", xbase::kReplaceInteger, int32_t(r.units));
        sx_Replace("OKURS", xbase::kReplaceDouble, r.rate);
        sx_Replace("DATA", xbase::kReplaceText, std::string_view(r.date));
    }
    sx_Commit();
    sx_IndexTag(folder + "VALUTA.NTX", "VALUTA", "KOD+DTOS(DATA)", 0, false, {});
    sx_Close();
    sx_Select(before);
}

}  // namespace ratestest
