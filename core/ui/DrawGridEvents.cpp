/*
 * Connects draw grids to the table boxes whose contents they show. AssignHandlers binds a grid's
 * events to one shared object, and the handlers look up the box by the grid's object name and the
 * window by climbing parents and owners, so nothing about a grid is remembered here. Grid columns
 * are translated through the grid's ColIndexes list before the box is asked, while row numbers
 * pass unchanged. Mouse, selection and column-move handlers commit the open edit first; EditCell
 * then lays the box's editor over a cell and fills it.
 */
#include "core/ui/DrawGridEvents.h"

#include "core/text/IntList.h"
#include "core/ui/ColumnsGrid.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

TdmDrawGridEvents* dmDrawGridEvents = nullptr;
std::function<void(QWidget* editor)> CalculatorsRetarget;

namespace {

const QColor clBlue(0, 0, 255);
const QColor clGreen(0, 128, 0);

TIntListComponent* colIndexesOf(const TDrawGrid* grid) {
    return vcl::findComponentAs<TIntListComponent>(grid, u"ColIndexes"_s);
}

// Only the lower bounds are checked, so the caller must pass a cell that lies within the counts.
bool isDataCell(const TDrawGrid* grid, int col, int row) {
    return col >= grid->FixedCols() && row >= grid->FixedRows();
}

// Commits the window's open edit, when the grid has a window.
void commitOpenEdit(const TDrawGrid* grid) {
    if (TGridBoxWindow* window = TdmDrawGridEvents::WindowOfControl(grid))
        window->CommitEditor(false);
}

void boxActivated(TDrawGrid* grid) {
    if (TGridBoxWindow* window = TdmDrawGridEvents::WindowOfControl(grid))
        window->GridBoxActivated(grid);
}

void drawFrame(QPainter& p, const QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width) {
    for (int i = 0; i < width; ++i) {
        const QRect r = rect.adjusted(i, i, -1 - i, -1 - i);
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
}

// The key as the keyboard gives it: a key code of 0 is no key at all to the window's own key handling,
// which would swallow the character.
void typeInto(QWidget* control, QChar character) {
    // Key codes of letters and digits equal their upper-case character codes, so 'a' is sent as
    // key 65 with the text "a". Characters from 128 on go as an unknown key and are carried by the
    // text alone.
    const int key = character.unicode() < 128 ? character.toUpper().unicode() : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
    QApplication::sendEvent(control, &press);
}

// The number at the start of a text, as far as it reads.
double readablePrefix(const QString& text) {
    const QString trimmed = text.trimmed();
    // Shortens the text from its end until it parses, so the longest readable start wins: "12kg"
    // gives 12, and a text with no number at its start gives 0.
    for (qsizetype n = trimmed.size(); n > 0; --n) {
        double value = 0;
        if (rtl::tryStrToFloat(trimmed.left(n), value))
            return value;
    }
    return 0;
}

}  // namespace

void GridHighlightColors(uint8_t kind, QColor& background, QColor& text) {
    // The background is reset to white for every kind but 1, whereas the text colour changes only
    // for 2 and 3. The caller must therefore have set a text colour beforehand.
    background = Qt::white;
    switch (kind) {
        case 1:
            background = Qt::yellow;
            break;
        case 2:
            text = Qt::red;
            break;
        case 3:
            text = clGreen;
            break;
        default:
            break;
    }
}

void MoveColumnIndex(TIntListComponent& colIndexes, int from, int to) {
    if (from < 0 || from >= colIndexes.GetCount() || to < 0 || to >= colIndexes.GetCount())
        return;
    const int32_t entry = colIndexes.GetItem(from);
    colIndexes.Delete(from);
    // The place is counted after the removal, so the entry ends up exactly at to: moving 0 to 2 in
    // 1, 2, 3, 4 leaves 2, 3, 4 and then 2, 3, 1, 4.
    colIndexes.Insert(to, entry);
}

int GridBoxColumn(const TDrawGrid* grid, int col) {
    const TIntListComponent* map = colIndexesOf(grid);
    // Without a ColIndexes list, or beyond its end, the grid column is taken as the box column.
    return map && col >= 0 && col < map->GetCount() ? map->GetItem(col) : col;
}

int TitleHeight(int textHeight, int lines) {
    // Lines are 1.2 text heights apart, with no gap after the last: two lines of height 15 need 15
    // * 2.2 = 33.
    return int(std::lround(textHeight * (lines * 1.2 - 0.2)));
}

QString RealEditText(const QString& cellText, const QString& mask) {
    const double number = readablePrefix(cellText);
    if (mask.trimmed().isEmpty())
        return rtl::floatToStr(number);
    const qsizetype point = mask.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(mask.size() - point - 1);
    // The mask's length is the field width and the characters after its point are the decimals:
    // "999.99" gives width 6 and 2 decimals, so 3.14159 becomes "3.14" once the padding is
    // trimmed.
    return rtl::format(u"%*.*f"_s, {int(mask.size()), decimals, number}).trimmed();
}

int64_t DateEditValue(const QString& cellText) {
    rtl::DateTime day = 0;
    if (!rtl::tryStrToDate(cellText.trimmed(), day))
        return 0;
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    rtl::decodeDate(day, year, month, dayOfMonth);
    // Years before 1960 are moved on by a century, so 1925 is read as 2025 while 1960 stays. A day
    // that does not exist in the later year gives 0, the same answer as an unreadable text.
    if (year < 1960 && !rtl::tryEncodeDate(year + 100, month, dayOfMonth, day))
        return 0;
    return int64_t(day);
}

TdmDrawGridEvents::TdmDrawGridEvents(QObject* parent) : QObject(parent) {
    setObjectName(u"dmDrawGridEvents"_s);
    dmDrawGridEvents = this;
}

TdmDrawGridEvents::~TdmDrawGridEvents() {
    // A later instance may have taken over the pointer; only the one it still names clears it.
    if (dmDrawGridEvents == this)
        dmDrawGridEvents = nullptr;
}

void TdmDrawGridEvents::AssignHandlers(TDrawGrid* grid) {
    using namespace std::placeholders;
    // The bindings hold a plain this pointer, so this object must outlive every use of the grids
    // assigned to it.
    grid->OnColumnMoved = std::bind(&TdmDrawGridEvents::GridColumnMoved, this, _1, _2, _3);
    grid->OnDblClick = std::bind(&TdmDrawGridEvents::GridDblClick, this, _1);
    grid->OnDrawCell = std::bind(&TdmDrawGridEvents::GridDrawCell, this, _1, _2, _3, _4, _5);
    grid->OnEnter = std::bind(&TdmDrawGridEvents::GridEnter, this, _1);
    grid->OnKeyDown = std::bind(&TdmDrawGridEvents::GridKeyDown, this, _1, _2, _3);
    grid->OnKeyPress = std::bind(&TdmDrawGridEvents::GridKeyPress, this, _1, _2);
    grid->OnMouseDown = std::bind(&TdmDrawGridEvents::GridMouseDown, this, _1, _2, _3, _4);
    grid->OnMouseUp = std::bind(&TdmDrawGridEvents::GridMouseUp, this, _1, _2, _3, _4);
    grid->OnRowMoved = std::bind(&TdmDrawGridEvents::GridRowMoved, this, _1, _2, _3);
    grid->OnSetEditText = std::bind(&TdmDrawGridEvents::GridSetEditText, this, _1, _2, _3, _4);
    // OnSelectCell belongs to the columns grid alone, so a plain draw grid gets no selection
    // handler.
    if (auto* columns = qobject_cast<TColumnsGrid*>(grid))
        columns->OnSelectCell = [this](TColumnsGrid* g, int col, int row, bool& canSelect) {
            GridSelectCell(g, col, row, canSelect);
        };
}

TGridBoxWindow* TdmDrawGridEvents::WindowOfControl(const QWidget* control) {
    // The search starts at the control itself and the nearest window wins. At each step the owner
    // is tried too when it differs from the parent, which finds a window that owns a control
    // without being among its parents. A null control gives nullptr.
    for (const QObject* o = control; o; o = o->parent()) {
        if (auto* window = dynamic_cast<TGridBoxWindow*>(const_cast<QObject*>(o)))
            return window;
        if (const QObject* owner = vcl::ownerOf(o); owner && owner != o->parent())
            if (auto* window = dynamic_cast<TGridBoxWindow*>(const_cast<QObject*>(owner)))
                return window;
    }
    return nullptr;
}

TGridBox* TdmDrawGridEvents::GraphTableOfControl(const QWidget* control) {
    if (!control)
        return nullptr;
    const QString name = control->objectName();
    if (name.trimmed().isEmpty() || !name.startsWith(u"DBE"_s, Qt::CaseInsensitive))
        return nullptr;
    TGridBoxWindow* window = WindowOfControl(control);
    // The grid's name is the box's name behind a three-letter prefix, in any case: "DBEOrders"
    // looks up "Orders". Renaming a grid therefore cuts it off from its box, and its handlers find
    // nothing to work on.
    return window ? window->GridBoxByName(name.mid(3)) : nullptr;
}

void TdmDrawGridEvents::EditCell(TDrawGrid* grid, int col, QChar character, int row) {
    TGridBox* box = GraphTableOfControl(grid);
    TGridBoxWindow* window = WindowOfControl(grid);
    if (!box || !window)
        return;
    // The open edit is committed before the editor is fetched and filled, because the window's
    // editor serves one cell after another and would otherwise lose the value of the cell it
    // leaves.
    window->CommitEditor(false);
    const QRect rect = grid->CellRect(col, row);
    const int column = GridBoxColumn(grid, col);
    QWidget* editor = box->CellEditor(column, row);
    if (!editor)
        return;
    // The editor and its grid both carry the grid's place among its owner's components.
    vcl::setTag(grid, vcl::componentIndex(grid));
    vcl::setTag(editor, vcl::componentIndex(grid));
    // The parent is set before the geometry because the cell's rectangle is in grid coordinates.
    // Changing the parent also hides a widget, so both branches below have to show it again.
    editor->setParent(grid);
    editor->setGeometry(rect.adjusted(0, 0, 1, 1));
    editor->raise();
    const QString cellText = box->CellText(column, row);
    // Only the window's own editor is given type, length, mask and text here; any other editor
    // from the box is just placed, shown and focused.
    if (auto* picture = qobject_cast<vcl::PictureEdit*>(editor); picture && editor == window->CellEditor()) {
        const auto type = vcl::PictureType(box->ColumnDataType(column));
        picture->setDataType(type);
        picture->setMaxLength(box->ColumnMaxLength(column));
        const QString mask = box->ColumnMask(column);
        picture->setPictureMask(mask);
        if (type == vcl::PictureType::Real || type == vcl::PictureType::Extended ||
            type == vcl::PictureType::Double) {
            const QString text = RealEditText(cellText, mask);
            // A picture mask lays a number out by its own point; the text is its value.
            if (picture->mask()) {
                picture->mask()->setNumber(rtl::strToFloatDef(text, 0));
                picture->refresh();
            } else {
                picture->setValue(text);
            }
        } else if (type == vcl::PictureType::Date) {
            // A text of ten characters counts as a full date and is shown as it stands. Other
            // lengths go through DateEditValue, where the century is adjusted; without a mask, a
            // result of 0 leaves the editor empty.
            if (cellText.trimmed().size() == 10) {
                picture->setValue(cellText);
            } else if (picture->mask()) {
                picture->mask()->setDate(DateEditValue(cellText));
                picture->refresh();
            } else {
                const int64_t day = DateEditValue(cellText);
                picture->setValue(day ? rtl::dateToStr(rtl::DateTime(day)) : QString());
            }
        } else {
            picture->setValue(cellText);
        }
        // Selects the whole text backwards from its end, so the character typed below replaces the
        // old value. It has to come after the value is set and before typeInto.
        picture->setSelection(int(picture->text().size()), -int(picture->text().size()));
        picture->show();
        picture->raise();
        picture->setFocus();
        if (!character.isNull()) {
            // The character goes to the editor, not to the window's key preview.
            typeInto(picture, character);
        }
        window->RetargetCalculators(picture);
    } else {
        editor->show();
        editor->setFocus();
        if (!character.isNull())
            typeInto(editor, character);
    }
    window->GridBoxActivated(grid);
}

void TdmDrawGridEvents::FitTitleRowHeight(TDrawGrid* grid) {
    const TGridBox* box = GraphTableOfControl(grid);
    if (!box || grid->RowCount() == 0)
        return;
    const int textHeight = grid->fontMetrics().height();
    // Starting from the present height means the row can only grow. Titles without a '|' have one
    // line and are not measured.
    int height = grid->RowHeight(0);
    for (int c = 0; c < box->ColumnCount(); ++c) {
        const QString title = box->ColumnTitle(c);
        if (title.contains(u'|'))
            height = std::max(height, TitleHeight(textHeight, int(title.count(u'|')) + 1));
    }
    grid->SetRowHeight(0, height);
}

void TdmDrawGridEvents::GridDrawCell(TDrawGrid* grid, int col, int row, const QRect& rect, QPainter& p) {
    TGridBoxWindow* window = WindowOfControl(grid);
    if (window && window->GridDrawingSuspended())
        return;
    const TGridBox* box = GraphTableOfControl(grid);
    if (!box)
        return;
    // The grid has a title row above the box's rows and a blank row below them: 5 box rows make 7
    // grid rows, with data in 1 to 5 and row 6 blank. The count is set only when it differs, since
    // setting it schedules another repaint and painting would then never come to rest.
    if (grid->RowCount() != box->RowCount() + 2)
        grid->SetRowCount(box->RowCount() + 2);
    const int column = GridBoxColumn(grid, col);
    const QPalette& palette = grid->palette();
    const bool allLines = grid->HasOption(goVertLine) && grid->HasOption(goHorzLine);
    const TGridDrawState state = grid->CellState(col, row);
    p.setFont(grid->font());

    if (row < grid->FixedRows()) {
        const QStringList lines = box->ColumnTitle(column).split(u'|');
        const int textHeight = p.fontMetrics().height();
        // The row is only ever raised, and only when too low, so this too stops asking for
        // repaints once the tallest title fits.
        if (const int needed = TitleHeight(textHeight, int(lines.size())); grid->RowHeight(row) < needed)
            grid->SetRowHeight(row, needed);
        QRect r = rect;
        // A column wider than the grid has its title centred over no more than the grid's width.
        r.setRight(std::min(r.right(), r.left() + grid->width()));
        p.fillRect(r, palette.color(QPalette::Button));
        p.setPen(palette.color(QPalette::WindowText));
        const int step = int(std::lround(textHeight * 1.2));
        // Centres the block of lines: two lines of 15 in a cell of 40 take 33, so the first starts
        // 3 below the top and the second 18 further down. A block taller than the cell starts at
        // the top.
        int y = r.top() + std::max(0, (r.height() - TitleHeight(textHeight, int(lines.size()))) / 2);
        for (const QString& line : lines) {
            p.drawText(QRect(r.left(), y, r.width(), textHeight), Qt::AlignHCenter | Qt::AlignTop, line);
            y += step;
        }
        if (!grid->HasOption(goFixedVertLine) || !grid->HasOption(goFixedHorzLine))
            drawFrame(p, rect, palette.color(QPalette::Light), palette.color(QPalette::Dark), 1);
        return;
    }

    // The blank row lies past the box's last row, so the box is not asked for its text.
    const QString text = row <= box->RowCount() ? box->CellText(column, row) : QString();
    QColor background = palette.color(QPalette::Light);
    QColor textColour = clBlue;
    const bool fixed = col < grid->FixedCols();
    const bool editable = !fixed && box->IsCellEditable(column, row);
    // The order of the cases matters: a fixed cell is never treated as editable, a read-only cell
    // gets the button colour, and highlights reach only editable cells while the box is editable
    // and its mode is not 0. An editable cell in mode 0 keeps the blue text set above.
    if (fixed) {
        background = palette.color(QPalette::Button);
        textColour = palette.color(QPalette::ButtonText);
    } else if (!editable) {
        background = palette.color(QPalette::Button);
        textColour = allLines ? QColor(Qt::gray) : palette.color(QPalette::ButtonText);
    } else if (box->ModeCode() != 0 && box->Editable()) {
        GridHighlightColors(box->CellHighlight(column, row), background, textColour);
    }
    // Selection overrides the colours chosen so far. With the focus it takes the highlight
    // colours; without it only the text turns blue, and outside mode 0 a highlighted background
    // stays visible.
    if (state.Selected && !fixed) {
        if (grid->hasFocus()) {
            background = palette.color(QPalette::Highlight);
            textColour = palette.color(QPalette::HighlightedText);
        } else {
            textColour = clBlue;
            if (box->ModeCode() == 0)
                background = palette.color(QPalette::Light);
        }
    }
    p.setBrush(background);
    p.setPen(textColour);
    p.fillRect(rect, background);
    const Qt::Alignment align = box->ColumnAlignment(column);
    const int flags = (align & Qt::AlignRight ? Qt::AlignRight : align & Qt::AlignHCenter ? Qt::AlignHCenter
                                                                                          : Qt::AlignLeft) |
                      Qt::AlignVCenter;
    p.drawText(rect.adjusted(2, 0, -2, 0), flags, text);
    // Without both sets of grid lines the frames tell the cells apart: light above and dark below
    // makes fixed and read-only cells look raised, and the reverse, two pixels wide, makes
    // editable ones look sunken.
    if (!allLines) {
        if (fixed || !editable)
            drawFrame(p, rect, palette.color(QPalette::Light), palette.color(QPalette::Dark), 1);
        else
            drawFrame(p, rect, palette.color(QPalette::Dark), palette.color(QPalette::Light), 2);
    }
}

void TdmDrawGridEvents::GridKeyDown(TDrawGrid* grid, int& key, Qt::KeyboardModifiers shift) {
    TGridBox* box = GraphTableOfControl(grid);
    if (!box)
        return;
    TGridBoxWindow* window = WindowOfControl(grid);
    const bool plain = (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    const bool shiftOnly = (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier;
    const bool ctrlOnly = (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
    const int row = grid->Row();
    const int col = grid->Col();
    const int firstRow = grid->FixedRows();
    const int lastRow = grid->RowCount() - 1;
    const int firstCol = grid->FixedCols();
    const int lastCol = grid->ColCount() - 1;

    if (key == Qt::Key_Delete && plain) {
        // The title row and the blank last row hold no box row, so Delete does nothing there.
        if (row >= firstRow && row <= box->RowCount()) {
            box->RemoveRow(row);
            box->Rebind();
            box->MarkDocumentModified();
        }
        return;
    }
    if (key == Qt::Key_Insert && plain) {
        // With the title row current, the new row goes in as row 1, the first data row.
        box->InsertNewRow(std::max(row, 1));
        box->Rebind();
        return;
    }
    const bool back = ((key == Qt::Key_Up || key == Qt::Key_Left) && plain) || (key == Qt::Key_Tab && shiftOnly);
    // Up leaves the grid from any column of the first row, but Left and Shift+Tab only from its
    // first cell. Setting the key to 0 keeps the grid from moving the cell as well.
    if (back && row == firstRow && (col == firstCol || key == Qt::Key_Up)) {
        grid->SetCol(firstCol);
        key = 0;
        if (window)
            window->GoToNextBox(-1, true);
        return;
    }
    const bool forth = ((key == Qt::Key_Down || key == Qt::Key_Right || key == Qt::Key_Tab) && plain);
    // The mirror case: the last row is the grid's own, so the blank row has to be reached before
    // Down, Right or Tab goes on to the next box.
    if (forth && row == lastRow && (col == lastCol || key == Qt::Key_Down)) {
        grid->SetCol(lastCol);
        key = 0;
        if (window)
            window->GoToNextBox(1, true);
        return;
    }
    if (ctrlOnly && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        const int to = key == Qt::Key_Up ? row - 1 : row + 1;
        if ((key == Qt::Key_Up && row > firstRow) || (key == Qt::Key_Down && row < lastRow)) {
            // The box may refuse the move; then the current row stays and nothing is marked as
            // modified. Otherwise the current row follows the moved one, so repeated presses carry
            // the same row along.
            if (box->MoveRow(row, to)) {
                grid->SetRow(to);
                box->MarkDocumentModified();
                box->Rebind();
            }
        }
        // Cleared even at the first or last row, so that Ctrl with an arrow never falls through to
        // ordinary cell movement.
        key = 0;
    }
}

void TdmDrawGridEvents::GridKeyPress(TDrawGrid* grid, QChar& key) {
    // Control characters and the space open the editor without typing anything, so the cell's text
    // stays; a printable character is passed on and replaces it.
    const QChar character = key.unicode() <= u' ' ? QChar() : key;
    EditCell(grid, grid->Col(), character, grid->Row());
}

void TdmDrawGridEvents::GridDblClick(TDrawGrid* grid) {
    // Committed here as well as in EditCell, because a double click on a title or fixed cell never
    // gets that far.
    commitOpenEdit(grid);
    if (isDataCell(grid, grid->Col(), grid->Row()))
        EditCell(grid, grid->Col(), QChar(), grid->Row());
    boxActivated(grid);
}

void TdmDrawGridEvents::GridMouseDown(TDrawGrid* grid, Qt::MouseButton /*button*/, Qt::KeyboardModifiers /*shift*/,
                                      QPoint at) {
    int col = 0;
    int row = 0;
    if (!grid->MouseToCell(at, col, row))
        return;
    const bool current = col == grid->Col() && row == grid->Row();
    // A press on the current data cell skips all this, so an edit open there goes on. Anywhere
    // else the edit is committed before the focus moves, titles and fixed cells included.
    if (!isDataCell(grid, col, row) || !current) {
        commitOpenEdit(grid);
        grid->setFocus();
        if (isDataCell(grid, col, row)) {
            grid->FocusCell(col, row);
            grid->update();
            commitOpenEdit(grid);
        }
    }
    boxActivated(grid);
}

void TdmDrawGridEvents::GridMouseUp(TDrawGrid* /*grid*/, Qt::MouseButton /*button*/,
                                    Qt::KeyboardModifiers /*shift*/, QPoint /*at*/) {}

void TdmDrawGridEvents::GridSelectCell(TDrawGrid* grid, int col, int row, bool& canSelect) {
    commitOpenEdit(grid);
    boxActivated(grid);
    // Title and fixed cells are refused, but the open edit has been committed by then whatever the
    // answer.
    canSelect = isDataCell(grid, col, row);
}

void TdmDrawGridEvents::GridEnter(TDrawGrid* grid) {
    const TGridBox* box = GraphTableOfControl(grid);
    if (!box)
        return;
    const int row = std::max(grid->Row(), grid->FixedRows());
    const int start = std::max(grid->Col(), grid->FixedCols());
    int col = start;
    // Looks only to the right of the current column, without wrapping. With one fixed column,
    // column 0 current and column 3 the first editable one, it stops at 3; when none is editable
    // it goes back to column 1, where it started.
    while (col < grid->ColCount() && !box->IsCellEditable(GridBoxColumn(grid, col), row))
        ++col;
    if (col >= grid->ColCount())
        col = start;
    grid->SetCol(col);
    grid->SetRow(row);
    if (TGridBoxWindow* window = WindowOfControl(grid))
        window->FocusBox(grid);
}

void TdmDrawGridEvents::GridColumnMoved(TDrawGrid* grid, int from, int to) {
    // The edit is committed before the list changes, while grid columns still translate as they
    // did when it was opened.
    commitOpenEdit(grid);
    // The list must follow the move, or the grid would show and edit other box columns under the
    // moved titles.
    if (TIntListComponent* map = colIndexesOf(grid))
        MoveColumnIndex(*map, from, to);
    grid->update();
    boxActivated(grid);
}

void TdmDrawGridEvents::GridRowMoved(TDrawGrid* grid, int from, int to) {
    TGridBox* box = GraphTableOfControl(grid);
    if (box && box->MoveRow(from, to)) {
        box->Rebind();
        box->MarkDocumentModified();
    }
}

void TdmDrawGridEvents::GridSetEditText(TDrawGrid* grid, int col, int row, const QString& value) {
    TGridBox* box = GraphTableOfControl(grid);
    if (!box)
        return;
    const int column = GridBoxColumn(grid, col);
    // The texts before and after are both read from the box, not taken from value, so an entry
    // that the box turns back into the same text does not count as a change.
    const QString before = box->CellText(column, row);
    box->SetCellText(column, row, value.trimmed());
    const QString after = box->CellText(column, row);
    bool removed = false;
    // Clearing the last filled cell of a row removes the row. The bound leaves out the blank row,
    // which has nothing to remove.
    if (row <= box->RowCount() && box->IsRowEmpty(row)) {
        box->RemoveRow(row);
        box->Rebind();
        removed = true;
    }
    // The text after was read before the removal, so a row that was already empty shows no
    // difference; removed makes sure its disappearance is still recorded.
    if (before != after || removed)
        box->MarkDocumentModified();
}

void TdmDrawGridEvents::GridShowEditor(TDrawGrid* /*grid*/, bool& allow) {
    // The grid's own editor is refused whatever the cell; editing goes through EditCell and the
    // box's editor.
    allow = false;
}
