/*
 * Paints a grid of cells and turns keys, mouse and wheel into a current cell (col_, row_) and a
 * first scrolled row (topRow_). Each row and column is followed by one pixel for the grid line,
 * which is why the sums add 1. FocusCell serves the user's moves and asks SelectCell first, while
 * SetCol and SetRow move without asking; a row change ends in scrollIntoView and SetTopRow, which
 * reports through TopLeftChanged. Painting and hit testing both walk the rows with
 * forEachShownRow, so they agree on where a row stands.
 */
#include "platform/widgets/DrawGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

TDrawGrid::TDrawGrid(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    vertical_ = new QScrollBar(Qt::Vertical, this);
    vertical_->hide();
    // The bar counts from 0 while the top row counts from fixedRows_. The flag keeps
    // updateScrollBar's own changes from coming back here as scrolling.
    connect(vertical_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncingScrollBar_)
            SetTopRow(value + fixedRows_);
    });
    SetColCount(5);
    SetRowCount(5);
    fixedCols_ = 1;
    fixedRows_ = 1;
    col_ = 1;
    row_ = 1;
    topRow_ = 1;
}

void TDrawGrid::SetColCount(int count) {
    count = std::max(count, 0);
    while (colWidths_.size() > count)
        colWidths_.removeLast();
    while (colWidths_.size() < count)
        colWidths_.append(defaultColWidth_);
    fixedCols_ = std::min(fixedCols_, count);
    col_ = std::clamp(col_, 0, std::max(count - 1, 0));
    update();
}

// The order matters: the heights and fixedRows_ must fit the new count before MaxTopRow runs,
// since it indexes rowHeights_ for the fixed rows and the last rows. The current row and the top
// row are pulled into range without SelectCell or TopLeftChanged being called.
void TDrawGrid::SetRowCount(int count) {
    rowCount_ = std::max(count, 0);
    while (rowHeights_.size() > rowCount_)
        rowHeights_.removeLast();
    while (rowHeights_.size() < rowCount_)
        rowHeights_.append(defaultRowHeight_);
    fixedRows_ = std::min(fixedRows_, rowCount_);
    row_ = std::clamp(row_, 0, std::max(rowCount_ - 1, 0));
    topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow());
    updateScrollBar();
    updateGeometry();
    update();
}

void TDrawGrid::SetFixedCols(int count) {
    fixedCols_ = std::clamp(count, 0, ColCount());
    update();
}

// The top row may never lie among the fixed rows, so raising the count pushes it down.
void TDrawGrid::SetFixedRows(int count) {
    fixedRows_ = std::clamp(count, 0, rowCount_);
    topRow_ = std::max(topRow_, fixedRows_);
    updateScrollBar();
    update();
}

int TDrawGrid::ColWidth(int col) const {
    return col >= 0 && col < ColCount() ? colWidths_[col] : 0;
}

void TDrawGrid::SetColWidth(int col, int width) {
    if (col >= 0 && col < ColCount())
        colWidths_[col] = std::max(width, 0);
    update();
}

int TDrawGrid::RowHeight(int row) const {
    return row >= 0 && row < rowCount_ ? rowHeights_[row] : 0;
}

void TDrawGrid::SetRowHeight(int row, int height) {
    // An unchanged height returns early, so setting the same heights repeatedly causes no repaint.
    if (row < 0 || row >= rowCount_ || rowHeights_[row] == std::max(height, 0))
        return;
    rowHeights_[row] = std::max(height, 0);
    updateScrollBar();
    update();
}

// Overwrites heights set for single rows as well.
void TDrawGrid::SetDefaultRowHeight(int height) {
    defaultRowHeight_ = std::max(height, 1);
    for (int& h : rowHeights_)
        h = defaultRowHeight_;
    updateScrollBar();
    update();
}

void TDrawGrid::SetOptions(unsigned options) {
    options_ = options;
    update();
}

void TDrawGrid::SetCol(int col) {
    col_ = std::clamp(col, 0, std::max(ColCount() - 1, 0));
    update();
}

