/*
 * Registers the value document windows under their class names, so that each can be created by
 * name, and gives the back side code a way to ask for the declaration's goods number.
 */
#include "model/declaration/KtsMainInternal.h"
#include "model/tree/Value.h"
#include "ui/backside/BackSideHooks.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/valuedocs/DtsView.h"
#include "ui/valuedocs/KtsView.h"
#include "ui/valuedocs/ValueDocView.h"

using namespace Qt::Literals::StringLiterals;

void InstallValueDocForms() {
    RegisterDocumentForm(u"TfrmDTS1View"_s, [](int, int) -> TDocShowForm* { return new TfrmDTS1View(); });
    RegisterDocumentForm(u"TfrmKTSView"_s, [](int, int) -> TDocShowForm* { return new TfrmKTSView(); });
    RegisterDocumentForm(u"TfrmDTS2View"_s, [](int, int) -> TDocShowForm* { return new TfrmDTS2View(); });
    // The back side of a correction form's goods item names the item of the corrected declaration (K32).
    BackSideHooks().CorrectedGoodsNumber = [](TArcDocument& document) {
        auto* correction = dynamic_cast<TKtsMainInternal*>(&document);
        auto* goods = correction ? dynamic_cast<TKtsAdditionList*>(correction->CurrentItem()) : nullptr;
        // Another kind of document, no current item and an empty or non-numeric number all give 0.
        return goods && goods->GtdNumTov ? goods->GtdNumTov->GetText().trimmed().toInt() : 0;
    };
}
