/*
 * Registers the five transit and register windows with the window factory, each under its own
 * class name as the key. InstallTransitForms must run before a window is asked for by one of these
 * names; the two integers passed to a creator are ignored.
 */
#include "ui/transit/TransitForms.h"

#include "ui/docwindow/DocKindForms.h"
#include "ui/transit/DkdView.h"
#include "ui/transit/RegisterView.h"

using namespace Qt::Literals::StringLiterals;

void InstallTransitForms() {
    RegisterDocumentForm(u"TfrmDkdView"_s, [](int, int) -> TDocShowForm* { return new TfrmDkdView(); });
    RegisterDocumentForm(u"TfrmPril6"_s, [](int, int) -> TDocShowForm* { return new TfrmPril6(); });
    RegisterDocumentForm(u"TfrmTIRView"_s, [](int, int) -> TDocShowForm* { return new TfrmTIRView(); });
    RegisterDocumentForm(u"TfrmTIR6"_s, [](int, int) -> TDocShowForm* { return new TfrmTIR6(); });
    RegisterDocumentForm(u"TfrmPril8"_s, [](int, int) -> TDocShowForm* { return new TfrmPril8(); });
}
