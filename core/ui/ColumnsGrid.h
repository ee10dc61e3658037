// The list grid: a draw grid over rows it does not hold. Every cell text comes from the owner through
// OnDrawText and every edit goes back through OnSetEditText; the columns are a collection of their own
// (stored with the form as "Columns"), with titles, colours, fonts, read-only flags and widths. It adds
// row marks with an indicator column and a current-row triangle, per-cell editability and colours, an
// editor control made per cell that the owner may replace, Enter moving on to the next editable cell,
// row heights from the wrapped texts, and sorting of the rows by columns through the row-move event.
// Grid row r (r >= 1) is data row r - 1; grid column FixedCols + i shows the i-th visible column.
// OnSelectCell tells when a cell is to become current (the handler may refuse it); the value tree's
// binding fires it itself after it has rebuilt the grid, so the window's cell editor follows.
#pragma once

#include "platform/widgets/DrawGrid.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class TColumnsGrid;
class TListGridColumns;
class TUnknownColumn;

class TUnknownColumnTitle {
  public:
    explicit TUnknownColumnTitle(TUnknownColumn* column) : column_(column) {}
    virtual ~TUnknownColumnTitle() = default;

    Qt::Alignment Alignment() const { return alignment_.value_or(DefaultAlignment()); }
    void SetAlignment(Qt::Alignment value);
    QString Caption() const { return caption_.value_or(DefaultCaption()); }
    virtual void SetCaption(const QString& value);
    QColor Color() const { return color_.value_or(DefaultColor()); }
    void SetColor(const QColor& value);
    QFont Font() const { return font_.value_or(DefaultFont()); }
    void SetFont(const QFont& value);
    // Copies only the values the other title has assigned.
    void Assign(const TUnknownColumnTitle& other);
    virtual Qt::Alignment DefaultAlignment() const { return Qt::AlignHCenter; }
    virtual QColor DefaultColor() const;
    virtual QFont DefaultFont() const;
    virtual QString DefaultCaption() const;
    // Every value follows its default again.
    virtual void RestoreDefaults();

    bool CaptionAssigned() const { return caption_.has_value(); }
    bool AlignmentAssigned() const { return alignment_.has_value(); }

  private:
    void changed();

    TUnknownColumn* column_;
    std::optional<Qt::Alignment> alignment_;
    std::optional<QString> caption_;
    std::optional<QColor> color_;
    std::optional<QFont> font_;
};

