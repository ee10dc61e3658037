/*
 * Registers one factory lambda per accompanying-document window, so that a window can be built
 * from its class name held as text. Every factory ignores its two int arguments and returns a
 * newly allocated window through the common base pointer.
 */
#include "ui/accompanying/AccompanyingForms.h"

#include "ui/accompanying/SMGSForm.h"
#include "ui/accompanying/frmCmrView.h"
#include "ui/accompanying/frmConView.h"
#include "ui/accompanying/frmSfView.h"
#include "ui/accompanying/frmTsdView.h"
#include "ui/accompanying/frmKaTRView.h"
#include "ui/accompanying/frmOpis.h"
#include "ui/docwindow/DocKindForms.h"

using namespace Qt::Literals::StringLiterals;

void InstallAccompanyingForms() {
    // The string is the lookup key, so renaming a class here means changing the name wherever such
    // a window is asked for.
    RegisterDocumentForm(u"TSMGSForm"_s, [](int, int) -> TDocShowForm* { return new TSMGSForm(); });
    RegisterDocumentForm(u"TfrmKaTRView"_s, [](int, int) -> TDocShowForm* { return new TfrmKaTRView(); });
    RegisterDocumentForm(u"TfrmCmrView"_s, [](int, int) -> TDocShowForm* { return new TfrmCmrView(); });
    RegisterDocumentForm(u"TfrmTsdView"_s, [](int, int) -> TDocShowForm* { return new TfrmTsdView(); });
    RegisterDocumentForm(u"TfrmSfView"_s, [](int, int) -> TDocShowForm* { return new TfrmSfView(); });
    RegisterDocumentForm(u"TfrmConView"_s, [](int, int) -> TDocShowForm* { return new TfrmConView(); });
    RegisterDocumentForm(u"TfrmOpis"_s, [](int, int) -> TDocShowForm* { return new TfrmOpis(); });
}
