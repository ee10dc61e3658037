// In-place editing in the page view, its "Equal" copies, links, actions and the clients' events.
#include "framework/render/page/Uprv.h"

namespace qor {

// Passes the Caption of field Index on to the fields whose "Equal" names it, and returns whether
// any took it, so callers know if a redraw is due. Only one level is followed: if B equals A and C
// equals B, a change of A reaches B but not C. The caller checks doc_ first.
bool TPPUPreview::CopyEquals(int Index) {
    const TDocFld* source = doc_->GetDocFlds(Index);
    const TFldPrp* caption = source ? source->GetFldPrp("Caption") : nullptr;
    if (!caption)
        return false;
    const QString name = NameOf(Index);
    bool any = false;
    for (int i = 0; i < doc_->cmdDFC(); ++i) {
        TDocFld* f = doc_->GetDocFlds(i);
        if (i == Index || !f->GetFldPrp("Caption") || f->GetString("Equal", QString()) != name)
            continue;
        f->GetFldPrp("Caption")->vLet(*caption);
        any = true;
    }
    return any;
}

// Finishes any edit still open before starting the new one. The document is tested only after
// that, because CancelEdit calls out to the clients.
void TPPUPreview::EditField(int Index) {
    CancelEdit();
    if (!doc_ || !doc_->GetDocFlds(Index))
        return;
    Printer->Preview();
    if (!IsFirstSelected(Index))
        slNewfield(Index);
    // The editor opens over this field: its position is read here, not taken from whatever field the
    // drawer read last (the last one drawn when the field was selected already).
    docDraw_->SelectByIndex(Index);
    docDraw_->FldDraw().GetPosition();
    docDraw_->Data().FieldName = NameOf(Index);
    // False means the editor stays open: EditIndex records it, and CancelEdit posts it later. True
    // means the edit is already over, so the copies, the change event and the redraw are done here
    // and EditIndex stays -1.
    if (!docDraw_->FldDraw().Edit()) {
        EditIndex = Index;
        SetCursorPos(PrvToFld(Printer->EditLeft), PrvToFld(Printer->EditTop));
        NotifyClients();
        return;
    }
    CopyEquals(Index);
    SetCursorPos(PrvToFld(Printer->EditLeft), PrvToFld(Printer->EditTop));
    FocusCursor();
    NotifyClients();
    FieldChange();
    Printer->Preview();
}

// Despite the name, this posts the open edit to the document instead of dropping it. With no edit
// open it does nothing, so the other methods can call it freely as their first step.
void TPPUPreview::CancelEdit() {
    if (EditIndex < 0)
        return;
    const int index = EditIndex;
    // Cleared first: the post and the clients' events may start another edit.
    EditIndex = -1;
    bool copied = false;
    if (doc_ && doc_->GetDocFlds(index)) {
        docDraw_->SelectByIndex(index);
        docDraw_->Data().FieldName = NameOf(index);
        docDraw_->FldDraw().Post();
        // The clients hear of the post before CopyEquals reads the Caption, so a change they make
        // to it here reaches the copies too.
        FieldPost(NameOf(index));
        copied = CopyEquals(index);
    }
    Printer->CancelEdit();
    FocusCursor();
    FieldChange();
    if (copied)
        Printer->Preview();
}

void TPPUPreview::EditStep(int Direction) {
    if (EditIndex < 0 || !doc_)
        return;
    const int count = doc_->cmdDFC();
    int i = EditIndex;
    do {
        // Adding count keeps the left side from going negative: with 5 fields, a step of -1 from 0
        // gives (0 + 5 - 1) % 5 = 4, and +1 from 4 gives 0. If no other field qualifies, the loop
        // stops at the starting field, which is edited again.
        i = (i + count + Direction) % count;
        const TDocFld* f = doc_->GetDocFlds(i);
        if (f->GetInteger("Enable", 0) == 1 && f->GetInteger("Focus", 0) == 1)
            break;
    } while (i != EditIndex);
    EditField(i);
}

void TPPUPreview::LinkDoc(const QString& Link, const rtl::StringList* Params) {
    CancelEdit();
    rtl::StringList list;
    if (Params)
        list.addStrings(Params->toStringList());
    list.setValue(QStringLiteral("Link"), Link);
    // The field name has to be read before CancelSelect gives up the selection; Action keeps the
    // same order.
    if (Selection && !Selection->isEmpty())
        list.setValue(QStringLiteral("FldName"), Selection->at(0));
    CancelSelect();
    if (OnLinkDoc)
        OnLinkDoc(this, Link, list);
}

void TPPUPreview::Action() {
    CancelEdit();
    const QString name = Selection && !Selection->isEmpty() ? Selection->at(0) : QString();
    CancelSelect();
    if (OnAction)
        OnAction(this, name);
}

void TPPUPreview::NotifyClients() {
    if (OnSelect)
        OnSelect(this);
}

void TPPUPreview::FieldChange() {
    if (OnFldChange)
        OnFldChange(this);
}

void TPPUPreview::FieldPost(const QString& FldName) {
    if (OnFldPost)
        OnFldPost(this, FldName);
}

void TPPUPreview::FocusCursor() {
    Cursor->setFocus();
}

// Opens or closes space at a point: the two axes are tested separately and strictly. With X = 100
// and DX = 8, a Left of 100 stays and 101 becomes 109.
void TPPUPreview::RelativeMove(int X, int Y, int DX, int DY) {
    if (doc_) {
        for (int i = 0; i < doc_->cmdDFC(); ++i) {
            TDocFld* f = doc_->GetDocFlds(i);
            if (f->GetFldPrp("Left") && f->GetInteger("Left", 0) > X)
                f->SetInteger("Left", f->GetInteger("Left", 0) + DX);
            if (f->GetFldPrp("Top") && f->GetInteger("Top", 0) > Y)
                f->SetInteger("Top", f->GetInteger("Top", 0) + DY);
        }
    }
    Printer->Preview();
}

}  // namespace qor
