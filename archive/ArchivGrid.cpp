/*
 * Draws the cells and titles of an archive table and reports presses, key releases and drawn rows
 * to the window. A row on screen becomes an index into the base grid's row buffer by taking off
 * TopRow; the buffer gives the record number, and the engine is moved to that record before the
 * column's text is read. The selected work area is shared with the rest of the program, so code
 * that changes it here selects the earlier one again.
 */
#include "archive/ArchivGrid.h"

#include "platform/vcl/Dataset.h"
#include "platform/vcl/Field.h"
#include "platform/widgets/GridLook.h"
#include "platform/xbase/Sx.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

TArchivGrid::TArchivGrid(QWidget* parent) : TApolloGrid(parent) {
    SetOptions(Options() | goRowSelect);
    // An archive of many documents under a status or kind condition paints its first screen before the
    // walk that counts them.
    SetCountAfterPaint(true);
}

bool TArchivGrid::IsSortableColumn(TColumnInf*) {
    return false;
}

// The cell is stored before the base class handles the press, so whatever that sets off already
// reads the new position. A press outside the cells stores -1 for both, which is neither the title
// row 0 nor a data row.
void TArchivGrid::mousePressEvent(QMouseEvent* event) {
    int col = -1, row = -1;
    if (MouseToCell(event->position().toPoint(), col, row)) {
        mouseCol_ = col;
        mouseRow_ = row;
    } else {
        mouseCol_ = mouseRow_ = -1;
    }
    TApolloGrid::mousePressEvent(event);
}

void TArchivGrid::DrawDataCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) {
    // With TopRow 1, row 3 gives k = 2, the third record in the buffer. A row outside the buffer
    // causes one refill; if it is still outside, the cell is painted as plain background below.
    const int k = row - TopRow();
    if (k < 0 || k >= int(RowBuffer().size()))
        FillRowBuffer(false);
    vcl::TableDataset* table = Table();
    TColumnInf* column = Columns().ColumnInfAt(col - 1);
    if (!table || !column || k < 0 || k >= int(RowBuffer().size())) {
        painter.fillRect(rect, palette().color(QPalette::Base));
        return;
    }
    const uint32_t rec = RowBuffer()[size_t(k)];
    QString text;
    bool deleted = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    // These defaults stand when no OnCellColors handler is set or the handler leaves a colour
    // alone.
    QColor background = palette().color(QPalette::Base);
    QColor textColour = palette().color(QPalette::Text);
    {
        // The painter walks the table in the engine; the grid puts the table back on its row after paint.
        const int before = sx_Select(table->workArea());
        sx_Go(rec);
        deleted = sx_Deleted();
        text = currentText(*column, alignment);
        // The window's colours may read the row's fields: the engine stands on it.
        if (OnCellColors)
            OnCellColors(this, rec, deleted, state.Selected, background, textColour);
        sx_Select(before);
    }
    // Called once the earlier work area is selected again, so the handler does not run inside the
    // painter's own selection.
    if (state.Selected && OnSelectedRowDrawn)
        OnSelectedRowDrawn(rec);
    painter.fillRect(rect, background);
    painter.setPen(textColour);
    const QRect inner = rect.adjusted(2, 0, -1, 0);
    painter.drawText(inner, int(alignment | Qt::AlignTop) | Qt::TextSingleLine, text);
}

// Reads the table's current record, so the caller must select the area and go to the record first.
// Alignment is changed only for numeric fields; otherwise the caller's value stays.
QString TArchivGrid::currentText(TColumnInf& column, Qt::Alignment& alignment) {
    if (vcl::Field* field = column.GetField()) {
        if (field->isNumeric())
            alignment = Qt::AlignRight;
        return field->displayText();
    }
    return column.GetValueText();
}

QString TArchivGrid::CellText(int col, int row) {
    const int k = row - TopRow();
    if (k < 0 || k >= int(RowBuffer().size()))
        FillRowBuffer(false);
    vcl::TableDataset* table = Table();
    TColumnInf* column = Columns().ColumnInfAt(col - 1);
    const uint32_t rec = RecordAtRow(row);
    if (!table || !column || rec == 0)
        return {};
    const int before = sx_Select(table->workArea());
    // Unlike the painter, this can be called outside a paint, so it restores the record as well as
    // the work area.
    const uint32_t at = sx_RecNo();
    sx_Go(rec);
    Qt::Alignment alignment;
    const QString text = currentText(*column, alignment);
    sx_Go(at);
    sx_Select(before);
    return text;
}

// Reads the buffer as it stands and never refills it; CellText does the refill before calling
// this.
uint32_t TArchivGrid::RecordAtRow(int row) const {
    const int k = row - TopRow();
    if (row < 1 || k < 0 || k >= int(RowBuffer().size()))
        return 0;
    return RowBuffer()[size_t(k)];
}

void TArchivGrid::keyReleaseEvent(QKeyEvent* event) {
    // A key held down can send repeated releases; only the real one reaches the handler, while the
    // base class gets them all.
    if (OnKeyUp && !event->isAutoRepeat())
        OnKeyUp(event->key());
    TApolloGrid::keyReleaseEvent(event);
}

void TArchivGrid::DrawTitleCell(int col, const QRect& rect, QPainter& painter) {
    TColumnInf* column = Columns().ColumnInfAt(col - 1);
    if (!OnGetBtnParams || !column) {
        TApolloGrid::DrawTitleCell(col, rect, painter);
        return;
    }
    QFont font = this->font();
    QColor colour = palette().color(QPalette::ButtonText);
    bool marker = false;
    OnGetBtnParams(column, font, colour, marker);
    painter.fillRect(rect, palette().color(QPalette::Button));
    painter.setFont(font);
    painter.setPen(colour);
    QRect text = rect;
    if (marker) {
        // The order's column points down at its rows.
        const int size = std::min(8, rect.height() / 2);
        // For a title 20 high with right edge 99 and top 0, size is 8 and the tip is at (91, 11).
        // The arrow's upper side runs from 87 to 95 at height 7, and the caption's right edge
        // moves to 85, clear of it.
        const QPoint tip(rect.right() - 4 - size / 2, rect.center().y() + size / 4);
        const QPolygon arrow({QPoint(tip.x() - size / 2, tip.y() - size / 2),
                              QPoint(tip.x() + size / 2, tip.y() - size / 2), tip});
        painter.setBrush(colour);
        painter.drawPolygon(arrow);
        painter.setBrush(Qt::NoBrush);
        text.setRight(rect.right() - size - 6);
    }
    DrawWrappedCellText(painter, text, column->Caption, Qt::AlignHCenter);
}
