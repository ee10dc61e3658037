// The list of open documents and the date on which the tariff tables are read: that of the cargo
// declaration being worked on. The list belongs to the program's shell, which installs a provider of it;
// without one, or without an open cargo declaration, the tariff of today applies.
#pragma once

#include "platform/rtl/DateTime.h"

#include <functional>
#include <vector>

// One open document as the tariff date sees it; a date is 0 when unset.
struct TShownDocumentDates {
    int DocKind = 0;
    rtl::DateTime RateDate = 0;
    rtl::DateTime SecondDate = 0;
};

// The open documents in the order they were opened.
using TShownDocumentsProvider = std::function<std::vector<TShownDocumentDates>()>;
void SetShownDocumentsProvider(TShownDocumentsProvider provider);
// The open documents as the provider hands them out; none without a provider.
std::vector<TShownDocumentDates> ShownDocuments();

// The first open cargo declaration's rate date, else its second date; today when there is no such
// document or both its dates are 0.
rtl::DateTime TariffDate();
