/*
 * Draws a grid of described columns, lets the user edit cells in place, mark rows and sort them by
 * a column. The text comes from handlers: a cell is asked for through OnDrawText and an edited
 * value goes back through OnSetEditText. Grid row 0 is the title row, so handlers and marks work
 * with data rows, which are the grid row less 1. A change to a column or its title runs through
 * changed() to TListGridColumns::Update, which fits the grid's column count and widths to the
 * visible columns. Edit requests go through ShowCellEditor, which both opens and closes the one
 * cell editor.
 */
#include "core/ui/ColumnsGrid.h"

#include "platform/rtl/TextCompare.h"
#include "platform/vcl/Component.h"
#include "platform/widgets/GridLook.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVariantMap>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A colour of 0 stands for one never set.
bool isSet(const std::optional<QColor>& colour) {
    // rgb() leaves the transparency out, so black counts as unset whatever its alpha, and the cell
    // colours then fall back to the grid's own.
    return colour && colour->isValid() && colour->rgb() != QColor(0, 0, 0).rgb();
}

// Left and Right are left out because they keep the row: KeyDown uses this test to find the Shift
// moves that mark a range of rows.
bool isMovementKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
           key == Qt::Key_Home || key == Qt::Key_End;
}

// Width in pixels of the column that Update puts in front of the data columns when marks are
// enabled.
constexpr int kIndicatorWidth = 16;

}  // namespace

// --- titles -----------------------------------------------------------------------------------------

void TUnknownColumnTitle::changed() {
    // Goes through the column, so a title of a column without a collection changes silently.
    column_->changed();
}

void TUnknownColumnTitle::SetAlignment(Qt::Alignment value) {
    alignment_ = value;
    changed();
}

void TUnknownColumnTitle::SetCaption(const QString& value) {
    caption_ = value;
    changed();
}

void TUnknownColumnTitle::SetColor(const QColor& value) {
    color_ = value;
    changed();
}

void TUnknownColumnTitle::SetFont(const QFont& value) {
    font_ = value;
    changed();
}

// Takes over only the values set in the other title. One that has just a caption set changes the
// caption here and leaves alignment, colour and font as they were.
void TUnknownColumnTitle::Assign(const TUnknownColumnTitle& other) {
    if (other.alignment_)
        alignment_ = other.alignment_;
    if (other.caption_)
        caption_ = other.caption_;
    if (other.color_)
        color_ = other.color_;
    if (other.font_)
        font_ = other.font_;
    changed();
}

// Looked up at each call instead of being stored, so an unset title colour follows the grid's
// palette.
QColor TUnknownColumnTitle::DefaultColor() const {
    const TColumnsGrid* grid = column_->GetGrid();
    return grid ? grid->FixedColor() : QPalette().color(QPalette::Button);
}

// The column's font itself falls back to the grid's font, so an unset title font can come from two
// levels up.
QFont TUnknownColumnTitle::DefaultFont() const {
    return column_->Font();
}

QString TUnknownColumnTitle::DefaultCaption() const {
    return column_->Name();
}

// Empties the stored values rather than copying the defaults in, so the title goes on following
// its column and grid afterwards.
void TUnknownColumnTitle::RestoreDefaults() {
    alignment_.reset();
    caption_.reset();
    color_.reset();
    font_.reset();
    changed();
}

// --- columns ----------------------------------------------------------------------------------------

TUnknownColumn::TUnknownColumn(TListGridColumns* collection) : collection_(collection) {}

TColumnsGrid* TUnknownColumn::GetGrid() const {
    return collection_ ? collection_->Grid() : nullptr;
}

int TUnknownColumn::Index() const {
    return collection_ ? collection_->IndexOf(this) : -1;
}

// A column has no collection while Load fills it, and its setters then leave the grid alone.
void TUnknownColumn::changed(bool widthOnly) {
    if (collection_)
        collection_->Update(this, widthOnly);
}

void TUnknownColumn::SetAlignment(Qt::Alignment value) {
    alignment_ = value;
    changed();
}

// An own colour wins, then the grid's background, and for a column outside a grid the default
// palette.
QColor TUnknownColumn::Color() const {
    if (color_)
        return *color_;
    const TColumnsGrid* grid = GetGrid();
    return grid ? grid->GridColor() : QPalette().color(QPalette::Base);
}

void TUnknownColumn::SetColor(const QColor& value) {
    color_ = value;
    changed();
}

void TUnknownColumn::SetName(const QString& value) {
    name_ = value;
    changed();
}

QFont TUnknownColumn::Font() const {
    if (font_)
        return *font_;
    const TColumnsGrid* grid = GetGrid();
    return grid ? grid->font() : QFont();
}

void TUnknownColumn::SetFont(const QFont& value) {
    font_ = value;
    changed();
}

void TUnknownColumn::SetReadOnly(bool value) {
    readOnly_ = value;
    changed();
}

// Showing or hiding a column changes the visible count, which Update notices and answers by
// setting the column count and all widths again.
void TUnknownColumn::SetVisible(bool value) {
    visible_ = value;
    changed();
}

void TUnknownColumn::SetWidth(int value) {
    // columnWidthsChanged writes the grid's widths back through this setter, so an unchanged width
    // must end here without another update.
    if (value == width_)
        return;
    width_ = value;
    changed(true);
}

