// The draw grid of the forms: a grid of cells that holds no data of its own; its owner paints each cell
// through OnDrawCell. It keeps the counts of rows and columns, the fixed (title) rows and columns, the
// column widths and the current cell. Setting the current cell moves it only; selection events are the
// columns grid's.
#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QPainter;

class TDrawGrid : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
    Q_PROPERTY(int Col READ Col WRITE SetCol)
    Q_PROPERTY(int Row READ Row WRITE SetRow)
    Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext)

  public:
    explicit TDrawGrid(QWidget* parent = nullptr);

    int ColCount() const { return int(colWidths_.size()); }
    void SetColCount(int count);
    int RowCount() const { return rowCount_; }
    // The current row stays inside the rows.
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int DefaultColWidth() const { return defaultColWidth_; }
    int DefaultRowHeight() const { return defaultRowHeight_; }

    // The current cell, 0-based, fixed rows and columns counted.
    int Col() const { return col_; }
    void SetCol(int col);
    int Row() const { return row_; }
    void SetRow(int row);

    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

    std::function<void(TDrawGrid* grid, int col, int row, const QRect& cell, QPainter& painter)> OnDrawCell;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QList<int> colWidths_;
    int rowCount_ = 0;
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    int col_ = 0;
    int row_ = 0;
    int helpContext_ = 0;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 22;
};
