/*
 * A scrollable grid of texts with its own column widths and one row height, painted cell by cell
 * on the viewport. Mouse and keys end in moveTo, which sets focus_ and anchor_, makes selection_
 * the span between them, scrolls the focus into sight and emits selectionChanged. The scroll bars
 * count whole columns and rows; scrollContentsBy turns their values into leftCol_ and topRow_, on
 * which CellRect and MouseToCell base their conversion between cells and pixels. The owner can
 * take over painting with drawCell_ and see keys first with keyDown_.
 */
#include "importscheme/ui/SheetGrid.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kSizingMargin = 3;

// Takes two opposite corners in any order: (5, 2) and (3, 7) give columns 3 to 5 and rows 2 to 7.
TCellRect spanOf(TCell a, TCell b) {
    return {std::min(a.Col, b.Col), std::min(a.Row, b.Row), std::max(a.Col, b.Col), std::max(a.Row, b.Row)};
}

}  // namespace

TSheetGrid::TSheetGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only with a button down and the cursor could not change
    // over a column border.
    viewport()->setMouseTracking(true);
    // Fills cells_ and colWidths_ for the initial counts; other methods use colWidths_.front() and
    // rely on it being there.
    SetSize(colCount_, rowCount_);
}

void TSheetGrid::SetSize(int colCount, int rowCount) {
    // At least one data cell remains, which keeps the lower bound of the clamps below from passing
    // the upper one.
    colCount_ = std::max(colCount, FixedCols + 1);
    rowCount_ = std::max(rowCount, FixedRows + 1);
    cells_.resize(size_t(rowCount_));
    for (QStringList& row : cells_)
        if (row.size() > colCount_)
            row.resize(colCount_);
    // The first column keeps its width over a resize and starts at 64; columns that are added get
    // the default width.
    const int first = colWidths_.empty() ? 64 : colWidths_.front();
    colWidths_.resize(size_t(colCount_), defaultColWidth_);
    colWidths_.front() = first;
    const TCell last{colCount_ - 1, rowCount_ - 1};
    auto clamp = [&](TCell c) {
        return TCell{std::clamp(c.Col, FixedCols, last.Col), std::clamp(c.Row, FixedRows, last.Row)};
    };
    // Cursor and scroll position are pulled back into the new size: with 5 columns left, a focus
    // in column 8 goes to column 4. The selection follows without a selectionChanged.
    anchor_ = clamp(anchor_);
    focus_ = clamp(focus_);
    selection_ = spanOf(anchor_, focus_);
    leftCol_ = std::clamp(leftCol_, FixedCols, last.Col);
    topRow_ = std::clamp(topRow_, FixedRows, last.Row);
    updateScrollBars();
    viewport()->update();
}

QString TSheetGrid::Cells(int col, int row) const {
    if (row < 0 || row >= rowCount_ || col < 0 || col >= colCount_)
        return {};
    // A stored row may be shorter than the grid; value() gives an empty text for the cells it
    // lacks.
    return cells_[size_t(row)].value(col);
}

void TSheetGrid::SetCells(int col, int row, const QString& text) {
    if (row < 0 || row >= rowCount_ || col < 0 || col >= colCount_)
        return;
    // The row is lengthened just as far as this cell. No repaint is requested here or in SetRow,
    // so that is up to the caller.
    QStringList& cells = cells_[size_t(row)];
    if (cells.size() <= col)
        cells.resize(col + 1);
    cells[col] = text;
}

void TSheetGrid::SetRow(int row, const QStringList& texts) {
    if (row < 0 || row >= rowCount_)
        return;
    cells_[size_t(row)] = texts.mid(0, colCount_);
}

void TSheetGrid::SetDefaultSizes(int colWidth, int rowHeight) {
    defaultColWidth_ = colWidth;
    rowHeight_ = rowHeight;
    // Starts after the first column, which keeps its own width.
    std::fill(colWidths_.begin() + 1, colWidths_.end(), colWidth);
    updateScrollBars();
    viewport()->update();
}

int TSheetGrid::ColWidths(int col) const {
    return col >= 0 && col < colCount_ ? colWidths_[size_t(col)] : 0;
}