// --- the collection ---------------------------------------------------------------------------------

TUnknownColumn* TListGridColumns::Add() {
    items_.push_back(std::make_unique<TUnknownColumn>(this));
    // Runs after the column is in the list, so that the visible count already includes it.
    Update(nullptr);
    // The collection keeps ownership. The pointer stays good while more columns are added or
    // moved, and ends with Clear or Load.
    return items_.back().get();
}

void TListGridColumns::Clear() {
    items_.clear();
    Update(nullptr);
}

// An index out of range gives null, which lets SortByColumns pass the -1 of an unknown name
// straight in.
TUnknownColumn* TListGridColumns::GetColumn(int index) const {
    return index >= 0 && index < Count() ? items_[size_t(index)].get() : nullptr;
}

int TListGridColumns::IndexOf(const TUnknownColumn* column) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[size_t(i)].get() == column)
            return i;
    return -1;
}

int TListGridColumns::VisibleCount() const {
    // At design time hidden columns count as visible too. VisibleColumn applies the same test, and
    // the two must agree or the grid's columns and these objects drift apart.
    const bool all = grid_ && grid_->Designing;
    return int(std::count_if(items_.begin(), items_.end(), [all](const auto& c) { return all || c->Visible(); }));
}

TUnknownColumn* TListGridColumns::VisibleColumn(int i) const {
    const bool all = grid_ && grid_->Designing;
    // Counts i down on visible columns only, as the visibility test comes first. With A shown, H
    // hidden and B shown, i = 1 drops to 0 at A, skips H and returns B. A negative i or one past
    // the end gives null.
    for (const auto& c : items_)
        if ((all || c->Visible()) && i-- == 0)
            return c.get();
    return nullptr;
}

