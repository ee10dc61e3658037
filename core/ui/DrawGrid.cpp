/*
 * Holds the counts, widths and current cell of a grid and paints it from its top-left corner. The
 * setters clamp a value into range instead of refusing it, and each schedules a repaint. Painting
 * goes cell by cell: background, then the owner's OnDrawCell, then the frame of the current cell
 * and the separating lines, which therefore lie over what the owner drew.
 */
#include "core/ui/DrawGrid.h"

#include <QPainter>

#include <algorithm>

TDrawGrid::TDrawGrid(QWidget* parent) : QWidget(parent) {
    SetColCount(5);
    SetRowCount(5);
    fixedCols_ = 1;
    fixedRows_ = 1;
    col_ = 1;
    row_ = 1;
}

void TDrawGrid::SetColCount(int count) {
    count = std::max(count, 0);
    while (colWidths_.size() > count)
        colWidths_.removeLast();
    while (colWidths_.size() < count)
        colWidths_.append(defaultColWidth_);
    // Shrinking pulls the fixed columns and the current cell along: with column 4 current, a count
    // of 3 makes column 2 current. An empty grid keeps 0 although no such column exists.
    fixedCols_ = std::min(fixedCols_, count);
    col_ = std::clamp(col_, 0, std::max(count - 1, 0));
    update();
}

void TDrawGrid::SetRowCount(int count) {
    rowCount_ = std::max(count, 0);
    fixedRows_ = std::min(fixedRows_, rowCount_);
    row_ = std::clamp(row_, 0, std::max(rowCount_ - 1, 0));
    updateGeometry();
    update();
}

void TDrawGrid::SetFixedCols(int count) {
    fixedCols_ = std::clamp(count, 0, ColCount());
    update();
}

void TDrawGrid::SetFixedRows(int count) {
    fixedRows_ = std::clamp(count, 0, rowCount_);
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

void TDrawGrid::SetCol(int col) {
    col_ = std::clamp(col, 0, std::max(ColCount() - 1, 0));
    update();
}

void TDrawGrid::SetRow(int row) {
    row_ = std::clamp(row, 0, std::max(rowCount_ - 1, 0));
    update();
}

QSize TDrawGrid::sizeHint() const {
    int width = 0;
    for (int w : colWidths_)
        width += w + 1;
    // Each column and row brings a line of one pixel, plus one for the outer edge: five columns of
    // 64 and five rows of 22 give 326 by 116.
    return {width + 1, rowCount_ * (defaultRowHeight_ + 1) + 1};
}

void TDrawGrid::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const QColor fixed = palette().color(QPalette::Button);
    const QColor lines = palette().color(QPalette::Mid);
    int y = 0;
    // Rows and columns outside the widget are skipped, so OnDrawCell is not called for them.
    for (int r = 0; r < rowCount_ && y < height(); ++r, y += defaultRowHeight_ + 1) {
        int x = 0;
        for (int c = 0; c < ColCount() && x < width(); ++c) {
            const QRect cell(x, y, colWidths_[c], defaultRowHeight_);
            p.fillRect(cell, r < fixedRows_ || c < fixedCols_ ? fixed : palette().color(QPalette::Base));
            if (OnDrawCell)
                OnDrawCell(this, c, r, cell, p);
            if (r == row_ && c == col_)
                p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setPen(lines);
            p.drawLine(cell.topRight() + QPoint(1, 0), cell.bottomRight() + QPoint(1, 1));
            p.drawLine(cell.bottomLeft() + QPoint(0, 1), cell.bottomRight() + QPoint(1, 1));
            x += colWidths_[c] + 1;
        }
    }
}
