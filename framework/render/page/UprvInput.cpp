// The page view's pointer and keys. Positions arrive in renderer pixels and are kept, snapped to the
// grid, in document units; marks move in pixels while a gesture lasts and the fields take the new
// positions only when it ends.
#include "framework/render/page/Uprv.h"

#include <QScrollBar>

namespace qor {

// Counted in seconds, to match DblClickSeconds; only the difference between two readings is used.
double TPPUPreview::Now() const {
    return Clock ? Clock() : 0;
}

// Snaps in pixels first and converts afterwards. With a grid of 8, pixel 21 gives 8 * (21 / 8) =
// 16, which is then turned into document units. The grid width must not be 0, since it is the
// divisor.
int TPPUPreview::SnapX(int X) const {
    return PrvToFld(gridWidth_ * (X / gridWidth_));
}

int TPPUPreview::SnapY(int Y) const {
    return PrvToFld(gridHeight_ * (Y / gridHeight_));
}

// Starts every pointer gesture. A locked view follows links, runs actions or opens the editor; an
// unlocked one selects fields and prepares a drag or a region, which PrinterMouseMove continues
// and PrinterMouseUp ends. NeedDoc comes first because the view may have let go of its page, and
// doc_ is tested only after it.
void TPPUPreview::PrinterMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    NeedDoc();
    if (!Selection || !doc_)
        return;
    mouseDown_ = true;
    SetCursorPos(PrvToFld(X), PrvToFld(Y));
    CancelEdit();
    TFOData& d = docDraw_->Data();
    // Locate searches at this point, so it takes the exact position; the snapped one below serves
    // only to measure the drag.
    d.PointX = PrvToFld(X);
    d.PointY = PrvToFld(Y);
    downX_ = lastX_ = SnapX(X);
    downY_ = lastY_ = SnapY(Y);
    regionSelect_ = false;
    const int index = docDraw_->Locate();
    TDocFld* fld = index >= 0 ? doc_->GetDocFlds(index) : nullptr;
    if (lock_) {
        // Without an OnServiceFld handler, a right click in a locked view falls through and acts
        // like a left click.
        if ((Button == Qt::RightButton && OnServiceFld) || Button == Qt::MiddleButton) {
            if (!fld)
                CancelSelect();
            else if (Button == Qt::RightButton && fld->GetInteger("Enable", 0) != 0 &&
                     fld->GetInteger("Focus", 0) == 1) {
                CancelSelect();
                OnServiceFld(this, doc_, fld, index);
            }
            return;
        }
        // The order sets the priority: a field with a Link follows it even if it also has an
        // Action, and either one comes before editing.
        if (!fld || fld->GetInteger("Enable", 0) != 1) {
            CancelSelect();
        } else if (fld->GetFldPrp("Link")) {
            LinkDoc(fld->GetString("Link", QString()), fld->GetMemo("LinkParams", nullptr));
        } else if (fld->GetFldPrp("Action")) {
            Action();
        } else if (fld->GetInteger("Focus", 0) == 1) {
            if (fld->GetInteger("Service", 0) == 1) {
                if (OnServiceFld)
                    OnServiceFld(this, doc_, fld, index);
            } else {
                EditField(index);
            }
        }
        return;
    }
    if (!fld) {
        CancelSelect();
        if (Button == Qt::LeftButton) {
            regionSelect_ = true;
            // The band starts at the snapped position but in pixels, because marks are kept in
            // pixels; SnapX would give document units.
            slReg(gridWidth_ * (X / gridWidth_), gridHeight_ * (Y / gridHeight_));
        } else if (Button == Qt::RightButton && OnServiceFld) {
            OnServiceFld(this, doc_, nullptr, -1);
        }
        return;
    }
    regionSelect_ = false;
    const QString name = NameOf(index);
    // Shift turns the field's mark on or off and leaves the other selected fields alone. It
    // returns before the click time is stored, so such a click never counts as the first half of a
    // double click.
    if (Button == Qt::LeftButton && (Shift & Qt::ShiftModifier)) {
        if (Printer->Marks().GetMark(name))
            slSubField(index);
        else
            slAddField(index);
        NotifyClients();
        return;
    }
    if (Button == Qt::RightButton) {
        if (OnServiceFld)
            OnServiceFld(this, doc_, fld, index);
        else if (fld->GetInteger("Service", 0) != 1)
            EditField(index);
        return;
    }
    const double now = Now();
    const bool again = now - lastClick_ < DblClickSeconds;
    lastClick_ = now;
    const bool selected = Selection->indexOf(name) >= 0;
    // The second quick click on the only selected field opens its editor.
    if (again && selected && Selection->count() == 1) {
        EditField(index);
        return;
    }
    // A second click on one field of several selects that field alone; a single click keeps the
    // selection, so that the group can be dragged.
    if (!selected || (again && Selection->count() > 1)) {
        slNewfield(index);
        NotifyClients();
    }
}