void TListGridColumns::Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    // The target index holds for the list after the removal: moving 0 to 2 in A B C D leaves B C
    // D, then gives B C A D. The grid is not told here; ColumnMoved repaints it.
    auto item = std::move(items_[size_t(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
}

void TListGridColumns::Update(TUnknownColumn* item, bool widthOnly) {
    if (!grid_)
        return;
    const int visible = VisibleCount();
    bool copyWidths = false;
    // The mark column is added once, when marks are on, something is visible and no fixed column
    // exists. The column count grows first so that the fixed column takes none of the data
    // columns' places: 3 visible columns go from 3 grid columns to 4, of which 1 is fixed.
    if (visible > 0 && grid_->FixedCols() == 0 && grid_->EnableMark()) {
        grid_->SetColCount(grid_->ColCount() + 1);
        grid_->SetFixedCols(1);
        grid_->SetColWidth(0, kIndicatorWidth);
        // The data columns have shifted one place to the right, so each needs its width set again.
        copyWidths = true;
    }
    const int fixed = grid_->FixedCols();
    // Compares against the count as it stands after the mark column, so with 1 fixed and 3 visible
    // columns a grid of 4 is left alone.
    if (fixed + visible != grid_->ColCount()) {
        grid_->SetColCount(fixed + visible);
        copyWidths = true;
    }
    if (copyWidths) {
        // After a change of the count all the widths are copied, since any place may now show
        // another column. Otherwise a width change touches its own column alone.
        for (int i = 0; i < visible; ++i)
            grid_->SetColWidth(fixed + i, VisibleColumn(i)->Width());
    } else if (widthOnly && item) {
        // A hidden column has no place in the grid and gives -1; its width is then just kept in
        // the column.
        if (const int col = grid_->GridColOf(item); col >= 0)
            grid_->SetColWidth(col, item->Width());
    }
    grid_->update();
}

QVariantList TListGridColumns::Store() const {
    QVariantList out;
    for (const auto& c : items_) {
        QVariantMap item;
        item[u"Name"_s] = c->Name();
        // Left alignment is not written because Load takes it as the default for a missing entry.
        if (c->Alignment() != Qt::AlignLeft)
            item[u"Alignment"_s] = int(c->Alignment());
        item[u"ReadOnly"_s] = c->ReadOnly();
        item[u"Visible"_s] = c->Visible();
        item[u"Width"_s] = c->Width();
        item[u"Title.Caption"_s] = c->Title().Caption();
        // A colour equal to the grid's is left out, so after loading such a column follows the
        // grid again. The font goes out only when it was set on the column itself.
        if (c->ColorAssigned() && c->Color() != (grid_ ? grid_->GridColor() : QColor()))
            item[u"Color"_s] = c->Color().name();
        if (c->FontAssigned())
            item[u"Font"_s] = c->Font().toString();
        if (c->Title().AlignmentAssigned())
            item[u"Title.Alignment"_s] = int(c->Title().Alignment());
        out << item;
    }
    return out;
}

void TListGridColumns::Load(const QVariantList& items) {
    items_.clear();
    for (const QVariant& v : items) {
        const QVariantMap item = v.toMap();
        // Built without a collection so that the setters below do not update the grid once for
        // each property; the link is made when the column is complete.
        auto column = std::make_unique<TUnknownColumn>(nullptr);
        column->SetName(item.value(u"Name"_s).toString());
        column->SetAlignment(Qt::Alignment(item.value(u"Alignment"_s, int(Qt::AlignLeft)).toInt()));
        column->SetReadOnly(item.value(u"ReadOnly"_s).toBool());
        // A missing entry gives a visible column, and the next line gives it a width of 50.
        column->SetVisible(item.value(u"Visible"_s, true).toBool());
        column->SetWidth(item.value(u"Width"_s, 50).toInt());
        if (item.contains(u"Title.Caption"_s))
            column->Title().SetCaption(item.value(u"Title.Caption"_s).toString());
        if (item.contains(u"Color"_s))
            column->SetColor(QColor(item.value(u"Color"_s).toString()));
        if (item.contains(u"Font"_s)) {
            QFont font;
            font.fromString(item.value(u"Font"_s).toString());
            column->SetFont(font);
        }
        if (item.contains(u"Title.Alignment"_s))
            column->Title().SetAlignment(Qt::Alignment(item.value(u"Title.Alignment"_s).toInt()));
        column->collection_ = this;
        items_.push_back(std::move(column));
    }
    Update(nullptr);
    // Update copies widths only when the column count changed. Loading as many visible columns as
    // before would keep the old widths, so they are set here in any case.
    if (grid_)
        for (int i = 0; i < VisibleCount(); ++i)
            grid_->SetColWidth(grid_->FixedCols() + i, VisibleColumn(i)->Width());
}

// --- the grid ---------------------------------------------------------------------------------------

TColumnsGrid::TColumnsGrid(QWidget* parent) : TDrawGrid(parent) {}

TColumnsGrid::~TColumnsGrid() {
    if (editor_) {
        // The filter goes first, so that events sent while the editor is destroyed do not reach a
        // grid that is being destroyed itself.
        editor_->removeEventFilter(this);
        delete editor_;
    }
}

QColor TColumnsGrid::GridColor() const {
    return palette().color(QPalette::Base);
}

QColor TColumnsGrid::FixedColor() const {
    return palette().color(QPalette::Button);
}

// A cell that cannot be edited looks like any other background cell until a colour is set for it.
QColor TColumnsGrid::DisableCellColor() const {
    return isSet(disableCellColor_) ? *disableCellColor_ : GridColor();
}

QColor TColumnsGrid::MarkedCellColor() const {
    return isSet(markedCellColor_) ? *markedCellColor_ : GridColor();
}

void TColumnsGrid::SetEnableMark(bool on) {
    enableMark_ = on;
    // Update adds the mark column when marks have just been turned on.
    columns_.Update(nullptr);
}

bool TColumnsGrid::SelectCell(int col, int row) {
    // The cell may be selected unless the handler sets the flag to false.
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, canSelect);
    return canSelect;
}

TUnknownColumn* TColumnsGrid::ColumnAt(int col) const {
    // Fixed columns and places past the last visible column both give null, so callers test the
    // result before using it.
    return col < FixedCols() ? nullptr : columns_.VisibleColumn(col - FixedCols());
}

// The reverse of ColumnAt. Columns that are not shown give -1.
int TColumnsGrid::GridColOf(const TUnknownColumn* column) const {
    for (int i = 0; i < columns_.VisibleCount(); ++i)
        if (columns_.VisibleColumn(i) == column)
            return FixedCols() + i;
    return -1;
}

// Gives the place in the whole collection, hidden columns included, and not a grid column. The
// first exact match wins.
int TColumnsGrid::ColumnIndex(const QString& name) const {
    for (int i = 0; i < columns_.Count(); ++i)
        if (columns_.GetColumn(i)->Name() == name)
            return i;
    return -1;
}

bool TColumnsGrid::CanEditCell(int rowData, TUnknownColumn* column) const {
    // A read-only column is refused before the handler is asked, so OnEnableEditCell can narrow
    // what may be edited but cannot open such a column.
    if (!column || column->ReadOnly())
        return false;
    return !OnEnableEditCell || OnEnableEditCell(this, rowData, column);
}

// Searches to the right in the current row and gives col itself when nothing there can be edited,
// which callers read as the end of the row. Passing FixedCols() - 1 starts at the first data
// column.
int TColumnsGrid::NextEditableCol(int col) const {
    for (int c = std::max(col + 1, FixedCols()); c < ColCount(); ++c)
        if (CanEditCell(Row() - 1, ColumnAt(c)))
            return c;
    return col;
}

// Adds the conditions of the whole grid to the test of the cell: editing on, no whole-row
// selection, not design time, and a row below the title.
bool TColumnsGrid::CanEdit() const {
    return HasOption(goEditing) && !HasOption(goRowSelect) && !Designing && Row() >= 1 &&
           CanEditCell(Row() - 1, ColumnAt(Col()));
}

QString TColumnsGrid::cellText(int rowData, TUnknownColumn* column) const {
    QString text;
    if (OnDrawText && column)
        OnDrawText(this, rowData, column, text);
    return text;
}

// --- drawing ----------------------------------------------------------------------------------------

void TColumnsGrid::Redraw() {
    update();
}

void TColumnsGrid::DrawCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) {
    // The corner over the mark column, and places that have no column, are left to the base class;
    // the drawing methods for data cells can then rely on a column.
    const bool corner = row < FixedRows() && col == FixedCols() - 1;
    if (corner || (col >= FixedCols() && !ColumnAt(col))) {
        TDrawGrid::DrawCell(col, row, rect, state, painter);
        return;
    }
    if (row < FixedRows())
        DrawTitleCell(col, rect, painter);
    else if (col < FixedCols())
        DrawIndicatorCell(row, rect, painter);
    else
        DrawDataCell(col, row, rect, state, painter);
}

