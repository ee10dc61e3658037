#include "ui/transit/TransitForms.h"

#include "ui/docwindow/DocKindForms.h"
#include "ui/transit/DkdView.h"

using namespace Qt::Literals::StringLiterals;

void InstallTransitForms() {
    RegisterDocumentForm(u"TfrmDkdView"_s, [](int, int) -> TDocShowForm* { return new TfrmDkdView(); });
}