void TSheetGrid::SetColWidths(int col, int width) {
    if (col < 0 || col >= colCount_)
        return;
    colWidths_[size_t(col)] = std::max(width, 1);
    updateScrollBars();
    viewport()->update();
}

void TSheetGrid::SetSelection(const TCellRect& rect) {
    const TCell last{colCount_ - 1, rowCount_ - 1};
    const TCell a{std::clamp(rect.Left, FixedCols, last.Col), std::clamp(rect.Top, FixedRows, last.Row)};
    const TCell b{std::clamp(rect.Right, FixedCols, last.Col), std::clamp(rect.Bottom, FixedRows, last.Row)};
    selection_ = spanOf(a, b);
    // The focus goes to the top left and the anchor to the bottom right, so a later Shift+arrow
    // moves the top left corner: from columns 2 to 4, Shift+Right leaves 3 to 4.
    focus_ = {selection_.Left, selection_.Top};
    anchor_ = {selection_.Right, selection_.Bottom};
    viewport()->update();
    emit selectionChanged();
}

bool TSheetGrid::InSelection(int col, int row) const {
    return selection_.contains(col, row);
}

void TSheetGrid::ScrollTo(int col, int row) {
    // Bar value 0 stands for the first data cell. The bars limit the value to their range, so a
    // cell near the end may not reach the top left corner.
    horizontalScrollBar()->setValue(col - FixedCols);
    verticalScrollBar()->setValue(row - FixedRows);
}

bool TSheetGrid::IsCellVisible(int col, int row) const {
    const QRect r = CellRect(col, row);
    return !r.isEmpty() && viewport()->rect().intersects(r);
}

// The left pixel of a column, or -1 when it is scrolled out to the left. With a first column of
// 64, leftCol_ 3 and widths of 50, column 5 starts at 64 + 100 = 164.
int TSheetGrid::colLeft(int col) const {
    if (col < FixedCols)
        return 0;
    if (col < leftCol_)
        return -1;
    int x = colWidths_.front();
    for (int c = leftCol_; c < col; ++c)
        x += colWidths_[size_t(c)];
    return x;
}

// Empty for a cell outside the grid or scrolled out to the left or top. A cell past the right or
// bottom edge still gets its rectangle, so callers test it against the viewport. With one fixed
// row, topRow_ 10 and a height of 20, row 12 lies at y = (12 - 10 + 1) * 20 = 60.
QRect TSheetGrid::CellRect(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return {};
    const int x = colLeft(col);
    if (x < 0 || (row >= FixedRows && row < topRow_))
        return {};
    const int y = row < FixedRows ? 0 : (row - topRow_ + FixedRows) * rowHeight_;
    return {x, y, colWidths_[size_t(col)], rowHeight_};
}

// The reverse of CellRect: with the same numbers y = 65 gives 65 / 20 = 3, then 3 - 1 + 10 = row
// 12. A point beyond the last column or row gives (-1, -1).
TCell TSheetGrid::MouseToCell(const QPoint& point) const {
    if (point.x() < 0 || point.y() < 0)
        return {-1, -1};
    int col = -1;
    if (point.x() < colWidths_.front()) {
        col = 0;
    } else {
        int x = colWidths_.front();
        for (int c = leftCol_; c < colCount_; ++c) {
            x += colWidths_[size_t(c)];
            if (point.x() < x) {
                col = c;
                break;
            }
        }
    }
    int row = point.y() / rowHeight_;
    if (row >= FixedRows)
        row = row - FixedRows + topRow_;
    if (col < 0 || row >= rowCount_)
        return {-1, -1};
    return {col, row};
}