// Scrolls the row into view but does not ask SelectCell; fixed rows are accepted too.
void TDrawGrid::SetRow(int row) {
    row_ = std::clamp(row, 0, std::max(rowCount_ - 1, 0));
    scrollIntoView(row_);
    update();
}

void TDrawGrid::PlaceCurrent(int col, int row) {
    SetCol(col);
    SetRow(row);
}

// Goes through SetRow, so SelectCell is not asked. Upwards it stops at row 1, and on the last row
// a step down does nothing.
void TDrawGrid::StepRowFromEditor(bool down) {
    if (down && row_ < rowCount_ - 1)
        SetRow(row_ + 1);
    else if (!down && row_ >= 2)
        SetRow(row_ - 1);
}

bool TDrawGrid::SelectCell(int /*col*/, int /*row*/) {
    return true;
}

// Callers may pass positions outside the grid, such as row_ - page; they are clamped to the data
// cells. The inner min keeps the lower bound from passing the upper one when all rows or columns
// are fixed. SelectCell runs while col_ and row_ still hold the old cell, and a refusal leaves
// everything as it was.
void TDrawGrid::FocusCell(int col, int row) {
    col = std::clamp(col, std::min(fixedCols_, ColCount() - 1), std::max(ColCount() - 1, 0));
    row = std::clamp(row, std::min(fixedRows_, rowCount_ - 1), std::max(rowCount_ - 1, 0));
    if ((col == col_ && row == row_) || !SelectCell(col, row))
        return;
    col_ = col;
    row_ = row;
    scrollIntoView(row);
    update();
}

// The largest top row that still fills the view: it starts at the last row and goes up while whole
// rows fit. With 11 rows of height 20, one of them fixed, and 100 pixels of room, rows 10, 9, 8
// and 7 take 84 and a fifth would make 105, so the result is 7. The last row counts even when it
// is taller than the room. The result is never below fixedRows_, which the clamps on topRow_ rely
// on.
int TDrawGrid::MaxTopRow() const {
    const int room = dataHeight();
    int maxTop = std::max(rowCount_ - 1, fixedRows_);
    // Without data rows maxTop equals rowCount_ here, which is no valid index into rowHeights_.
    int used = rowCount_ > fixedRows_ ? rowHeights_[maxTop] + 1 : 0;
    while (maxTop > fixedRows_ && used + rowHeights_[maxTop - 1] + 1 <= room) {
        --maxTop;
        used += rowHeights_[maxTop] + 1;
    }
    return maxTop;
}

// Scrolls without touching the current cell. TopLeftChanged comes last and only on a real change,
// so an override sees the new top row and the updated scroll bar.
void TDrawGrid::SetTopRow(int row) {
    row = std::clamp(row, fixedRows_, MaxTopRow());
    if (row == topRow_)
        return;
    topRow_ = row;
    updateScrollBar();
    update();
    TopLeftChanged();
}

void TDrawGrid::TopLeftChanged() {
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

int TDrawGrid::dataHeight() const {
    int fixed = 0;
    for (int r = 0; r < fixedRows_; ++r)
        fixed += rowHeights_[r] + 1;
    return std::max(height() - fixed, 0);
}

// Counts only rows that fit completely, but at least 1 when there are data rows, so that paging
// and scrollIntoView still advance when a row is taller than the view.
int TDrawGrid::VisibleRowCount() const {
    const int room = dataHeight();
    int used = 0;
    int count = 0;
    for (int r = topRow_; r < rowCount_; ++r) {
        used += rowHeights_[r] + 1;
        if (used > room)
            break;
        ++count;
    }
    return std::max(count, rowCount_ > fixedRows_ ? 1 : 0);
}

int TDrawGrid::VisibleRowsHeight() const {
    int total = 0;
    for (int r = 0; r < fixedRows_; ++r)
        total += rowHeights_[r] + 1;
    const int last = std::min(rowCount_, topRow_ + VisibleRowCount());
    for (int r = topRow_; r < last; ++r)
        total += rowHeights_[r] + 1;
    return total;
}

// The rectangle leaves out the grid line. It is empty for a row scrolled off above topRow_ or
// starting below the widget's bottom; a column beyond the right edge still gets its rectangle.
QRect TDrawGrid::CellRect(int col, int row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_ || (row >= fixedRows_ && row < topRow_))
        return {};
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += colWidths_[c] + 1;
    int y = 0;
    if (row < fixedRows_) {
        for (int r = 0; r < row; ++r)
            y += rowHeights_[r] + 1;
    } else {
        for (int r = 0; r < fixedRows_; ++r)
            y += rowHeights_[r] + 1;
        for (int r = topRow_; r < row; ++r) {
            y += rowHeights_[r] + 1;
            if (y >= height())
                return {};
        }
    }
    if (y >= height())
        return {};
    return {x, y, colWidths_[col], rowHeights_[row]};
}

