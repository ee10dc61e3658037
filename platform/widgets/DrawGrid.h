// The draw grid of the forms: a grid of cells that holds no data of its own; its owner paints each cell
// through OnDrawCell. It keeps the counts of rows and columns, the fixed (title) rows and columns, the
// column widths and row heights, the current cell and the top data row. The rows scroll with the
// scroll bar, the wheel and the movement keys; the columns all stay in view. The events are the class
// library's: a key-down handler consumes a key by setting it to 0, and a key consumed there does not
// reach the key-press handler.
#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QPainter;
class QScrollBar;

// The grid's options, as the class library's grid options.
enum TGridOption : unsigned {
    goFixedVertLine = 0x1,
    goFixedHorzLine = 0x2,
    goVertLine = 0x4,
    goHorzLine = 0x8,
    goRowSizing = 0x10,
    goColSizing = 0x20,
    goRowMoving = 0x40,
    goColMoving = 0x80,
    goEditing = 0x100,
    goTabs = 0x200,
    goRowSelect = 0x400,
};

struct TGridDrawState {
    bool Selected = false;
    bool Focused = false;
    bool Fixed = false;
};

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
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    int DefaultColWidth() const { return defaultColWidth_; }
    int DefaultRowHeight() const { return defaultRowHeight_; }
    // Every row takes the new height.
    void SetDefaultRowHeight(int height);

    unsigned Options() const { return options_; }
    void SetOptions(unsigned options);
    bool HasOption(TGridOption option) const { return (options_ & option) != 0; }

    // The current cell, 0-based, fixed rows and columns counted.
    int Col() const { return col_; }
    void SetCol(int col);
    int Row() const { return row_; }
    void SetRow(int row);
    // Moves the current cell when SelectCell agrees, scrolling it into view.
    void FocusCell(int col, int row);

    // The first data row shown below the fixed rows.
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    // The last top row that still shows the last row whole; the top row never goes beyond it.
    int MaxTopRow() const;
    // Data rows wholly in view from the top row (at least one).
    int VisibleRowCount() const;
    // Height of the fixed rows and the visible data rows.
    int VisibleRowsHeight() const;
    // The cell's rectangle in the grid; empty when it is scrolled out of view.
    QRect CellRect(int col, int row) const;
    // The cell under a point; false outside the cells.
    bool MouseToCell(const QPoint& point, int& col, int& row) const;
    TGridDrawState CellState(int col, int row) const;

    // The class library's moves of a column or a row, told to OnColumnMoved and OnRowMoved.
    void MoveColumn(int from, int to);
    void MoveRow(int from, int to);

    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

    // Asked before the user moves the current cell; true by default.
    virtual bool SelectCell(int col, int row);

    std::function<void(TDrawGrid* grid, int col, int row, const QRect& cell, QPainter& painter)> OnDrawCell;
    std::function<void(TDrawGrid* grid, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(TDrawGrid* grid, QChar& key)> OnKeyPress;
    std::function<void(TDrawGrid* grid, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at)>
        OnMouseDown;
    std::function<void(TDrawGrid* grid, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at)>
        OnMouseUp;
    std::function<void(TDrawGrid* grid)> OnDblClick;
    std::function<void(TDrawGrid* grid)> OnEnter;
    std::function<void(TDrawGrid* grid, int from, int to)> OnColumnMoved;
    std::function<void(TDrawGrid* grid, int from, int to)> OnRowMoved;
    std::function<void(TDrawGrid* grid)> OnTopLeftChanged;
    std::function<void(TDrawGrid* grid, int col, int row, const QString& value)> OnSetEditText;

    QSize sizeHint() const override;

  protected:
    // Draws one cell: the background, OnDrawCell and the focus frame.
    virtual void DrawCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter);
    // The key-down and key-press steps before the grid's own handling; they fire the events.
    virtual void KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void KeyPress(QChar& key);
    virtual void TopLeftChanged();
    // After the class library moved a column or a row: fire OnColumnMoved and OnRowMoved.
    virtual void ColumnMoved(int from, int to);
    virtual void RowMoved(int from, int to);
    // The grid's own movement keys; false for a key it does not move by.
    bool MoveByKey(int key, Qt::KeyboardModifiers shift);
    // An editor's Up or Down that left its text: one row on (while below the last row) or back (from
    // row 2 on).
    void StepRowFromEditor(bool down);
    // A current cell placed by the grid itself (a moved row or column).
    void PlaceCurrent(int col, int row);

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // After the user sized a column with the mouse.
    virtual void ColumnSized();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    int dataHeight() const;
    // The fixed rows, then the rows from the top row, with their tops, while they are in view and
    // visit asks for more.
    void forEachShownRow(const std::function<bool(int row, int y)>& visit) const;
    void updateScrollBar();
    void scrollIntoView(int row);

    QList<int> colWidths_;
    QList<int> rowHeights_;
    QScrollBar* vertical_ = nullptr;
    unsigned options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
    int rowCount_ = 0;
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    int col_ = 0;
    int row_ = 0;
    int topRow_ = 0;
    int helpContext_ = 0;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 22;
    bool syncingScrollBar_ = false;
    // A mouse gesture under way: sizing or moving a column (by its title), moving a row (by its fixed cell).
    enum class Drag { None, SizeColumn, MoveColumn, MoveRow } drag_ = Drag::None;
    int dragFrom_ = -1;
};
