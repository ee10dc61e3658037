// The archive browser's grid as the user works it: the colours of its rows, the keys that move and mark
// records (Space and Insert toggle, Shift with an arrow marks a run, Ctrl with an arrow only moves, any
// other key clears the marks), Enter and a double click on a row choosing it, and a double click on a
// title ordering the table by that column's tag.
#include "archive/ArchView.h"

#include "archive/ArchRowColors.h"
#include "archive/ArchivGrid.h"
#include "archive/layouts/ArchiveKinds.h"
#include "platform/xbase/Sx.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

QColor colorOf(TArchColor c, const QPalette& p) {
    switch (c) {
        case TArchColor::Window:
            return p.color(QPalette::Base);
        case TArchColor::WindowText:
            return p.color(QPalette::Text);
        case TArchColor::White:
            return Qt::white;
        case TArchColor::Black:
            return Qt::black;
        case TArchColor::Red:
            return Qt::red;
        case TArchColor::Yellow:
            return Qt::yellow;
        case TArchColor::Green:
            return QColor(0, 128, 0);
        case TArchColor::ActiveCaption:
            return p.color(QPalette::Highlight);
        case TArchColor::ButtonHighlight:
            return p.color(QPalette::HighlightedText);
    }
    return p.color(QPalette::Base);
}

}  // namespace

void TfrmArchView::cellColors(uint32_t rec, bool deleted, bool selected, QColor& background, QColor& text) {
    TArchRowState row;
    row.Mode = FMode;
    row.FormTag = property("Tag").toInt();
    row.Selected = selected;
    row.Deleted = deleted;
    row.Marked = isMarked(rec);
    row.Linked = FLinked.IndexOfKey(int(rec)) >= 0;
    if (vcl::Field* status = FTables[0]->findField(u"FSTATUS"_s)) {
        row.HasStatus = true;
        row.Status = status->text();
    }
    const TArchRowColors c = ArchRowColors(row);
    background = colorOf(c.Brush, grdArchiv->palette());
    text = colorOf(c.Font, grdArchiv->palette());
}

uint32_t TfrmArchView::neighbour(uint32_t rec, int direction) const {
    TSouz& t = *FTables[0];
    if (!t.active() || rec == 0)
        return 0;
    const int before = sx_Select(t.workArea());
    const uint32_t current = sx_RecNo();
    sx_Go(rec);
    sx_Skip(direction);
    const uint32_t found = (direction > 0 ? sx_Eof() : sx_Bof()) ? 0 : sx_RecNo();
    sx_Go(current);
    sx_Select(before);
    return found;
}

void TfrmArchView::moveCursor(int direction) {
    TSouz& t = *FTables[0];
    if (neighbour(t.recNo(), direction) == 0)
        return;
    direction > 0 ? t.next() : t.prior();
    // The grid walks the table to fill its rows; the table stays on the record moved to.
    const uint32_t rec = t.recNo();
    grdArchiv->GotoRecord(rec);
    t.go(rec);
}

void TfrmArchView::toggleMark(uint32_t rec) {
    if (!FMarked.removeOne(rec))
        FMarked.append(rec);
}

void TfrmArchView::repaintGrid() {
    grdArchiv->update();
}

void TfrmArchView::grdArchivKeyDown(int& key, Qt::KeyboardModifiers shift) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if ((FMode == 0 || FMode == 2) && enter) {
        key = 0;
        btnSelect->click();
        return;
    }
    if (!(FMode == 1 || FMode == 2 || FMultiSelect) || !FTables[0]->active())
        return;
    TSouz& t = *FTables[0];
    const uint32_t current = t.recNo();
    const bool withShift = shift.testFlag(Qt::ShiftModifier);
    const bool withCtrl = shift.testFlag(Qt::ControlModifier);
    if (key == Qt::Key_Shift || key == Qt::Key_Control) {
        FAnchorRecNo = current;
        return;
    }
    if (key == Qt::Key_Space || key == Qt::Key_Insert) {
        toggleMark(current);
        moveCursor(1);
        repaintGrid();
        key = 0;
        return;
    }
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    const int direction = key == Qt::Key_Down ? 1 : -1;
    if (vertical && withShift) {
        // "Open": the record behind the move is not marked (at an end of the table the record itself).
        const uint32_t behind = neighbour(current, -direction);
        const bool open = !isMarked(behind != 0 ? behind : current);
        if (open && isMarked(current)) {
            toggleMark(current);
        } else {
            if (open && !isMarked(current))
                FMarked.append(current);
            if (const uint32_t ahead = neighbour(current, direction); ahead != 0 && !isMarked(ahead))
                FMarked.append(ahead);
        }
        repaintGrid();
        if (withCtrl) {
            moveCursor(direction);
            key = 0;
        }
        return;
    }
    if (vertical && withCtrl) {
        moveCursor(direction);
        key = 0;
        return;
    }
    if (!FMarked.isEmpty()) {
        FMarked.clear();
        repaintGrid();
    }
}

void TfrmArchView::grdArchivDblClick() {
    if (grdArchiv->MouseRow() > 0) {
        if (FMode == 0 || FMode == 2)
            btnSelect->click();
        return;
    }
    if (grdArchiv->MouseRow() != 0 || !FTables[0]->active())
        return;
    TColumnInf* column = grdArchiv->Columns().ColumnInfAt(grdArchiv->MouseCol() - 1);
    const cards::TDocFields* layout = LayoutOf(CardLayoutIndex(FDocType));
    if (!column || !layout)
        return;
    const cards::TFieldDesc* line = cards::FindFieldDesc(*layout, column->ColumnName);
    TSouz& t = *FTables[0];
    if (!line || line->IndexTag.trimmed().isEmpty())
        return;
    const int order = t.tagOrder(line->IndexTag.trimmed());
    if (order <= 0 || order == t.activeOrder())
        return;
    t.disableControls();
    t.setActiveOrder(order);
    // The archive number's column shows the newest documents first.
    if (line == layout->Items(0))
        t.last();
    else
        t.first();
    const uint32_t rec = t.recNo();
    grdArchiv->SetScope(QString());
    grdArchiv->GotoRecord(rec);
    t.go(rec);
    grdArchiv->SetCol(grdArchiv->MouseCol());
    t.enableControls();
}
