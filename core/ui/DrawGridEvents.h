// The events every table box grid of a document window shares: drawing titles and cells from the box,
// the keys that delete, insert and move rows and leave the grid at its ends, opening the window's cell
// editor by the column's type, and storing edited texts. One data module serves all windows and holds
// nothing: each handler finds the box behind its grid by the grid's name ("dbe" + the box's name) and
// works through the box and the window that owns the grid. A grid may own the integer list
// "ColIndexes": entry c is the box column shown in grid column c. Grid row r (r >= 1) is box row r; the
// grid always has the box's rows + 2: the title row, the filled rows and one blank row for new input.
#pragma once

#include <QObject>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>

class QColor;
class QPainter;
class QRect;
class QWidget;
class TDrawGrid;
class TIntListComponent;

// The box behind a grid. Columns are the box's own, rows 1-based (RowCount() + 1 is the blank row).
class TGridBox {
  public:
    virtual ~TGridBox() = default;

    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual QString ColumnTitle(int column) const = 0;
    virtual int ColumnMaxLength(int column) const = 0;
    // A picture-field data type.
    virtual int ColumnDataType(int column) const = 0;
    virtual QString ColumnMask(int column) const = 0;
    virtual Qt::Alignment ColumnAlignment(int column) const = 0;
    virtual QString CellText(int column, int row) const = 0;
    virtual void SetCellText(int column, int row, const QString& text) = 0;
    virtual bool IsCellEditable(int column, int row) const = 0;
    virtual uint8_t CellHighlight(int column, int row) const = 0;
    virtual int ModeCode() const = 0;
    // Editable as a whole.
    virtual bool Editable() const = 0;
    virtual bool IsRowEmpty(int row) const = 0;
    // Removes a filled row; the blank row stays.
    virtual void RemoveRow(int row) = 0;
    // A new empty row at that place.
    virtual void InsertNewRow(int row) = 0;
    // False unless both places are filled rows.
    virtual bool MoveRow(int from, int to) = 0;
    // Binds the box to its controls again.
    virtual void Rebind() = 0;
    // The control that edits a cell, opened on it; nullptr when none, also after a choice that ran at
    // once in its place.
    virtual QWidget* CellEditor(int column, int row) = 0;
    // The box's document is marked modified (when the box belongs to a document).
    virtual void MarkDocumentModified() = 0;
};

// What the grid events ask of the window that owns a grid.
// Hands the calculators a new target box (nullptr: none); the calculators set it once one of them exists.
// Unset: there is no calculator to retarget.
extern std::function<void(QWidget* editor)> CalculatorsRetarget;

class TGridBoxWindow {
  public:
    virtual ~TGridBoxWindow() = default;

    // The table box of the window's current document stored under that name; nullptr when none (also
    // on a window without a document). The window keeps it.
    virtual TGridBox* GridBoxByName(const QString& name) = 0;
    // Writes the window's open in-place edit back into its value; unless keepOpen, hides the editor and
    // gives the focus back to its grid. False when the input is not valid.
    virtual bool CommitEditor(bool keepOpen) = 0;
    // The window's picture-field cell editor; nullptr when none.
    virtual QWidget* CellEditor() const = 0;
    // Moves the input focus to the next (1) or previous (-1) box of the window; fromGrid when a grid
    // hands the focus on at one of its ends.
    virtual void GoToNextBox(int direction, bool fromGrid) = 0;
    // Shows the notebook page that holds the control, scrolls it into view and activates its editor.
    virtual void FocusBox(QWidget* control) = 0;
    // While set, the window's grids draw nothing.
    virtual bool GridDrawingSuspended() const { return false; }
    // A grid's box was entered: a window that keeps its current table makes it that box.
    virtual void GridBoxActivated(QWidget* /*grid*/) {}
    // The constants book and the calculators now serve this editor.
    virtual void RetargetCalculators(QWidget* editor) {
        if (CalculatorsRetarget)
            CalculatorsRetarget(editor);
    }
};

// Colours of an editable cell by its highlight kind: 0 white, 1 yellow, 2 red text, 3 green text.
void GridHighlightColors(uint8_t kind, QColor& background, QColor& text);
// Takes the entry at from out of the column map and puts it at to.
void MoveColumnIndex(TIntListComponent& colIndexes, int from, int to);
// The box column shown in a grid column: through "ColIndexes" when the grid has it.
int GridBoxColumn(const TDrawGrid* grid, int col);
// Height of a title with "|"-separated lines: text height x (lines x 1.2 - 0.2), to the nearest pixel.
int TitleHeight(int textHeight, int lines);
// The editor's text of a real cell: the readable number of the cell text, "%*.*f" with the mask's
// length and decimals (trimmed); an empty mask gives the plain number.
QString RealEditText(const QString& cellText, const QString& mask);
// The day of a date cell; 0 (the empty date) when the text is no date. Years before 1960 are taken a
// century later, as two-digit years of the masks are.
int64_t DateEditValue(const QString& cellText);

class TdmDrawGridEvents : public QObject {
    Q_OBJECT
  public:
    // The one instance is dmDrawGridEvents.
    explicit TdmDrawGridEvents(QObject* parent = nullptr);
    ~TdmDrawGridEvents() override;

    // Gives the grid all the handlers below.
    void AssignHandlers(TDrawGrid* grid);

    // The box behind a control named "dbe" + box name (any case); nullptr when none.
    static TGridBox* GraphTableOfControl(const QWidget* control);
    // The window owning a control; nullptr when none.
    static TGridBoxWindow* WindowOfControl(const QWidget* control);

    // Opens the box's cell editor on a cell; character 0 for none.
    void EditCell(TDrawGrid* grid, int col, QChar character, int row);
    void FitTitleRowHeight(TDrawGrid* grid);

    void GridColumnMoved(TDrawGrid* grid, int from, int to);
    void GridDblClick(TDrawGrid* grid);
    void GridDrawCell(TDrawGrid* grid, int col, int row, const QRect& rect, QPainter& painter);
    void GridEnter(TDrawGrid* grid);
    void GridKeyDown(TDrawGrid* grid, int& key, Qt::KeyboardModifiers shift);
    void GridKeyPress(TDrawGrid* grid, QChar& key);
    void GridMouseDown(TDrawGrid* grid, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void GridMouseUp(TDrawGrid* grid, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void GridRowMoved(TDrawGrid* grid, int from, int to);
    void GridSelectCell(TDrawGrid* grid, int col, int row, bool& canSelect);
    void GridSetEditText(TDrawGrid* grid, int col, int row, const QString& value);
    // The grid's own in-place editor never shows: the window's editors edit the cells.
    void GridShowEditor(TDrawGrid* grid, bool& allow);
};

// Made at start-up among the shared data modules; nullptr before and after.
extern TdmDrawGridEvents* dmDrawGridEvents;