namespace {

// A title or indicator cell: pressed, it is framed black outside and inside with a white edge and its
// colour is darker.
void drawListFrame(QPainter& p, const QRect& cell, const QColor& colour, bool pressed) {
    if (pressed) {
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::black);
        p.drawRect(cell.adjusted(-1, -1, 0, 0));
        p.drawRect(cell.adjusted(1, 1, -2, -2));
        p.setPen(Qt::white);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    // The fill is inset by 2 pixels on each side and so stays inside the frame lines drawn above.
    p.fillRect(cell.adjusted(2, 2, -2, -2), pressed ? DarkenColor(colour, 25) : colour);
}

}  // namespace

void TColumnsGrid::DrawTitleCell(int col, const QRect& rect, QPainter& painter) {
    const TUnknownColumn* column = ColumnAt(col);
    if (!column)
        return;
    const TUnknownColumnTitle& title = column->Title();
    // Fills the whole cell first, because drawListFrame leaves the outer 2 pixels unpainted when
    // the title is not pressed.
    painter.fillRect(rect, title.Color());
    // The column last sorted by looks pressed. The test for an empty sort name keeps a nameless
    // column from looking sorted before any sort.
    drawListFrame(painter, rect, title.Color(), !sortColumn_.isEmpty() && column->Name() == sortColumn_);
    painter.setFont(title.Font());
    painter.setPen(palette().color(QPalette::ButtonText));
    DrawWrappedCellText(painter, rect, title.Caption(), title.Alignment());
}

void TColumnsGrid::DrawIndicatorCell(int row, const QRect& rect, QPainter& painter) {
    painter.fillRect(rect, FixedColor());
    drawListFrame(painter, rect, FixedColor(), enableMark_ && IsMarked(row - 1));
    // The pointer of the current row takes an 11 by 11 box around the centre, so lower rows go
    // without it.
    if (row == Row() && rect.height() >= 11) {
        const QPoint at = rect.center() - QPoint(5, 5);
        const QPoint triangle[] = {at + QPoint(1, 1), at + QPoint(9, 5), at + QPoint(1, 9)};
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        painter.drawPolygon(triangle, 3);
    }
}

