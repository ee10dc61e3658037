#include "ui/docwindow/DocKindForms.h"
#include "ui/valuedocs/DtsView.h"
#include "ui/valuedocs/KtsView.h"
#include "ui/valuedocs/ValueDocView.h"

using namespace Qt::Literals::StringLiterals;

void InstallValueDocForms() {
    RegisterDocumentForm(u"TfrmDTS1View"_s, [](int, int) -> TDocShowForm* { return new TfrmDTS1View(); });
    RegisterDocumentForm(u"TfrmKTSView"_s, [](int, int) -> TDocShowForm* { return new TfrmKTSView(); });
    RegisterDocumentForm(u"TfrmDTS2View"_s, [](int, int) -> TDocShowForm* { return new TfrmDTS2View(); });
}
