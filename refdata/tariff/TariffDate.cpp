/*
 * Keeps the installed provider of open documents and picks the tariff date from the list it
 * returns, asking it afresh on each call.
 */
#include "refdata/tariff/TariffDate.h"

#include <utility>

namespace {

constexpr int kCargoDeclarationKind = 0;

TShownDocumentsProvider& shownDocuments() {
    static TShownDocumentsProvider provider;
    return provider;
}

}  // namespace

void SetShownDocumentsProvider(TShownDocumentsProvider provider) {
    shownDocuments() = std::move(provider);
}

std::vector<TShownDocumentDates> ShownDocuments() {
    return shownDocuments() ? shownDocuments()() : std::vector<TShownDocumentDates>();
}

rtl::DateTime TariffDate() {
    for (const TShownDocumentDates& d : ShownDocuments())
        if (d.DocKind == kCargoDeclarationKind) {
            if (d.RateDate != 0)
                return d.RateDate;
            if (d.SecondDate != 0)
                return d.SecondDate;
            // The first cargo declaration decides alone: when both its dates are 0, later ones are
            // not tried.
            break;
        }
    return rtl::currentDate();
}