void TColumnsGrid::DrawDataCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) {
    if (editing_) {
        // Moving to another cell closes the editor here: as soon as the new current cell is
        // painted and is not the editor's cell, the edit ends and its text is handed over.
        if ((state.Selected || state.Focused) && (Col() != editCol_ || Row() != editRow_))
            ShowCellEditor(false);
        else if ((row == Row() || row == Row() - 1) && std::abs(col - Col()) <= 1)
            placeEditor();
    }
    TUnknownColumn* column = ColumnAt(col);
    const int rowData = row - 1;
    QColor fill = column->Color();
    // A mark takes precedence over the colour of a cell that cannot be edited, and that one over
    // the column's own colour.
    if (enableMark_ && IsMarked(rowData))
        fill = MarkedCellColor();
    else if (column->ReadOnly() || !CanEditCell(rowData, column))
        fill = DisableCellColor();
    painter.fillRect(rect, fill);
    // A handler that answers true has drawn the cell itself, over the background filled above;
    // text and focus frame are then skipped.
    if (OnCustomDraw && OnCustomDraw(this, rowData, column, rect, state, painter))
        return;
    const QString text = cellText(rowData, column);
    if (!text.isEmpty()) {
        const QFont font = column->Font();
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::Text));
        DrawWrappedCellText(painter, rect, text, column->Alignment());
    }
    if (state.Focused) {
        painter.setPen(Qt::DotLine);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

// --- sizes ------------------------------------------------------------------------------------------

void TColumnsGrid::AutoSizeColumns() {
    SetDefaultRowHeight(fontMetrics().height() + 8);
    // Caps a column at half the grid's width, after which FitColumnWidth may widen it for its
    // caption. In a grid 400 wide a column of 300 becomes 200, but a caption word of 230 makes it
    // 242.
    for (int i = 0; i < columns_.VisibleCount(); ++i)
        FitColumnWidth(FixedCols() + i, std::min(columns_.VisibleColumn(i)->Width(), width() / 2));
    columnWidthsChanged();
}

void TColumnsGrid::FitColumnWidth(int col, int width) {
    const TUnknownColumn* column = ColumnAt(col);
    // The width never falls below the widest single word of the caption plus 12, so that captions
    // wrap between words.
    const int caption = column ? WidestCaptionWord(QFontMetrics(column->Title().Font()), column->Title().Caption()) : 0;
    SetColWidth(col, std::max(width, caption + 12));
}

void TColumnsGrid::columnWidthsChanged() {
    if (FixedRows() > 0) {
        // The title row becomes as tall as the tallest caption wrapped to its column's width less
        // 6, plus 4 for the edges.
        int title = 0;
        for (int i = 0; i < columns_.VisibleCount(); ++i) {
            const TUnknownColumn* column = columns_.VisibleColumn(i);
            title = std::max(title, WrappedTextHeight(QFontMetrics(column->Title().Font()), column->Title().Caption(),
                                                      ColWidth(FixedCols() + i) - 6));
        }
        SetRowHeight(0, title + 4);
    }
    // Copies the grid's widths into the columns, so that Store and later updates see what the user
    // dragged.
    for (int i = 0; i < columns_.VisibleCount(); ++i)
        columns_.VisibleColumn(i)->SetWidth(ColWidth(FixedCols() + i));
    // Forced, because new widths change the wrapping although the top row is still the same.
    rowHeightPass(true);
    placeEditor();
}

void TColumnsGrid::AutoRowHeight(int rowData) {
    // Without row sizing, at design time or past the last row, heights are left alone.
    if (!HasOption(goRowSizing) || Designing || rowData + 1 >= RowCount())
        return;
    int height = DefaultRowHeight();
    // No row may take more than half the space below the title. In a grid 424 high with a title of
    // 24 the limit is 200, so a cell that needs 260 gives a row of 204, and the other columns need
    // no measuring.
    const int half = (this->height() - RowHeight(0)) / 2;
    for (int i = 0; i < columns_.VisibleCount(); ++i) {
        TUnknownColumn* column = columns_.VisibleColumn(i);
        const int h = WrappedTextHeight(QFontMetrics(column->Font()), cellText(rowData, column).trimmed(),
                                        ColWidth(FixedCols() + i) - 6);
        if (h > half) {
            height = half;
            break;
        }
        height = std::max(height, h);
    }
    // The added 4 also lifts a row of plain height above the default, by which rowHeightPass knows
    // that it was measured.
    SetRowHeight(rowData + 1, height + 4);
}

void TColumnsGrid::rowHeightPass(bool force) {
    // Scrolling sideways keeps the top row, so nothing is measured again unless the caller forces
    // it.
    if (!HasOption(goRowSizing) || Designing || (!force && TopRow() == lastTopRow_))
        return;
    lastTopRow_ = TopRow();
    // One row more than the fully visible ones, for a row cut off at the bottom edge.
    const int last = std::min(RowCount(), TopRow() + VisibleRowCount() + 1);
    for (int r = TopRow(); r < last; ++r)
        if (RowHeight(r) == DefaultRowHeight())
            AutoRowHeight(r - 1);
}

void TColumnsGrid::TopLeftChanged() {
    // Heights come before the editor's place, because a changed row height moves the cell the
    // editor covers.
    rowHeightPass(false);
    placeEditor();
    TDrawGrid::TopLeftChanged();
}

void TColumnsGrid::resizeEvent(QResizeEvent* event) {
    TDrawGrid::resizeEvent(event);
    placeEditor();
}

void TColumnsGrid::ColumnMoved(int from, int to) {
    // Both columns are looked up before anything moves. Grid places count visible columns only, so
    // they are turned into collection indexes: with A shown, H hidden and B shown after one fixed
    // column, B is grid column 2 and also index 2, while A is 1 and 0.
    const TUnknownColumn* moved = ColumnAt(from);
    const TUnknownColumn* target = ColumnAt(to);
    if (moved && target)
        columns_.Move(moved->Index(), target->Index());
    TDrawGrid::ColumnMoved(from, to);
    Redraw();
}

// --- editing ----------------------------------------------------------------------------------------

void TColumnsGrid::placeEditor() {
    if (!editor_)
        return;
    const QRect cell = CellRect(editCol_, editRow_);
    // An empty rectangle only hides the editor. The edit stays open, and a later call shows the
    // editor again once its cell has a place.
    if (cell.isEmpty()) {
        editor_->hide();
        return;
    }
    // DrawDataCell calls this while painting, so the geometry is set only when it differs.
    if (editor_->geometry() != cell)
        editor_->setGeometry(cell);
    if (editing_ && !editor_->isVisible())
        editor_->show();
}

QWidget* TColumnsGrid::CreateCellEditor(int rowData, TUnknownColumn* column) {
    QWidget* owner = qobject_cast<QWidget*>(vcl::ownerOf(this));
    if (!owner)
        owner = parentWidget();
    QWidget* control = nullptr;
    try {
        // An edit counts as accepted from the start; only Escape withdraws it, so leaving the cell
        // in another way keeps the text.
        editAccepted_ = true;
        QString text = cellText(rowData, column);
        if (OnGetEditText)
            OnGetEditText(this, rowData, column, text);
        // Rows that size themselves show wrapped text and get an editor with several lines, other
        // grids a single line.
        if (HasOption(goRowSizing)) {
            control = CreateCellMemo(this, text);
        } else {
            auto* line = new QLineEdit(this);
            line->setFrame(false);
            line->setText(text);
            control = line;
        }
        if (owner)
            vcl::own(owner, control);
        control->hide();
        control->setFont(font());
        QPalette colours = control->palette();
        colours.setColor(QPalette::Base, column->Color());
        control->setPalette(colours);
        // Handlers set for the previous cell's editor must not carry over to this one.
        handlers_ = {};
        if (OnCreateEditor) {
            QWidget* made = control;
            OnCreateEditor(this, rowData, column, control, handlers_);
            // OnCreateEditor may put its own control in place, or null to refuse editing; the
            // prepared one is then deleted here.
            if (control != made)
                delete made;
        }
        if (!control)
            return nullptr;
        // Makes the grid the parent of a supplied control too, because placeEditor uses the grid's
        // coordinates.
        control->setParent(this);
        control->setObjectName(u"dbe"_s + column->Name());
        // The grid's own handling fills only the places OnCreateEditor left empty, so an editor
        // can replace one handler and keep the others.
        if (!handlers_.OnKeyDown)
            handlers_.OnKeyDown = [this](QWidget*, int& key, Qt::KeyboardModifiers shift) { editorKeyDown(key, shift); };
        if (!handlers_.OnKeyUp)
            handlers_.OnKeyUp = [this](QWidget*, int& key, Qt::KeyboardModifiers shift) { editorKeyUp(key, shift); };
        if (!handlers_.OnExit)
            handlers_.OnExit = [this](QWidget*) { editorExit(); };
        control->installEventFilter(this);
        return control;
    } catch (...) {
        delete control;
        return nullptr;
    }
}

void TColumnsGrid::CreateEditor() {
    // The cell is remembered because the current cell may already be another one when the text is
    // handed over.
    editCol_ = Col();
    editRow_ = Row();
    if (editor_) {
        editor_->removeEventFilter(this);
        delete editor_;
    }
    editor_ = CreateCellEditor(editRow_ - 1, ColumnAt(editCol_));
    // Without an editor the edit is withdrawn, and ShowCellEditor reports its end.
    editing_ = editor_ != nullptr;
    if (!editing_)
        return;
    editor_->raise();
    placeEditor();
    editor_->show();
    editor_->setFocus();
    if (!typedChar_.isNull()) {
        const QChar typed = typedChar_;
        typedChar_ = QChar();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(typed));
        QApplication::sendEvent(editor_, &press);
        const QString text = EditorText(editor_);
        // When the text does not begin with the character that opened the editor, it becomes that
        // character alone: typing 7 on a cell with 120 leaves 7.
        if (text.isEmpty() || text[0] != typed) {
            if (auto* line = qobject_cast<QLineEdit*>(editor_.data()))
                line->setText(QString(typed));
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor_.data()))
                memo->setPlainText(QString(typed));
        }
    }
}