void TSheetGrid::updateScrollBars() {
    const int shownRows = std::max(1, viewport()->height() / std::max(rowHeight_, 1) - FixedRows);
    verticalScrollBar()->setRange(0, std::max(0, rowCount_ - FixedRows - shownRows));
    verticalScrollBar()->setPageStep(shownRows);
    int shownCols = 0;
    // Widths differ, so the columns that fit whole are counted back from the last one, which lets
    // the final scroll position show the end of the sheet. In 300 pixels with a first column of 64
    // and others of 80 the sums are 144, 224 and 304, so two fit.
    for (int c = colCount_ - 1, x = colWidths_.front(); c >= FixedCols; --c, ++shownCols) {
        x += colWidths_[size_t(c)];
        if (x > viewport()->width())
            break;
    }
    shownCols = std::max(shownCols, 1);
    horizontalScrollBar()->setRange(0, std::max(0, colCount_ - FixedCols - shownCols));
    horizontalScrollBar()->setPageStep(shownCols);
}

void TSheetGrid::scrollContentsBy(int, int) {
    // The distances passed in are not used: the position comes from the bars, and everything is
    // repainted because the fixed cells must stay in place.
    leftCol_ = FixedCols + horizontalScrollBar()->value();
    topRow_ = FixedRows + verticalScrollBar()->value();
    viewport()->update();
}

void TSheetGrid::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void TSheetGrid::paintDefault(QPainter& painter, int col, int row, const QRect& rect, bool selected) const {
    const bool fixed = col < FixedCols || row < FixedRows;
    painter.fillRect(rect, fixed ? palette().button() : selected ? palette().highlight() : palette().base());
    painter.setPen(fixed      ? palette().buttonText().color()
                   : selected ? palette().highlightedText().color()
                              : palette().text().color());
    painter.drawText(rect.adjusted(2, 0, -1, 0), Qt::AlignVCenter | Qt::AlignLeft, Cells(col, row));
}

void TSheetGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    auto paintCell = [&](int col, int row) {
        const QRect rect = CellRect(col, row);
        if (rect.isEmpty() || !rect.intersects(area))
            return;
        // Clip, pen and font are restored after each cell, so nothing drawCell_ sets reaches the
        // next one.
        painter.save();
        painter.setClipRect(rect);
        const bool selected = col >= FixedCols && row >= FixedRows && InSelection(col, row);
        if (drawCell_)
            drawCell_(painter, col, row, rect, selected);
        else
            paintDefault(painter, col, row, rect, selected);
        painter.restore();
    };
    const int lastRow = std::min(rowCount_ - 1, topRow_ + area.height() / std::max(rowHeight_, 1));
    // Goes from the fixed row straight to the first row in view: with topRow_ 10 the rows are 0,
    // 10, 11 and so on. The last row may lie below the viewport, and paintCell then skips it.
    for (int row = 0; row <= lastRow; row = row < FixedRows ? topRow_ : row + 1) {
        paintCell(0, row);
        for (int col = leftCol_, x = colWidths_.front(); col < colCount_ && x < area.width(); ++col) {
            paintCell(col, row);
            x += colWidths_[size_t(col)];
        }
    }
}

// The column whose right border is within the margin of the point, or -1; borders are caught in
// the fixed row alone. A column at 64 with width 80 ends at 144, so x from 141 to 147 hits it.
int TSheetGrid::sizingBorder(const QPoint& point) const {
    if (point.y() >= rowHeight_ * FixedRows)
        return -1;
    for (int col = 0; col < colCount_; ++col) {
        const QRect r = CellRect(col, 0);
        if (!r.isEmpty() && std::abs(point.x() - (r.right() + 1)) <= kSizingMargin)
            return col;
    }
    return -1;
}

void TSheetGrid::moveTo(int col, int row, bool extend) {
    // The clamp lets callers pass a position one step or one page beyond the grid.
    focus_ = {std::clamp(col, FixedCols, colCount_ - 1), std::clamp(row, FixedRows, rowCount_ - 1)};
    if (!extend)
        anchor_ = focus_;
    selection_ = spanOf(anchor_, focus_);
    // keep the current cell in sight
    if (focus_.Row < topRow_)
        verticalScrollBar()->setValue(focus_.Row - FixedRows);
    else if (focus_.Row >= topRow_ + verticalScrollBar()->pageStep())
        verticalScrollBar()->setValue(focus_.Row - FixedRows - verticalScrollBar()->pageStep() + 1);
    // Scrolls no further than needed: with one fixed column, leftCol_ 3 and a page of 4, focus
    // column 7 sets the bar to 3, so columns 4 to 7 show.
    if (focus_.Col < leftCol_)
        horizontalScrollBar()->setValue(focus_.Col - FixedCols);
    else if (focus_.Col >= leftCol_ + horizontalScrollBar()->pageStep())
        horizontalScrollBar()->setValue(focus_.Col - FixedCols - horizontalScrollBar()->pageStep() + 1);
    viewport()->update();
    emit selectionChanged();
}

