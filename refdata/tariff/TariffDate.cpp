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

rtl::DateTime TariffDate() {
    if (shownDocuments())
        for (const TShownDocumentDates& d : shownDocuments()())
            if (d.DocKind == kCargoDeclarationKind) {
                if (d.RateDate != 0)
                    return d.RateDate;
                if (d.SecondDate != 0)
                    return d.SecondDate;
                break;
            }
    return rtl::currentDate();
}