void TColumnsGrid::ShowCellEditor(bool show) {
    if (show) {
        if (editing_)
            return;
        // Set before the editor exists, so that a request coming in while it is being made returns
        // at once.
        editing_ = true;
        try {
            if (CanEdit())
                CreateEditor();
            else
                editing_ = false;
        } catch (...) {
            editing_ = false;
        }
        // Dropped whether or not an editor opened, or the character would turn up in the next cell
        // edited.
        typedChar_ = QChar();
        if (!editing_ && OnEndEdit)
            OnEndEdit(this);
        return;
    }
    const bool wasEditing = editing_;
    if (editing_) {
        // Cleared before the focus moves: the editor's loss of focus calls editorExit, which would
        // otherwise close the edit a second time.
        editing_ = false;
        if (editor_) {
            if (editor_->hasFocus())
                setFocus();
            QString text;
            try {
                text = EditorText(editor_);
            } catch (...) {
            }
            // Goes to the cell where the edit began, not to the current one. After Escape the text
            // is dropped.
            if (editAccepted_ && OnSetEditText)
                OnSetEditText(this, editRow_ - 1, ColumnAt(editCol_), text);
        }
    }
    if (editor_) {
        editor_->removeEventFilter(this);
        editor_->hide();
        // Deleted later because the call may come from the editor's own key or focus event, which
        // still has to finish.
        editor_->deleteLater();
        editor_ = nullptr;
    }
    // Comes last, when the editor is detached, and after Escape as well as after an accepted edit.
    if (wasEditing && OnEndEdit)
        OnEndEdit(this);
}

void TColumnsGrid::editorKeyDown(int& key, Qt::KeyboardModifiers shift) {
    if (!editing_)
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        const bool enter = key != Qt::Key_Escape;
        // Both values are read before closing, which clears editor_. An editor that has another
        // owner than the grid does not move the current cell on Enter.
        const bool ownersEditor = editor_ && vcl::ownerOf(editor_) == vcl::ownerOf(this);
        const int col = editCol_;
        editAccepted_ = enter;
        // Zero tells eventFilter to keep the key from the editor.
        key = 0;
        ShowCellEditor(false);
        if (enter && ownersEditor) {
            // With columns 2 and 4 editable, Enter in 2 goes to 4, and Enter in 4 goes to column 2
            // of the next row. In the last row the current cell stays.
            const int next = NextEditableCol(col);
            if (next != col) {
                SetCol(next);
            } else if (Row() < RowCount() - 1) {
                // The row changes first because NextEditableCol tests the cells of the current
                // row.
                SetRow(Row() + 1);
                SetCol(NextEditableCol(FixedCols() - 1));
            }
        }
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !(shift & (Qt::ShiftModifier | Qt::ControlModifier)))
        caretAtKeyDown_ = EditorCaret(editor_);
}