bool TDrawGrid::MouseToCell(const QPoint& point, int& col, int& row) const {
    col = row = -1;
    int x = 0;
    for (int c = 0; c < ColCount(); ++c) {
        // The upper bound is inclusive, so the grid line belongs to the cell before it and no gap
        // is left: a column at x 0 with width 50 takes 0 to 50, and the next starts at 51.
        if (point.x() >= x && point.x() <= x + colWidths_[c]) {
            col = c;
            break;
        }
        x += colWidths_[c] + 1;
    }
    forEachShownRow([&](int r, int y) {
        if (point.y() < y || point.y() > y + rowHeights_[r])
            return true;
        row = r;
        return false;
    });
    return col >= 0 && row >= 0;
}

TGridDrawState TDrawGrid::CellState(int col, int row) const {
    TGridDrawState state;
    state.Fixed = col < fixedCols_ || row < fixedRows_;
    state.Selected = !state.Fixed && row == row_ && (col == col_ || HasOption(goRowSelect));
    state.Focused = row == row_ && col == col_ && hasFocus();
    return state;
}

// The widths are moved before ColumnMoved is called, so an override finds them in the new order.
// The current column keeps its index and does not follow the moved column.
void TDrawGrid::MoveColumn(int from, int to) {
    if (from < 0 || from >= ColCount() || to < 0 || to >= ColCount() || from == to)
        return;
    colWidths_.move(from, to);
    ColumnMoved(from, to);
    update();
}

void TDrawGrid::ColumnMoved(int from, int to) {
    if (OnColumnMoved)
        OnColumnMoved(this, from, to);
}

void TDrawGrid::RowMoved(int from, int to) {
    if (OnRowMoved)
        OnRowMoved(this, from, to);
}

void TDrawGrid::MoveRow(int from, int to) {
    if (from < 0 || from >= rowCount_ || to < 0 || to >= rowCount_ || from == to)
        return;
    rowHeights_.move(from, to);
    RowMoved(from, to);
    update();
}

void TDrawGrid::updateScrollBar() {
    if (!vertical_)
        return;
    const int maxTop = MaxTopRow();
    // Set before setRange, since a smaller range can already change the value and send
    // valueChanged.
    syncingScrollBar_ = true;
    vertical_->setRange(0, maxTop - fixedRows_);
    vertical_->setPageStep(std::max(VisibleRowCount(), 1));
    vertical_->setValue(topRow_ - fixedRows_);
    syncingScrollBar_ = false;
    const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    vertical_->setGeometry(width() - w, 0, w, height());
    vertical_->setVisible(maxTop > fixedRows_);
}

void TDrawGrid::scrollIntoView(int row) {
    if (row < fixedRows_)
        return;
    if (row < topRow_) {
        SetTopRow(row);
        return;
    }
    // Puts the row at the bottom of the view: with top row 1 and 4 rows visible, row 6 makes row 3
    // the top, showing 3 to 6.
    const int visible = VisibleRowCount();
    if (row >= topRow_ + visible)
        SetTopRow(row - visible + 1);
}

// Asks for room for at most 12 rows, fixed ones included, so a long table does not ask for a huge
// window.
QSize TDrawGrid::sizeHint() const {
    int width = 0;
    for (int w : colWidths_)
        width += w + 1;
    int height = 0;
    for (int r = 0; r < std::min(rowCount_, 12); ++r)
        height += rowHeights_[r] + 1;
    return {width + 1, height + 1};
}