class TUnknownColumn {
  public:
    explicit TUnknownColumn(TListGridColumns* collection);
    virtual ~TUnknownColumn() = default;

    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment value);
    // The grid's colour (the window colour without a grid) unless assigned.
    QColor Color() const;
    void SetColor(const QColor& value);
    QString Name() const { return name_; }
    void SetName(const QString& value);
    // A copy of the grid's font unless assigned.
    QFont Font() const;
    void SetFont(const QFont& value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    TUnknownColumnTitle& Title() { return title_; }
    const TUnknownColumnTitle& Title() const { return title_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    int Width() const { return width_; }
    void SetWidth(int value);

    virtual TColumnsGrid* GetGrid() const;
    TListGridColumns* Collection() const { return collection_; }
    int Index() const;

    bool ColorAssigned() const { return color_.has_value(); }
    bool FontAssigned() const { return font_.has_value(); }

  private:
    friend class TUnknownColumnTitle;
    friend class TListGridColumns;
    void changed(bool widthOnly = false);

    TListGridColumns* collection_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    std::optional<QColor> color_;
    QString name_;
    std::optional<QFont> font_;
    bool readOnly_ = false;
    TUnknownColumnTitle title_{this};
    bool visible_ = true;
    int width_ = 50;
};

class TListGridColumns {
  public:
    explicit TListGridColumns(TColumnsGrid* grid) : grid_(grid) {}

    TUnknownColumn* Add();
    void Clear();
    int Count() const { return int(items_.size()); }
    // nullptr for -1 or outside the collection.
    TUnknownColumn* GetColumn(int index) const;
    int IndexOf(const TUnknownColumn* column) const;
    // Visible columns (every column while designing).
    int VisibleCount() const;
    // The i-th visible column; nullptr when none.
    TUnknownColumn* VisibleColumn(int i) const;
    // Moves item from to place to (out-of-range places are ignored).
    void Move(int from, int to);
    // Brings the grid's columns in step after a change of one column (nullptr: of the collection).
    void Update(TUnknownColumn* item, bool widthOnly = false);
    TColumnsGrid* Grid() const { return grid_; }

    // The stored form of the collection: one map per item with its name, alignment, read-only,
    // visible, width, title caption and the other assigned values.
    QVariantList Store() const;
    // Loading clears the collection first.
    void Load(const QVariantList& items);

  private:
    TColumnsGrid* grid_;
    std::vector<std::unique_ptr<TUnknownColumn>> items_;
};

// The key and exit handlers of a cell editor. The owner's OnCreateEditor may set its own; the grid's fill
// in the missing ones. A key handler consumes a key by setting it to 0.
struct TCellEditorHandlers {
    std::function<void(QWidget* editor, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(QWidget* editor, int& key, Qt::KeyboardModifiers shift)> OnKeyUp;
    std::function<void(QWidget* editor)> OnExit;
};

class TColumnsGrid : public TDrawGrid {
    Q_OBJECT
    Q_PROPERTY(QVariantList Columns READ StoredColumns WRITE LoadStoredColumns)

  public:
    explicit TColumnsGrid(QWidget* parent = nullptr);
    ~TColumnsGrid() override;

    TListGridColumns& Columns() { return columns_; }
    const TListGridColumns& Columns() const { return columns_; }
    QVariantList StoredColumns() const { return columns_.Store(); }
    void LoadStoredColumns(const QVariantList& items) { columns_.Load(items); }

    // A colour set to 0 (or never set) reads back as the grid's colour.
    QColor DisableCellColor() const;
    void SetDisableCellColor(const QColor& colour) { disableCellColor_ = colour; }
    QColor MarkedCellColor() const;
    void SetMarkedCellColor(const QColor& colour) { markedCellColor_ = colour; }
    QColor GridColor() const;
    QColor FixedColor() const;
    bool EnableMark() const { return enableMark_; }
    void SetEnableMark(bool on);
    // Set while the form is being designed: every column shows.
    bool Designing = false;

    // Asks OnSelectCell about the cell; true when there is no handler or it agrees.
    bool SelectCell(int col, int row) override;

    // The column shown in a grid column; nullptr for indicator columns and beyond the visible columns.
    TUnknownColumn* ColumnAt(int col) const;
    // The grid column of a column; -1 when it is not shown.
    int GridColOf(const TUnknownColumn* column) const;
    // Collection index of the column with exactly that name; -1 when none.
    int ColumnIndex(const QString& name) const;
    // The first grid column after col (at least FixedCols) whose cell in the current row is editable;
    // col itself when there is none.
    int NextEditableCol(int col) const;
    // The column is not read-only and OnEnableEditCell, when assigned, agrees.
    virtual bool CanEditCell(int rowData, TUnknownColumn* column) const;
    virtual bool CanEdit() const;

    void ShowCellEditor(bool show);
    // The grid's own handling of its cell editor's keys, for an owner's editor that replaces it: Enter
    // stores and moves on to the next editable cell, Esc cancels; Up and Down released leave the editor
    // for the row above or below.
    void EditorKeyDown(int& key, Qt::KeyboardModifiers shift) { editorKeyDown(key, shift); }
    void EditorArrowKeys(int& key, Qt::KeyboardModifiers shift) { editorKeyUp(key, shift); }
    bool Editing() const { return editing_; }
    QWidget* Editor() const { return editor_; }

    void AutoSizeColumns();
    void FitColumnWidth(int col, int width);
    void AutoRowHeight(int rowData);

    virtual bool IsMarked(int rowData);
    virtual void SetMark(int rowData, bool mark);
    bool HasMarks();
    void MarkAll();
    void UnmarkAll();
    void InvertMarks();

    // Sorts the rows by the named columns through OnRowMoved; nothing without it.
    void SortByColumns(const QStringList& names);
    QString SortColumn() const { return sortColumn_; }

    std::function<void(TColumnsGrid* grid, int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void(TColumnsGrid* grid, int rowData, bool& mark)> OnMarkRow;
    std::function<void(TColumnsGrid* grid, int rowData, bool& mark)> OnGetMarkRow;
    std::function<bool(const TColumnsGrid* grid, int rowData, TUnknownColumn* column)> OnEnableEditCell;
    std::function<void(const TColumnsGrid* grid, int rowData, TUnknownColumn* column, QString& text)> OnDrawText;
    std::function<void(TColumnsGrid* grid, int rowData, TUnknownColumn* column, QWidget*& editor,
                       TCellEditorHandlers& handlers)>
        OnCreateEditor;
    std::function<bool(TColumnsGrid* grid, int rowData, TUnknownColumn* column, const QRect& rect,
                       TGridDrawState state, QPainter& painter)>
        OnCustomDraw;
    std::function<void(TColumnsGrid* grid, int rowData, TUnknownColumn* column, QString& text)> OnGetEditText;
    // The list grid's own: an edited text to be stored (the draw grid's OnSetEditText stays the window's).
    std::function<void(TColumnsGrid* grid, int rowData, TUnknownColumn* column, const QString& text)>
        OnSetEditText;
    std::function<void(TColumnsGrid* grid)> OnEndEdit;
    std::function<void(TColumnsGrid* grid, int rowData, TUnknownColumn* column, QString& sortString)>
        OnStringForSort;

  protected:
    void DrawCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) override;
    virtual void DrawTitleCell(int col, const QRect& rect, QPainter& painter);
    virtual void DrawDataCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter);
    virtual void DrawIndicatorCell(int row, const QRect& rect, QPainter& painter);
    // Makes the editor control of a cell; nullptr when none could be made.
    virtual QWidget* CreateCellEditor(int rowData, TUnknownColumn* column);
    virtual void CreateEditor();
    virtual void Redraw();

    void KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void KeyPress(QChar& key) override;
    void TopLeftChanged() override;
    void ColumnMoved(int from, int to) override;
    void ColumnSized() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class TListGridColumns;
    void placeEditor();
    // An opening request: the editor when allowed, else only the end-edit event.
    void requestEditor(bool allowed);
    void editorKeyDown(int& key, Qt::KeyboardModifiers shift);
    void editorKeyUp(int& key, Qt::KeyboardModifiers shift);
    void editorExit();
    void columnWidthsChanged();
    void rowHeightPass(bool force);
    QString cellText(int rowData, TUnknownColumn* column) const;
    void growMarks(int rowData);

    TListGridColumns columns_{this};
    std::optional<QColor> disableCellColor_;
    std::optional<QColor> markedCellColor_;
    bool enableMark_ = false;
    std::vector<bool> marks_;
    QPointer<QWidget> editor_;
    TCellEditorHandlers handlers_;
    bool editing_ = false;
    bool editAccepted_ = false;
    int editCol_ = 0;
    int editRow_ = 0;
    QChar typedChar_;
    int caretAtKeyDown_ = -1;
    QPoint mouseDownAt_{-1, -1};
    QString sortColumn_;
    int lastTopRow_ = -1;
};
