// The table grid: a painted grid over one DBF table that never loads the table. A DBF order has no
// "n-th row" lookup, so the grid keeps only the record numbers of the rows on screen (the row buffer) and
// walks the table with the engine's go, skip and seek while the user scrolls; after every paint the table
// stands on the current row's record, so code that reads the table sees the selected record. On top of
// that: a view limited to the keys that begin with a prefix (found by two seeks), the index order chosen
// by a click on a column title, marks of records, an incremental search typed into the grid, the record
// readout in a status bar, deleted records in red and marked ones in green, and an in-place editor that
// writes into the record. Row 0 is the title row, column 0 the indicator column; data column i shows
// column i - 1 of the column list.
#pragma once

#include "platform/widgets/DrawGrid.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TApolloGrid;
namespace vcl {
class Field;
class TableDataset;
}  // namespace vcl

// The data types the grid tells apart.
enum class TGridDataType { String, Float, Date };

// Why OnCanEditField is asked.
enum TEditField { efCheck = 0, efTyping = 1, efEditKey = 2, efClick = 3 };

class TColumnInf {
  public:
    explicit TColumnInf(TApolloGrid* grid) : grid_(grid) {}

    QString ColumnName;
    // The field name or xBase expression shown (ColumnName when empty).
    QString Expression;
    // 0 not yet resolved, 1 a field of the table, 2 an expression evaluated per record, 3 an expression the
    // table could not evaluate (the column shows blank until the grid's table is set again).
    uint8_t Kind = 0;
    int FieldIndex = -1;
    uint16_t DisplayWidth = 0;
    uint16_t Decimals = 0;
    QString EditMask;
    // The order of the index tag named ColumnName: -1 until resolved, 0 when the table has none.
    int TagNo = -1;
    QString Caption;
    Qt::Alignment Alignment = Qt::AlignLeft;
    QColor TitleColor;

    void ResolveKind();
    vcl::Field* GetField();
    TGridDataType GetDataType();
    int GetDisplayWidth();
    int GetDecimals();
    // The value on the current record as the grid shows it: dates in the short date format, the blank
    // date text for none.
    QString GetValueText();
    // Whether the value is empty: null, blank text or 0.
    bool ValueIsEmpty();
    // Kind 1 only: the text into the field of the current record, posted.
    void SetValue(const QString& text);

  private:
    vcl::TableDataset* table() const;
    TApolloGrid* grid_;
};

class TColumnsInf {
  public:
    explicit TColumnsInf(TApolloGrid* grid) : grid_(grid) {}
    ~TColumnsInf();

    // Finds or adds the column and (re)describes it; the grid gets one column per entry + 1.
    TColumnInf* AddColumn(const QString& name, const QString& caption = {}, const QString& expression = {});
    void Move(int from, int to);
    void Delete(int index);
    void Clear();
    int Count() const { return int(items_.size()); }
    int IndexOf(const QString& name) const;
    TColumnInf* ColumnInfAt(int index) const;

  private:
    TApolloGrid* grid_;
    std::vector<std::unique_ptr<TColumnInf>> items_;
};

class TApolloGrid : public TDrawGrid {
    Q_OBJECT
  public:
    explicit TApolloGrid(QWidget* parent = nullptr);
    ~TApolloGrid() override;

    vcl::TableDataset* Table() const { return table_; }
    void SetTable(vcl::TableDataset* table);
    // A column's expression failed: the user is told once, after the paint that met it, and the column
    // shows blank from then on, so that a grid painted again after the message's OK does not say it again.
    void ReportColumnError(const QString& message);
    // The readout goes to panel StatusBarPos; panels are the status bar's labels in the order added.
    QStatusBar* StatusBar() const { return statusBar_; }
    void SetStatusBar(QStatusBar* bar) { statusBar_ = bar; }
    int StatusBarPos = 0;
    QComboBox* ColumnComboBox() const { return columnComboBox_; }
    void SetColumnComboBox(QComboBox* box) { columnComboBox_ = box; }
    QLineEdit* FindEdit() const { return findEdit_; }
    void SetFindEdit(QLineEdit* edit) { findEdit_ = edit; }
    QColor EditColor = Qt::white;
    bool EnableMark() const { return enableMark_; }
    virtual void SetEnableMark(bool on);
    TColumnsInf& Columns() { return columns_; }

    // Rebuilds the view for a key prefix (empty: the whole table in its order, filter and scope).
    void SetScope(const QString& prefix);
    // With it on, rows under a condition that only a walk can count are counted after the first paint,
    // a slice of the walk at a time between the window's events; until then the row count is the
    // order's entries in the scope. A view of no more than a screen (64 rows at least) is counted at once.
    void SetCountAfterPaint(bool on) { countAfterPaint_ = on; }
    bool CountPending() const { return countPending_; }
    // The rows the last SetScope (or the count after its paint) counted, while nothing has changed them
    // since; -1 when not known (a count still pending, rows inserted or found fewer while scrolling).
    int CountedRows() const { return countedRows_; }
    // Told the rows counted after the paint once the count is made.
    std::function<void(int rows)> OnCounted;
    QString ScopeKey() const { return scopeKey_; }
    void RefreshView();
    void ScrollToRecord(uint32_t rec);
    void GotoRecord(uint32_t rec);
    uint32_t GetCurrentRecNo();
    void FillRowBuffer(bool force, int count = 0);
    void InsertRow();
    bool FindText(const QString& text, bool useIndex, const QString& columnName, bool allColumns);
    void ShowEditor(bool show);
    bool Editing() const { return editing_; }
    QWidget* Editor() const { return editor_; }
    void AutoSizeColumns();
    void FitColumnWidth(int col, int width);
    void AutoRowHeight(int row);
    void LockUpdate(bool lock);