void TDrawGrid::DrawCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) {
    painter.fillRect(rect, state.Fixed ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
    if (OnDrawCell)
        OnDrawCell(this, col, row, rect, painter);
    // Drawn after OnDrawCell, so the callback's painting cannot cover the frame of the current
    // cell.
    if (row == row_ && col == col_) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void TDrawGrid::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const QColor lines = palette().color(QPalette::Mid);
    forEachShownRow([&](int r, int y) {
        int x = 0;
        for (int c = 0; c < ColCount() && x < width(); ++c) {
            const QRect cell(x, y, colWidths_[c], rowHeights_[r]);
            const TGridDrawState state = CellState(c, r);
            // The clip keeps a cell's text out of its neighbours. It has to be restored before the
            // lines are drawn, because they lie one pixel outside the cell.
            p.save();
            p.setClipRect(cell);
            DrawCell(c, r, cell, state, p);
            p.restore();
            const bool drawLines = state.Fixed ? (options_ & (goFixedVertLine | goFixedHorzLine)) != 0
                                               : (options_ & (goVertLine | goHorzLine)) != 0;
            if (drawLines) {
                p.setPen(lines);
                p.drawLine(cell.topRight() + QPoint(1, 0), cell.bottomRight() + QPoint(1, 1));
                p.drawLine(cell.bottomLeft() + QPoint(0, 1), cell.bottomRight() + QPoint(1, 1));
            }
            x += colWidths_[c] + 1;
        }
        return true;
    });
}

// Visits the fixed rows, then jumps to topRow_ and goes on to the bottom edge, passing each row's
// y. The visitor returns false to stop early.
void TDrawGrid::forEachShownRow(const std::function<bool(int row, int y)>& visit) const {
    int y = 0;
    for (int r = 0; r < rowCount_ && y < height(); ++r) {
        if (r == fixedRows_)
            r = topRow_;
        // The row is checked again because the jump to topRow_ may have changed it.
        if (r >= rowCount_ || !visit(r, y))
            break;
        y += rowHeights_[r] + 1;
    }
}

void TDrawGrid::KeyDown(int& key, Qt::KeyboardModifiers shift) {
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TDrawGrid::KeyPress(QChar& key) {
    if (OnKeyPress)
        OnKeyPress(this, key);
}

// Returns true for a movement key even when the cell could not move, so at the edge of the grid
// the key is still used up.
bool TDrawGrid::MoveByKey(int key, Qt::KeyboardModifiers shift) {
    const bool ctrl = shift & Qt::ControlModifier;
    const int page = std::max(VisibleRowCount(), 1);
    switch (key) {
        case Qt::Key_Up:
            FocusCell(col_, row_ - 1);
            return true;
        case Qt::Key_Down:
            FocusCell(col_, row_ + 1);
            return true;
        case Qt::Key_Left:
            FocusCell(col_ - 1, row_);
            return true;
        case Qt::Key_Right:
            FocusCell(col_ + 1, row_);
            return true;
        case Qt::Key_PageUp:
            FocusCell(col_, row_ - page);
            return true;
        case Qt::Key_PageDown:
            FocusCell(col_, row_ + page);
            return true;
        case Qt::Key_Home:
            ctrl ? FocusCell(col_, fixedRows_) : FocusCell(fixedCols_, row_);
            return true;
        case Qt::Key_End:
            ctrl ? FocusCell(col_, rowCount_ - 1) : FocusCell(ColCount() - 1, row_);
            return true;
        case Qt::Key_Tab:
            if (!HasOption(goTabs))
                return false;
            if (shift & Qt::ShiftModifier)
                col_ > fixedCols_ ? FocusCell(col_ - 1, row_) : FocusCell(ColCount() - 1, row_ - 1);
            else
                col_ < ColCount() - 1 ? FocusCell(col_ + 1, row_) : FocusCell(fixedCols_, row_ + 1);
            return true;
        default:
            return false;
    }
}

// A key passes through KeyDown, then the cell movement, then the focus change for Tab, and last
// KeyPress for a single character. KeyDown can swallow it by setting it to 0.
void TDrawGrid::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    Qt::KeyboardModifiers shift = event->modifiers();
    // Qt reports Shift+Tab as a key of its own; turned into Tab with Shift, it needs no separate
    // case further on.
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        shift |= Qt::ShiftModifier;
    }
    const int pressed = key;
    KeyDown(key, shift);
    if (key == 0)
        return;
    if (MoveByKey(key, shift))
        return;
    if (pressed == Qt::Key_Tab && !HasOption(goTabs)) {
        // Calls the base class by name, since this class's own version always refuses to move the
        // focus.
        QWidget::focusNextPrevChild(!(shift & Qt::ShiftModifier));
        return;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        QChar c = text[0];
        KeyPress(c);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TDrawGrid::focusNextPrevChild(bool /*next*/) {
    // Tab and Shift+Tab go through the key handling, which may keep them in the grid.
    return false;
}

void TDrawGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), at);
    if (focusPolicy() != Qt::NoFocus && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    int col = 0;
    int row = 0;
    drag_ = Drag::None;
    if (event->button() != Qt::LeftButton || !MouseToCell(at, col, row))
        return;
    if (row < fixedRows_) {
        // Near a column's right edge the title sizes the column; elsewhere it may move it.
        const QRect cell = CellRect(col, row);
        // right() is the last pixel inside the cell, so a column at x 0 with width 50 is sized by
        // a press at x 47 to 50, the grid line included.
        if (HasOption(goColSizing) && at.x() >= cell.right() - 2) {
            drag_ = Drag::SizeColumn;
            dragFrom_ = col;
        } else if (HasOption(goColMoving) && col >= fixedCols_) {
            drag_ = Drag::MoveColumn;
            dragFrom_ = col;
        }
        return;
    }
    // A press in the fixed columns can start a row move but leaves the current cell alone.
    if (col < fixedCols_) {
        if (HasOption(goRowMoving) && row >= fixedRows_) {
            drag_ = Drag::MoveRow;
            dragFrom_ = row;
        }
        return;
    }
    FocusCell(col, row);
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == Drag::SizeColumn) {
        const QRect cell = CellRect(dragFrom_, 0);
        // The column follows the mouse live, and a width of at least 2 keeps it visible and able
        // to be grabbed again.
        SetColWidth(dragFrom_, std::max(int(event->position().x()) - cell.left(), 2));
    }
    QWidget::mouseMoveEvent(event);
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The drag is cleared before any hook runs, so code called from here finds none in progress.
    // Moves take effect only now, and releasing outside the cells drops them; OnMouseUp comes last
    // and sees the new order.
    const Drag drag = std::exchange(drag_, Drag::None);
    int col = 0;
    int row = 0;
    if (drag == Drag::SizeColumn) {
        ColumnSized();
    } else if (drag != Drag::None && MouseToCell(at, col, row)) {
        if (drag == Drag::MoveColumn && col >= fixedCols_ && col != dragFrom_)
            MoveColumn(dragFrom_, col);
        else if (drag == Drag::MoveRow && row >= fixedRows_ && row != dragFrom_)
            MoveRow(dragFrom_, row);
    }
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), at);
}

void TDrawGrid::ColumnSized() {}

// The base class would treat the second press as an ordinary mouse press; leaving it out means a
// double click starts no second drag.
void TDrawGrid::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
    if (OnDblClick)
        OnDblClick(this);
}

void TDrawGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (OnEnter)
        OnEnter(this);
}

void TDrawGrid::wheelEvent(QWheelEvent* event) {
    // A wheel notch is 120 units and scrolls three rows: a delta of -240 gives -2 steps and moves
    // the top row down by 6. SetTopRow clamps the result.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        SetTopRow(topRow_ - steps * 3);
    event->accept();
}

void TDrawGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A grid that grew shows the rows above its top row where there is room for them: placed while it
    // was small, the top row would keep them out of sight with no scroll bar to reach them.
    if (topRow_ > MaxTopRow())
        SetTopRow(MaxTopRow());
    // Needed even when the top row stays, because the bar's position, range and page step depend
    // on the widget's size.
    updateScrollBar();
}
