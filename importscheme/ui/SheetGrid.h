// The designer's sheet grid: one view that paints the texts of a sheet as a string grid does, a fixed
// first row and column for the numbers, a rectangular cell selection made with the mouse or the keys,
// columns sized by dragging the fixed row's borders. Cells are painted by a handler its owner gives, so
// no widget stands for a cell. Columns and rows are counted from 0, the fixed ones included.
#pragma once

#include "importscheme/ImportSchema.h"

#include <QAbstractScrollArea>
#include <QStringList>

#include <functional>
#include <vector>

class TSheetGrid : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit TSheetGrid(QWidget* parent = nullptr);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    // Keeps the texts of the cells that stay.
    void SetSize(int colCount, int rowCount);
    static constexpr int FixedCols = 1;
    static constexpr int FixedRows = 1;

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    // One row's texts from column 0 on.
    void SetRow(int row, const QStringList& texts);

    int DefaultColWidth() const { return defaultColWidth_; }
    int DefaultRowHeight() const { return rowHeight_; }
    // Every column but the first takes the width; all rows take the height.
    void SetDefaultSizes(int colWidth, int rowHeight);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);

    // The selected block, in grid cells, from the cell where it was started to the current cell.
    const TCellRect& Selection() const { return selection_; }
    // The current cell becomes the block's top left one.
    void SetSelection(const TCellRect& rect);
    int Col() const { return focus_.Col; }
    int Row() const { return focus_.Row; }
    int LeftCol() const { return leftCol_; }
    int TopRow() const { return topRow_; }
    // Scrolls so that the cell is the first one shown, as far as the grid allows.
    void ScrollTo(int col, int row);
    bool IsCellVisible(int col, int row) const;

    // The cell's rectangle in the viewport; empty for a cell scrolled out of sight.
    QRect CellRect(int col, int row) const;
    // The cell under a viewport point; (-1, -1) outside the cells.
    TCell MouseToCell(const QPoint& point) const;

    // Paints one cell; the default paints the text on the window colour.
    using DrawCellHandler = std::function<void(QPainter&, int col, int row, const QRect&, bool selected)>;
    void SetDrawCell(DrawCellHandler handler) { drawCell_ = std::move(handler); }
    // Sees a key first; true consumes it.
    using KeyHandler = std::function<bool(QKeyEvent*)>;
    void SetKeyDown(KeyHandler handler) { keyDown_ = std::move(handler); }

    bool InSelection(int col, int row) const;
    // Repaints every cell.
    void Invalidate() { viewport()->update(); }

  signals:
    void selectionChanged();
    // A mouse press on a data cell, after the selection took it.
    void cellPressed(int col, int row);
    void cellDoubleClicked(int col, int row);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* e) override;

  private:
    int colLeft(int col) const;
    int sizingBorder(const QPoint& point) const;
    void moveTo(int col, int row, bool extend);
    void updateScrollBars();
    void paintDefault(QPainter& painter, int col, int row, const QRect& rect, bool selected) const;

    int colCount_ = 5;
    int rowCount_ = 5;
    std::vector<QStringList> cells_;
    std::vector<int> colWidths_;
    int defaultColWidth_ = 64;
    int rowHeight_ = 24;
    TCellRect selection_{1, 1, 1, 1};
    TCell anchor_{1, 1};
    TCell focus_{1, 1};
    int leftCol_ = 1;
    int topRow_ = 1;
    bool selecting_ = false;
    int sizingCol_ = -1;
    DrawCellHandler drawCell_;
    KeyHandler keyDown_;
};
