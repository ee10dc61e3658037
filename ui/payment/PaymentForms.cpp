/*
 * Registers a factory for each payment window under its class name; the two numbers passed to a
 * factory are not used.
 */
#include "ui/payment/PaymentForms.h"

#include "ui/docwindow/DocKindForms.h"
#include "ui/payment/frmDKView.h"
#include "ui/payment/frmPlatView.h"

using namespace Qt::Literals::StringLiterals;

void InstallPaymentForms() {
    RegisterDocumentForm(u"TfrmPlatView"_s, [](int, int) -> TDocShowForm* { return new TfrmPlatView(); });
    RegisterDocumentForm(u"TfrmDKView"_s, [](int, int) -> TDocShowForm* { return new TfrmDKView(); });
}