    uint32_t FirstRec() const { return firstRec_; }
    uint32_t LastRec() const { return lastRec_; }
    uint32_t TopRec() const { return topRec_; }
    const std::vector<uint32_t>& RowBuffer() const { return rowBuffer_; }
    QString SearchText() const { return searchText_; }

    void MarkAll();
    void UnmarkAll();
    void InvertMarks();
    virtual bool IsMarked(uint32_t rec);
    virtual void SetMark(uint32_t rec, bool mark);
    bool HasMarks();

    // The blank date text and the date mask of the locale's short date format.
    static QString BlankDateText();
    static QString DateMask();
    // The first key above every key that begins with the prefix; empty when there is none.
    static std::string PrefixUpperBound(const std::string& prefix);

    std::function<void(TApolloGrid* grid, uint32_t curRec)> OnChangeCurRec;
    std::function<void(TApolloGrid* grid, uint32_t curRec, TColumnInf* column, const QString& value)> OnChangeField;
    std::function<bool(TApolloGrid* grid, uint32_t curRec, TColumnInf* column, TEditField state)> OnCanEditField;
    std::function<void(TApolloGrid* grid, uint32_t curRec, bool& mark)> OnMarkRec;
    // Asked for each data cell after the grid chose its colours: a window that draws its rows its own
    // way changes them (rec is the row's record, deleted its deletion mark).
    std::function<void(TApolloGrid* grid, uint32_t rec, bool deleted, bool selected, QColor& background,
                       QColor& text)>
        OnCellColors;
    std::function<void(TApolloGrid* grid, int col, int row, QString& value)> OnGetEditText;

  protected:
    virtual bool CanEdit(bool needRows);
    virtual void CreateEditor();
    virtual bool IsSortableColumn(TColumnInf* column);
    virtual void DrawTitleCell(int col, const QRect& rect, QPainter& painter);
    virtual void DrawDataCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter);
    virtual void DrawIndicatorCell(int row, const QRect& rect, QPainter& painter);
    // The last word on a data cell's colours, after OnCellColors: a grid built on this one colours its
    // cells by their place (col, row as drawn) for a window of its own.
    virtual void CustomCellColors(int col, int row, TGridDrawState state, QColor& background, QColor& text) {
        (void)col, (void)row, (void)state, (void)background, (void)text;
    }
    virtual void Redraw();

    bool SelectCell(int col, int row) override;
    void DrawCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) override;
    void TopLeftChanged() override;
    void ColumnMoved(int from, int to) override;
    // Widths changed: the title row and the visible rows take the heights of their wrapped texts.
    void ColumnSized() override;
    void KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void KeyPress(QChar& key) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class TColumnsInf;
    bool tableActive() const;
    int area() const;
    void emptyView();
    // Row becomes the top row showing rec, or the last possible top row with the record that far back.
    void showFromRow(int row, uint32_t rec);
    void syncRowBuffer();
    void stopCount();
    // One slice of the count made after the paint; the last puts the row count right.
    void countSlice();
    void setCountedRows(int count);
    void placeEditor();
    TColumnInf* columnAt(int col) const;
    QString editText(int col, int row);
    QString editMask(TColumnInf* column);
    void setTextRule(const QString& text);
    void editorTextChanged();
    bool askCanEdit(TEditField state);
    void growMarks();
    // Sets every record's mark to what mark makes of its mark now.
    void markWholeTable(const std::function<bool(bool)>& mark);
    void updateStatus();
    void switchOrder(int col);

    vcl::TableDataset* table_ = nullptr;
    QPointer<QObject> tableGuard_;
    QPointer<QStatusBar> statusBar_;
    QPointer<QComboBox> columnComboBox_;
    QPointer<QLineEdit> findEdit_;
    bool enableMark_ = false;
    TColumnsInf columns_{this};

    uint32_t firstRec_ = 0;
    uint32_t lastRec_ = 0;
    uint32_t topRec_ = 0;
    QString scopeKey_;
    std::vector<uint32_t> rowBuffer_;
    int prevTopRow_ = 1;
    std::vector<bool> marks_;
    QString searchText_;
    bool editing_ = false;
    QPointer<QWidget> editor_;
    bool editAccepted_ = false;
    int editCol_ = 0;
    int editRow_ = 0;
    int caretAtKey_ = -1;
    int lastCol_ = -1;
    int lastRow_ = -1;
    uint32_t curRecCache_ = 0;
    QPoint mouseDownAt_{-1, -1};
    int updateLock_ = 0;
    bool syncing_ = false;
    bool countAfterPaint_ = false;
    bool countPending_ = false;
    uint32_t countedTo_ = 0;  // the last record the count after the paint has passed; 0: from the top
    int counted_ = 0;
    int countedRows_ = -1;
    unsigned countRun_ = 0;  // a slice of an older run does nothing
};
