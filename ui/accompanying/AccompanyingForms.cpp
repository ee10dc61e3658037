#include "ui/accompanying/AccompanyingForms.h"

#include "ui/accompanying/SMGSForm.h"
#include "ui/accompanying/frmKaTRView.h"
#include "ui/docwindow/DocKindForms.h"

using namespace Qt::Literals::StringLiterals;

void InstallAccompanyingForms() {
    RegisterDocumentForm(u"TSMGSForm"_s, [](int, int) -> TDocShowForm* { return new TSMGSForm(); });
    RegisterDocumentForm(u"TfrmKaTRView"_s, [](int, int) -> TDocShowForm* { return new TfrmKaTRView(); });
}