// Scrolls by a whole viewport when a drag moves past an edge. X and Y are in document units, and
// lastX_ and lastY_ must still hold the previous position, since they give the direction. Each
// flag allows one scroll per crossing: it must turn false before that edge scrolls again. With a
// viewport 400 wide scrolled to 0, moving right to pixel 400 gives 400 - 0 + 1 = 401, which is
// over 400, so the view scrolls on by 400.
void TPPUPreview::EdgeScroll(int X, int Y) {
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const int clientWidth = viewport()->width(), clientHeight = viewport()->height();
    const bool left = X < lastX_ && FldToPrv(X) - 1 < h->value();
    if (left && !scrollLeft_)
        h->setValue(std::max(0, h->value() - clientWidth));
    scrollLeft_ = left;
    const bool right = X > lastX_ && FldToPrv(X) - h->value() + 1 > clientWidth;
    if (right && !scrollRight_)
        h->setValue(h->value() + clientWidth);
    scrollRight_ = right;
    const bool up = Y < lastY_ && FldToPrv(Y) - 1 < v->value();
    if (up && !scrollUp_)
        v->setValue(std::max(0, v->value() - clientHeight));
    scrollUp_ = up;
    const bool down = Y > lastY_ && FldToPrv(Y) - v->value() + 1 > clientHeight;
    if (down && !scrollDown_)
        v->setValue(v->value() + clientHeight);
    scrollDown_ = down;
}

void TPPUPreview::PrinterMouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y) {
    if (!Selection || !doc_ || EditIndex >= 0)
        return;
    // A locked view has no drag: the field under the pointer becomes the selection, and leaving it
    // clears the selection. The test for the first selected field avoids selecting it anew on each
    // move.
    if (lock_) {
        TFOData& d = docDraw_->Data();
        d.PointX = PrvToFld(X);
        d.PointY = PrvToFld(Y);
        // Set for this one search and reset at once, because PrinterMouseDown uses the same Data
        // for its own Locate.
        d.LocateFocusable = true;
        const int index = docDraw_->Locate();
        d.LocateFocusable = false;
        const TDocFld* fld = index >= 0 ? doc_->GetDocFlds(index) : nullptr;
        if (fld && fld->GetInteger("Enable", 0) == 1 &&
            (fld->GetFldPrp("Link") || fld->GetInteger("Focus", 0) == 1)) {
            if (!IsFirstSelected(index))
                slNewfield(index);
        } else if (!Selection->isEmpty()) {
            slClear();
        }
        return;
    }
    if (!mouseDown_)
        return;
    const int x = SnapX(X), y = SnapY(Y);
    // Movement inside one grid cell changes nothing, so the marks jump from cell to cell.
    if (x == lastX_ && y == lastY_)
        return;
    if (!(Buttons & Qt::LeftButton))
        return;
    // The marks change between two DrawMarks calls, here and in PrinterKeyDown; keep both around
    // any change of them. The step passed on is the distance from the last snapped position, not
    // from the start of the drag.
    Printer->DrawMarks();
    if (regionSelect_ || (Shift & Qt::ControlModifier))
        Printer->Marks().SetSize(FldToPrv(x - lastX_), FldToPrv(y - lastY_));
    else
        Printer->Marks().SetPosition(FldToPrv(x - lastX_), FldToPrv(y - lastY_));
    Printer->DrawMarks();
    EdgeScroll(x, y);
    lastX_ = x;
    lastY_ = y;
}

// Ends a drag or a run of arrow keys: each mark's pixel rectangle is converted to document units
// and written to the field of the same name. Marks that match no field are skipped.
void TPPUPreview::WriteMarks() {
    TMarkList& marks = Printer->Marks();
    TFOData& d = docDraw_->Data();
    for (int i = 0; i < marks.count(); ++i) {
        docDraw_->SelectByName(marks.at(i));
        if (!docDraw_->FldDraw().Fld)
            continue;
        const TMark& m = *marks.GetMarks(i);
        d.Left = PrvToFld(m.X);
        d.Top = PrvToFld(m.Y);
        d.Width = PrvToFld(m.W);
        d.Height = PrvToFld(m.H);
        docDraw_->FldDraw().SetPosition();
    }
    FieldChange();
    slUpdateField();
    Printer->Preview();
}

