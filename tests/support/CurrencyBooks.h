// The currency books of the window tests, made in a test's folder.
#pragma once

#include "model/documents/ValKurs.h"
#include "platform/rtl/DateTime.h"
#include "support/IndexedTable.h"
#include "support/RatesTable.h"
#include "support/TreeTestSupport.h"

#include <QStringList>

#include <vector>

namespace testsupport {

// The currency book of the rows, the rates of the window's currencies (1 USD = 70, 1 EUR = 100) and the
// classifier the goods codes are looked up in, without rows; the rate cache emptied at a fixed date.
inline void makeCurrencyBooks(const treetest::TempDir& dir, const std::vector<QStringList>& currencies) {
    indexedTable(dir, "USERVAL.DBF", {{"KOD", 'C', 3, 0}, {"KRNAIM", 'C', 20, 0}, {"BUK", 'C', 3, 0}},
                              currencies, {"KOD", "KRNAIM", "BUK"});
    ratestest::makeRatesTable(dir.path() + "/", {{"840", 1, 70.0, "20200101"}, {"978", 1, 100.0, "20200101"}});
    indexedTable(dir, "NEW.DBF", {{"KOD", 'C', 10, 0}, {"NAME", 'C', 60, 0}}, {}, {"KOD"});
    ValKurs().ClearCache();
    ValKurs().RateDate = rtl::encodeDate(2020, 3, 1);
}

}  // namespace testsupport