void TSheetGrid::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton) {
        // A press on a column border starts sizing and neither selects nor emits cellPressed.
        sizingCol_ = sizingBorder(e->position().toPoint());
        if (sizingCol_ >= 0)
            return;
    }
    const TCell cell = MouseToCell(e->position().toPoint());
    if (cell.Col < FixedCols || cell.Row < FixedRows)
        return;
    if (e->button() == Qt::LeftButton) {
        selecting_ = true;
        moveTo(cell.Col, cell.Row, e->modifiers() & Qt::ShiftModifier);
    }
    // Emitted for other buttons too, which leave the selection as it was.
    emit cellPressed(cell.Col, cell.Row);
}

void TSheetGrid::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (sizingCol_ >= 0) {
        SetColWidths(sizingCol_, p.x() - CellRect(sizingCol_, 0).left());
        return;
    }
    viewport()->setCursor(sizingBorder(p) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    if (!selecting_ || !(e->buttons() & Qt::LeftButton))
        return;
    const TCell cell = MouseToCell(p);
    // Moves within the focus cell are ignored, or each of them would repaint and emit
    // selectionChanged. The anchor stays where the press put it.
    if (cell.Col >= FixedCols && cell.Row >= FixedRows && !(cell == focus_))
        moveTo(cell.Col, cell.Row, true);
}

void TSheetGrid::mouseReleaseEvent(QMouseEvent*) {
    selecting_ = false;
    sizingCol_ = -1;
}

void TSheetGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const TCell cell = MouseToCell(e->position().toPoint());
    if (cell.Col >= FixedCols && cell.Row >= FixedRows)
        emit cellDoubleClicked(cell.Col, cell.Row);
}

void TSheetGrid::keyPressEvent(QKeyEvent* e) {
    // The owner's handler goes first; when it returns true the key is used up and the cursor
    // stays.
    if (keyDown_ && keyDown_(e))
        return;
    const bool extend = e->modifiers() & Qt::ShiftModifier;
    const int page = verticalScrollBar()->pageStep();
    switch (e->key()) {
        case Qt::Key_Left:
            moveTo(focus_.Col - 1, focus_.Row, extend);
            break;
        case Qt::Key_Right:
            moveTo(focus_.Col + 1, focus_.Row, extend);
            break;
        case Qt::Key_Up:
            moveTo(focus_.Col, focus_.Row - 1, extend);
            break;
        case Qt::Key_Down:
            moveTo(focus_.Col, focus_.Row + 1, extend);
            break;
        case Qt::Key_PageUp:
            moveTo(focus_.Col, focus_.Row - page, extend);
            break;
        case Qt::Key_PageDown:
            moveTo(focus_.Col, focus_.Row + page, extend);
            break;
        case Qt::Key_Home:
            moveTo(FixedCols, focus_.Row, extend);
            break;
        case Qt::Key_End:
            moveTo(colCount_ - 1, focus_.Row, extend);
            break;
        default:
            // Keys not handled here go to the base class.
            QAbstractScrollArea::keyPressEvent(e);
            return;
    }
}

bool TSheetGrid::viewportEvent(QEvent* e) {
    // a text wider than its cell shows whole as a hint at the mouse
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const TCell cell = MouseToCell(help->pos());
        // Outside the cells the position is (-1, -1), whose text is empty, so the hint is hidden.
        const QString text = Cells(cell.Col, cell.Row);
        if (!text.isEmpty() && fontMetrics().horizontalAdvance(text) + 4 > ColWidths(cell.Col))
            QToolTip::showText(help->globalPos(), text, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}