void TColumnsGrid::editorKeyUp(int& key, Qt::KeyboardModifiers shift) {
    if (!editing_ || (key != Qt::Key_Up && key != Qt::Key_Down) || (shift & (Qt::ShiftModifier | Qt::ControlModifier)))
        return;
    // A caret that moved means the arrow was used inside the text. One that stayed had no line to
    // go to, and the arrow then changes the row.
    if (EditorCaret(editor_) != caretAtKeyDown_)
        return;
    StepRowFromEditor(key == Qt::Key_Down);
    // Off the editor's cell, the editor closes as drawing would close it.
    if (Row() != editRow_)
        ShowCellEditor(false);
}

void TColumnsGrid::editorExit() {
    const QWidget* next = QApplication::focusWidget();
    // The edit goes on when no widget of the program has the focus, or when the grid or the editor
    // itself has it.
    if (editing_ && next && next != this && next != editor_)
        ShowCellEditor(false);
}

bool TColumnsGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_ || !editor_)
        return TDrawGrid::eventFilter(watched, event);
    auto* editor = editor_.data();
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            // Handlers work on a copy of the key; setting it to zero stops the event before the
            // editor sees it.
            int key = keyEvent->key();
            const auto& handler = event->type() == QEvent::KeyPress ? handlers_.OnKeyDown : handlers_.OnKeyUp;
            if (handler)
                handler(editor, key, keyEvent->modifiers());
            return key == 0;
        }
        case QEvent::FocusOut:
            // Switching to another window is not leaving the cell, so the edit survives it.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason && handlers_.OnExit)
                handlers_.OnExit(editor);
            return false;
        default:
            return false;
    }
}

// --- keys and mouse ---------------------------------------------------------------------------------

