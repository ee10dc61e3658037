// The archive browser's search and filter buttons: one dialog of each mode per browser, attached to the
// shown kind's tables, shown again while attached.
#include "archive/ArchView.h"

#include "archive/Arfilter.h"
#include "core/base/DocKinds.h"
#include "platform/vcl/Cursors.h"

#include <QComboBox>

// The sender's Tag picks the slot: 1 gives the second dialog, while any other value, or no sender
// at all, gives the first.
void TfrmArchView::SetFilterClick(QObject* sender) {
    const vcl::BusyCursor wait;
    const int t = sender && sender->property("Tag").toInt() == 1 ? 1 : 0;
    TfrmAFilter*& dialog = FFilterForms[size_t(t)];
    if (!dialog) {
        dialog = new TfrmAFilter(this);
        dialog->SetTag(t);
    }
    // A dialog that still has a table keeps what it was given; a changed kind reaches it only
    // after DetachFilterForms has taken its table away.
    if (dialog->Table()) {
        dialog->show();
        dialog->raise();
        return;
    }
    int kind = FDocType;
    // While Panel2 is not hidden, cbArchives decides the kind. Otherwise cbSourceType does, but
    // only with data of 0 or more; a negative entry leaves FDocType in force.
    if (!Panel2->isHidden())
        kind = cbArchives->currentIndex() < 0 ? FDocType : cbArchives->currentData().toInt();
    else if (cbSourceType->currentIndex() >= 0 && cbSourceType->currentData().toInt() >= 0)
        kind = cbSourceType->currentData().toInt();
    if (!FTables[0]->showsNone())
        dialog->ShowForTables(FTables, DocKeyFieldName(uint8_t(kind)), DocKindHasGoods(uint8_t(kind)) != 0);
}

bool TfrmArchView::FilterBusy() const {
    for (TfrmAFilter* dialog : FFilterForms)
        if (dialog && dialog->Busy())
            return true;
    return false;
}

void TfrmArchView::DetachFilterForms(bool forget) {
    for (TfrmAFilter*& dialog : FFilterForms) {
        if (!dialog)
            continue;
        dialog->SetTable(nullptr);
        // Clearing the slot makes the next click build a new dialog, and deleteLater lets events
        // already under way in the old one finish first.
        if (forget) {
            dialog->hide();
            dialog->deleteLater();
            dialog = nullptr;
        }
    }
}