void TPPUPreview::PrinterMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
    if (!mouseDown_)
        return;
    // Cleared before the other tests, so that a release which is otherwise ignored still ends the
    // gesture.
    mouseDown_ = false;
    if (lock_ || EditIndex >= 0 || Button != Qt::LeftButton || !Selection || !doc_)
        return;
    const int x = SnapX(X), y = SnapY(Y);
    if (regionSelect_) {
        // A region that never left its first grid cell counts as a plain click on empty space.
        if (x == downX_ && y == downY_) {
            CancelSelect();
        } else if (const TMark* band = Printer->Marks().GetMark(QString())) {
            const int x0 = PrvToFld(band->X), y0 = PrvToFld(band->Y);
            // The right and bottom edges are inclusive, hence the - 1: a band at 10 that is 20
            // wide covers 10 to 29. The band is read before slClear, which resets the selection it
            // belongs to.
            docDraw_->Data().CrossRect = {x0, y0, x0 + PrvToFld(band->W) - 1, y0 + PrvToFld(band->H) - 1};
            slClear();
            for (int i = 0; i < doc_->cmdDFC(); ++i) {
                docDraw_->SelectByIndex(i);
                if (docDraw_->FldDraw().Cross())
                    slHiddenAddField(i);
            }
            // The clients are told once, after all crossed fields are in, not for each field.
            NotifyClients();
        }
        regionSelect_ = false;
        Printer->Preview();
        return;
    }
    // Without snapped movement the fields are not written, so a simple click cannot shift them by
    // rounding.
    if (x != downX_ || y != downY_) {
        WriteMarks();
        FocusCursor();
    }
}

void TPPUPreview::SelectNextSpatial(int, int) {}

void TPPUPreview::PrinterKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    NeedDoc();
    CancelEdit();
    const bool shift = Shift & Qt::ShiftModifier, ctrl = Shift & Qt::ControlModifier;
    switch (Key) {
        case Qt::Key_F9:
            Printer->Recalc();
            RefreshSelect();
            Printer->Preview();
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // Arrow keys move the marks by one pixel, or by a grid step with Shift; Ctrl resizes
            // instead. With a grid width of 8, Shift+Left gives dx = -8 and dy = 0. The fields
            // stay as they are until PrinterKeyUp calls WriteMarks, so a held key moves only the
            // marks.
            const int sx = shift ? gridWidth_ : 1, sy = shift ? gridHeight_ : 1;
            const int dx = Key == Qt::Key_Left ? -sx : Key == Qt::Key_Right ? sx : 0;
            const int dy = Key == Qt::Key_Up ? -sy : Key == Qt::Key_Down ? sy : 0;
            if (lock_) {
                SelectNextSpatial(dx, dy);
                break;
            }
            Key = 0;
            Printer->DrawMarks();
            if (ctrl)
                Printer->Marks().SetSize(dx, dy);
            else
                Printer->Marks().SetPosition(dx, dy);
            Printer->DrawMarks();
            break;
        }
        case Qt::Key_Insert:
        case Qt::Key_Delete: {
            // Insert pushes the fields beyond the cursor away and Delete pulls them back,
            // vertically or, with Ctrl, horizontally. Ctrl+Shift+Delete gives 8 * -1, a shift of
            // -8 in document units.
            const int step = (shift ? 8 : 1) * (Key == Qt::Key_Insert ? 1 : -1);
            if (ctrl)
                RelativeMove(cursorPos_.x(), cursorPos_.y(), step, 0);
            else
                RelativeMove(cursorPos_.x(), cursorPos_.y(), 0, step);
            break;
        }
        case Qt::Key_PageDown:
            verticalScrollBar()->setValue(verticalScrollBar()->value() + height());
            break;
        case Qt::Key_PageUp:
            verticalScrollBar()->setValue(verticalScrollBar()->value() - height());
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (Selection && !Selection->isEmpty())
                EditField(IndexOf(Selection->at(0)));
            Key = 0;
            break;
        case Qt::Key_Tab:
            EditNext();
            break;
        case Qt::Key_Backtab:
            EditPrev();
            break;
        default:
            break;
    }
}

void TPPUPreview::PrinterKeyUp(int& Key, Qt::KeyboardModifiers) {
    if (lock_)
        return;
    if (Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Up || Key == Qt::Key_Down) {
        WriteMarks();
        Key = 0;
    }
}

}  // namespace qor