void TColumnsGrid::KeyDown(int& key, Qt::KeyboardModifiers shift) {
    // While a cell is edited the keys are the editor's: those it leaves come on to the grid and stop here.
    if (editing_) {
        key = 0;
        return;
    }
    TDrawGrid::KeyDown(key, shift);
    // A key that the base class used up comes back as zero and must not act twice.
    if (key == 0)
        return;
    if (ApplyGridMarkKey(*this, enableMark_, key, shift))
        return;
    if (key == Qt::Key_F2 && !(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        key = 0;
        if (!editing_)
            requestEditor(CanEditCell(Row() - 1, ColumnAt(Col())));
        return;
    }
    if (enableMark_ && (shift & Qt::ShiftModifier) && isMovementKey(key)) {
        const int old = Row();
        // Moves without Shift, so that the base movement sees a plain key; the marks follow from
        // the distance covered.
        MoveByKey(key, shift & ~Qt::ShiftModifier);
        const int now = Row();
        if (now == old) {
            // At the first or last row the key cannot move, and the current row is inverted
            // instead; this is how the row at the edge gets its mark.
            SetMark(old - 1, !IsMarked(old - 1));
        } else {
            const int step = now > old ? 1 : -1;
            // Inverts the row left and those passed, but not the one reached. From grid row 2 to 6
            // that is rows 2 to 5, and the next Shift move goes on from 6.
            for (int r = old; r != now; r += step)
                SetMark(r - 1, !IsMarked(r - 1));
        }
        key = 0;
    }
}

void TColumnsGrid::KeyPress(QChar& key) {
    TDrawGrid::KeyPress(key);
    if (key.isNull() || editing_)
        return;
    const bool enter = key == u'\r' || key == u'\n';
    if (!enter && !IsEditorOpeningChar(key))
        return;
    // Enter opens the editor on the existing text; any other opening character is kept for
    // CreateEditor to enter.
    if (!enter)
        typedChar_ = key;
    requestEditor(CanEditCell(Row() - 1, ColumnAt(Col())));
    key = QChar();
}

void TColumnsGrid::requestEditor(bool allowed) {
    // This tests the cell alone in most calls. ShowCellEditor still asks CanEdit for the grid's
    // options, and a refusal at either point ends in OnEndEdit.
    if (allowed) {
        ShowCellEditor(true);
        return;
    }
    typedChar_ = QChar();
    if (OnEndEdit)
        OnEndEdit(this);
}

void TColumnsGrid::mousePressEvent(QMouseEvent* event) {
    mouseDownAt_ = event->position().toPoint();
    int col = 0;
    int row = 0;
    // Only a click on the cell that is already current, in a grid that has the focus, opens the
    // editor; the first click on a cell just selects it.
    if (event->button() == Qt::LeftButton && hasFocus() && MouseToCell(mouseDownAt_, col, row) && col == Col() &&
        row == Row() && !editing_) {
        requestEditor(CanEdit());
        // The base class must not handle this press, as the editor has just taken the focus.
        if (editing_)
            return;
    }
    TDrawGrid::mousePressEvent(event);
}

void TColumnsGrid::mouseReleaseEvent(QMouseEvent* event) {
    TDrawGrid::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    // Only a release on the very pixel of the press counts as a click, so dragging a column to
    // move or size it does not sort.
    if (event->button() != Qt::LeftButton || at != mouseDownAt_)
        return;
    mouseDownAt_ = QPoint(-1, -1);
    int col = 0;
    int row = 0;
    if (!MouseToCell(at, col, row))
        return;
    // In the mark column the title cell inverts all marks and a row's cell inverts its own. A
    // click on another title sorts by that column.
    if (enableMark_ && col == 0 && row == 0 && FixedCols() > 0 && FixedRows() > 0) {
        InvertMarks();
    } else if (enableMark_ && col == 0 && FixedCols() > 0 && row >= FixedRows()) {
        SetMark(row - 1, !IsMarked(row - 1));
    } else if (row < FixedRows()) {
        if (const TUnknownColumn* column = ColumnAt(col))
            SortByColumns({column->Name()});
    }
}

void TColumnsGrid::ColumnSized() {
    // The grid's widths become the columns' own.
    columnWidthsChanged();
}

// --- marks ------------------------------------------------------------------------------------------

void TColumnsGrid::growMarks(int rowData) {
    // The marks grow on demand: asking for data row 5 when 3 are held makes 6, the new ones
    // unmarked.
    if (rowData >= 0 && size_t(rowData) >= marks_.size())
        marks_.resize(size_t(rowData) + 1, false);
}

bool TColumnsGrid::IsMarked(int rowData) {
    if (!enableMark_ || rowData < 0)
        return false;
    growMarks(rowData);
    // With this handler the marks live outside the grid, and the list kept here is not read.
    if (OnGetMarkRow) {
        bool mark = false;
        OnGetMarkRow(this, rowData, mark);
        return mark;
    }
    return marks_[size_t(rowData)];
}

void TColumnsGrid::SetMark(int rowData, bool mark) {
    if (!enableMark_ || rowData < 0)
        return;
    // The handler hears of each call, even when the mark stays as it was, and the value is stored
    // here as well.
    if (OnMarkRow)
        OnMarkRow(this, rowData, mark);
    growMarks(rowData);
    marks_[size_t(rowData)] = mark;
    if (isVisible())
        update();
}

bool TColumnsGrid::HasMarks() {
    if (!enableMark_)
        return false;
    if (OnGetMarkRow) {
        // RowCount() - 2 is the last data row, since row 0 is the title: a grid of 5 rows has data
        // rows 0 to 3.
        for (int d = 0; d <= RowCount() - 2; ++d)
            if (IsMarked(d))
                return true;
        return false;
    }
    return std::find(marks_.begin(), marks_.end(), true) != marks_.end();
}

void TColumnsGrid::MarkAll() {
    for (int d = 0; d <= RowCount() - 2; ++d)
        SetMark(d, true);
}

void TColumnsGrid::UnmarkAll() {
    for (int d = 0; d <= RowCount() - 2; ++d)
        SetMark(d, false);
}

void TColumnsGrid::InvertMarks() {
    // Reads each mark through IsMarked, so marks kept by a handler are inverted correctly too.
    for (int d = 0; d <= RowCount() - 2; ++d)
        SetMark(d, !IsMarked(d));
}

// --- sorting ----------------------------------------------------------------------------------------

void TColumnsGrid::SortByColumns(const QStringList& names) {
    // Without a handler for moved rows nothing is sorted, as the data behind the grid could not
    // follow.
    if (!OnRowMoved || names.isEmpty())
        return;
    try {
        std::vector<TUnknownColumn*> sortColumns;
        for (const QString& name : names)
            if (TUnknownColumn* column = columns_.GetColumn(ColumnIndex(name)))
                sortColumns.push_back(column);
        struct Entry {
            QString key;
            int position;
        };
        std::vector<Entry> sorted;
        // A piece that is just this one character takes its row out of the sorting;
        // OnStringForSort can supply it.
        const QString leftOut(QChar(u'\0'));
        for (int d = 0; d <= RowCount() - 2; ++d) {
            QString key;
            bool takesPart = true;
            for (TUnknownColumn* column : sortColumns) {
                QString piece = cellText(d, column);
                if (OnStringForSort)
                    OnStringForSort(this, d, column, piece);
                if (piece == leftOut) {
                    takesPart = false;
                    break;
                }
                // The pieces are joined in the order of the names, so the first name weighs most.
                key += piece;
            }
            if (!takesPart)
                continue;
            // Inserts behind entries with an equal key, so rows with the same key keep their
            // order.
            const auto at = std::upper_bound(sorted.begin(), sorted.end(), key, [](const QString& k, const Entry& e) {
                return rtl::compareStr(k, e.key) < 0;
            });
            sorted.insert(at, Entry{key, d});
        }
        for (size_t i = 0; i < sorted.size(); ++i) {
            const int moved = sorted[i].position;
            // Each row goes to the next place from the top, which leaves the rows that take no
            // part below the sorted ones.
            MoveRow(moved + 1, int(i) + 1);
            // Moving a row up pushes the rows above its old place down by one. With keys C, A, B
            // the order is A at 1, B at 2, C at 0: after A moves to the top, C is at 1 and B still
            // at 2.
            for (size_t j = i + 1; j < sorted.size(); ++j)
                if (sorted[j].position <= moved)
                    ++sorted[j].position;
        }
        // DrawTitleCell shows this column's title pressed from now on.
        sortColumn_ = names.first();
        Redraw();
    } catch (...) {
        // A sort that fails leaves the rows as far as they were moved.
    }
}
