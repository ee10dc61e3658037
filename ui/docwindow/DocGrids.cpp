// Table boxes in grids: a column grid of the form named "dbe" + a table's field name holds no data of its
// own and asks the window for every cell. The window sets up its columns when the table is first bound,
// chooses the cell editor by the field description, reads and writes cells, inserts, deletes and moves
// rows, keeps the row marks on the rows and copies rows between grids through the clipboard.
#include "ui/docwindow/DocShowForm.h"

#include "core/data/Souz.h"
#include "core/text/IntList.h"
#include "core/ui/ColumnsGrid.h"
#include "core/ui/DrawGridEvents.h"
#include "model/tree/GraphTable.h"
#include "model/tree/RowObject.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/DateEdit.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/books/Pickers.h"
#include "ui/docwindow/DocGrids.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kGridCellSeparator = u"\x01\x01"_s;
const QString kGridRowEnd = u"\x02\x02\r\n"_s;
constexpr QChar kGridNameEnd = u'\x03';

// The table column a grid column shows: the columns of a column grid are the table's, in their order.
int gridTableColumn(const TUnknownColumn* column) {
    return column ? column->Index() : -1;
}

QString gridClassName(const TColumnsGrid* grid) {
    return QString::fromLatin1(grid->metaObject()->className());
}

// The field description of a grid column: type, width and decimals; an undescribed field is text of 255.
struct TGridFieldDesc {
    QChar Type = u'C';
    int Width = 255;
    int Dec = 0;
};

TGridFieldDesc gridFieldDesc(TSouz* table, const QString& field) {
    TGridFieldDesc desc;
    if (!table || !table->active() || field.isEmpty())
        return desc;
    const QString index = table->indexName();
    const uint32_t recNo = table->recNo();
    table->setIndexName(u"FIELD"_s);
    if (table->seek(field.trimmed().toUpper())) {
        const QString type = table->FieldAsTrimString(u"TYPE"_s).toUpper();
        desc.Type = type.isEmpty() ? u'C' : type[0];
        desc.Width = int(table->FieldAsFloat(u"WIDTH"_s));
        desc.Dec = int(table->FieldAsFloat(u"DEC"_s));
    }
    table->setIndexName(index);
    if (recNo > 0)
        table->go(recNo);
    return desc;
}

// The row a grid shows at its data row (counted from 0). Drawing reads it without making it the table's
// current row, which the table's own commands work on.
const TRowObject* shownGridRow(const TGraphTable* table, int row) {
    return dynamic_cast<const TRowObject*>(table->RowAtPosition(row + 1));
}

}  // namespace

std::function<bool(QWidget* editor)>& GridConstantsBook() {
    static std::function<bool(QWidget*)> book = [](QWidget* editor) { return SelectConstant(editor); };
    return book;
}

QString GridNumberMask(int width, int dec) {
    QString mask(std::max(width, 0), u'#');
    // The picture's "." is the decimal point, shown as the program's decimal separator.
    if (dec > 0 && width - dec >= 1)
        mask[width - dec - 1] = u'.';
    return mask;
}

// --- column set-up and rows --------------------------------------------------------------------------

void TDocShowForm::SetupGridColumns(TDrawGrid* grid, TGraphTable* table) {
    if (!grid)
        return;
    auto* colIndexes = vcl::findComponentAs<TIntListComponent>(grid, u"ColIndexes"_s);
    if (!colIndexes) {
        colIndexes = new TIntListComponent(grid);
        colIndexes->setObjectName(u"ColIndexes"_s);
    }
    const QFontMetrics metrics(grid->font());
    if (grid->RowCount() == 1) {
        grid->SetRowCount(2);
        grid->SetFixedRows(1);
    }
    auto* columns = qobject_cast<TColumnsGrid*>(grid);
    if (table) {
        if (!columns) {
            if (table->ColumnCount() != 0)
                grid->SetColCount(table->ColumnCount());
            grid->SetFixedCols(std::min(table->FixedColumnCount(), std::max(grid->ColCount() - 1, 0)));
            if (dmDrawGridEvents)
                dmDrawGridEvents->AssignHandlers(grid);
        }
        const int count = columns ? columns->Columns().Count() : grid->ColCount();
        for (int i = 0; i < count; ++i) {
            const QString title = table->GetColumnTitle(i);
            int widest = 0;
            for (const QString& line : title.split(u'|'))
                widest = std::max(widest, metrics.horizontalAdvance(u"W"_s + line));
            TUnknownColumn* column = columns ? columns->Columns().GetColumn(i) : nullptr;
            const QString caption = column ? column->Title().Caption() : title;
            const int byLength = metrics.horizontalAdvance(QString(std::max(table->GetColumnMaxLength(i), 0), u'W'));
            const int width = std::max(std::min(metrics.horizontalAdvance(caption), byLength), widest);
            if (column)
                column->SetWidth(width);
            else
                grid->SetColWidth(i, width);
        }
    }
    if (colIndexes->GetCount() == 0)
        for (int i = 0; i < grid->ColCount(); ++i)
            colIndexes->Add(i);
}

TGraphTable* TDocShowForm::TableOfGrid(const TDrawGrid* grid) const {
    TArcDocument* doc = CurrentDocument();
    if (!grid || !doc)
        return nullptr;
    return dynamic_cast<TGraphTable*>(doc->FindHeaderValue(grid->objectName().mid(3), 0));
}

void TDocShowForm::SyncGridRows(TDrawGrid* grid, TGraphTable* table) {
    if (!grid || !table || grid->RowCount() == table->RowCount() + 2)
        return;
    grid->SetRowCount(table->RowCount() + 2);
    grid->update();
}

void TDocShowForm::AttachGridEvents() {
    for (TColumnsGrid* grid : findChildren<TColumnsGrid*>()) {
        if (grid->OnDrawText || !grid->objectName().startsWith(u"dbe"_s, Qt::CaseInsensitive))
            continue;
        grid->OnCreateEditor = [this](TColumnsGrid* g, int, TUnknownColumn* column, QWidget*& editor,
                                      TCellEditorHandlers& handlers) { SetupCellEditor(g, column, editor, handlers); };
        grid->OnStringForSort = [this](TColumnsGrid* g, int row, TUnknownColumn*, QString& text) {
            GridSortText(g, row, text);
        };
        grid->OnEnter = [this](TDrawGrid* g) { GridEnter(static_cast<TColumnsGrid*>(g)); };
        grid->OnDrawText = [this](const TColumnsGrid* g, int row, TUnknownColumn* column, QString& text) {
            GridGetCellText(g, row, text, column);
        };
        grid->TColumnsGrid::OnSetEditText = [this](TColumnsGrid* g, int row, TUnknownColumn* column,
                                                   const QString& text) { GridSetCellText(g, row, text, column); };
        grid->OnRowMoved = [this](TDrawGrid* g, int from, int to) {
            GridRowMoved(static_cast<TColumnsGrid*>(g), from, to);
        };
        grid->OnKeyDown = [this](TDrawGrid* g, int& key, Qt::KeyboardModifiers shift) {
            GridKeyDown(static_cast<TColumnsGrid*>(g), key, shift);
        };
        grid->OnMarkRow = [this](TColumnsGrid* g, int row, bool& value) { GridSetMark(g, row, value); };
        grid->OnGetMarkRow = [this](TColumnsGrid* g, int row, bool& marked) { GridGetMark(g, row, marked); };
        grid->OnMouseDown = [this](TDrawGrid* g, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at) {
            QMouseEvent event(QEvent::MouseButtonPress, at, g->mapToGlobal(at), button, button, shift);
            BoxMouseDown(g, &event);
        };
    }
}

// --- cell editors ------------------------------------------------------------------------------------

void TDocShowForm::SetupCellEditor(TColumnsGrid* grid, TUnknownColumn* column, QWidget*& editor,
                                   TCellEditorHandlers& handlers) {
    CreateCellEditor(grid, column, editor, handlers);
}

void TDocShowForm::CreateCellEditor(TColumnsGrid* grid, TUnknownColumn* column, QWidget*& editor,
                                    TCellEditorHandlers& handlers) {
    FCurrentGrid = grid;
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!grid || !column || !line)
        return;
    const TGridFieldDesc desc = gridFieldDesc(FFieldDescTable, column->Name());
    const QFontMetrics metrics(font());
    const QPointer<TColumnsGrid> owner(grid);
    switch (desc.Type.unicode()) {
        case u'C': {
            line->setMaxLength(desc.Width);
            line->resize(metrics.horizontalAdvance(u"W"_s) * desc.Width + 10, line->height());
            auto saved = std::move(handlers.OnKeyDown);
            handlers.OnKeyDown = [owner, saved](QWidget* cell, int& key, Qt::KeyboardModifiers shift) {
                if (key == Qt::Key_F8 && !(shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
                    key = 0;
                    if (GridConstantsBook())
                        GridConstantsBook()(cell);
                    return;
                }
                if (saved)
                    saved(cell, key, shift);
                else if (owner)
                    owner->EditorKeyDown(key, shift);
            };
            break;
        }
        case u'D': {
            auto* date = new vcl::DateEdit(line->parentWidget());
            vcl::own(vcl::ownerOf(line) ? vcl::ownerOf(line) : this, date);
            date->setValue(line->text());
            date->setFont(line->font());
            date->setPalette(line->palette());
            date->setFrame(false);
            date->resize(QFontMetrics(date->font()).horizontalAdvance(u"99.99.9999"_s) + date->buttonWidth() + 10,
                         line->height());
            handlers.OnKeyDown = [owner, date](QWidget*, int& key, Qt::KeyboardModifiers shift) {
                const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
                if (enter && date->isEmptyDate() && !date->droppedDown()) {
                    key = 0;
                    date->dropDown();
                    return;
                }
                if (!date->droppedDown() && owner)
                    owner->EditorKeyDown(key, shift);
            };
            handlers.OnKeyUp = [owner, date](QWidget*, int& key, Qt::KeyboardModifiers shift) {
                if (!date->droppedDown() && owner)
                    owner->EditorArrowKeys(key, shift);
            };
            // Leaving the entry for its own calendar is no leaving of the cell.
            handlers.OnExit = [owner, date](QWidget*) {
                const QWidget* next = QApplication::focusWidget();
                if (owner && owner->Editing() && !date->droppedDown() && next && next != owner && next != date &&
                    !date->isAncestorOf(next))
                    owner->ShowCellEditor(false);
            };
            editor = date;
            break;
        }
        case u'N': {
            auto* number = new vcl::PictureEdit(line->parentWidget());
            number->hide();
            vcl::own(vcl::ownerOf(line) ? vcl::ownerOf(line) : this, number);
            number->setDataType(vcl::PictureType::Double);
            const QString mask = GridNumberMask(desc.Width, desc.Dec);
            number->setPictureMask(mask);
            number->setMaxLength(desc.Width);
            const QString text = line->text().trimmed();
            bool readable = false;
            const double start = text.toDouble(&readable);
            if (number->mask())
                number->mask()->setNumber(readable ? start : 0);
            number->refresh();
            number->setFont(line->font());
            number->setPalette(line->palette());
            number->setFrame(false);
            number->resize(QFontMetrics(number->font()).horizontalAdvance(mask), line->height());
            editor = number;
            number->show();
            break;
        }
        default:
            break;
    }
}

// --- events ------------------------------------------------------------------------------------------

void TDocShowForm::GridEnter(TColumnsGrid* grid) {
    CommitEditor(false);
    FCurrentTable = TableOfGrid(grid);
}

void TDocShowForm::GridGetCellText(const TColumnsGrid* grid, int row, QString& text, TUnknownColumn* column) {
    try {
        TGraphTable* table = TableOfGrid(grid);
        if (!table) {
            text.clear();
            return;
        }
        SyncGridRows(const_cast<TColumnsGrid*>(grid), table);
        const TRowObject* rowObject = shownGridRow(table, row);
        text = rowObject ? rowObject->GetCellText(gridTableColumn(column)) : QString();
    } catch (...) {
        text.clear();
    }
}

void TDocShowForm::GridSetCellText(TColumnsGrid* grid, int row, const QString& text, TUnknownColumn* column) {
    try {
        TGraphTable* table = TableOfGrid(grid);
        if (!table)
            return;
        QString typed = text;
        if (auto* date = qobject_cast<vcl::DateEdit*>(grid->Editor()))
            typed = date->dateText();
        else if (auto* picture = qobject_cast<vcl::PictureEdit*>(grid->Editor()))
            typed = picture->mask() && picture->mask()->number() ? QString::number(*picture->mask()->number(), 'g', 15)
                                                                  : picture->value().trimmed();
        QString solid = typed;
        solid.remove(u' ');
        const bool added = row == table->RowCount() && !solid.isEmpty();
        TRowObject* rowObject = table->Row(row + 1);
        if (!rowObject)
            return;
        rowObject->SetCellText(gridTableColumn(column), typed);
        if (TArcDocument* doc = CurrentDocument())
            doc->SetModified(true);
        if (added)
            RebindNode(table);
    } catch (...) {
        // A cell the table refuses changes nothing.
    }
}

void TDocShowForm::GridSortText(TColumnsGrid* grid, int row, QString& text) {
    const TGraphTable* table = TableOfGrid(grid);
    if (table && row == table->RowCount())
        text = QString(QChar(0));
}

void TDocShowForm::GridRowMoved(TColumnsGrid* grid, int from, int to) {
    try {
        if (TGraphTable* table = TableOfGrid(grid))
            table->MoveRow(from, to);
    } catch (...) {
        // A move the table refuses leaves the rows as they were.
    }
}

void TDocShowForm::GridSetMark(TColumnsGrid* grid, int row, bool& value) {
    TGraphTable* table = TableOfGrid(grid);
    if (table && row >= 0 && row < table->RowCount())
        if (TRowObject* rowObject = table->Row(row + 1))
            rowObject->Marked = value;
    value = false;
}

void TDocShowForm::GridGetMark(TColumnsGrid* grid, int row, bool& marked) {
    TGraphTable* table = TableOfGrid(grid);
    marked = false;
    if (table && row >= 0 && row < table->RowCount())
        if (const TRowObject* rowObject = shownGridRow(table, row))
            marked = rowObject->Marked;
}

void TDocShowForm::GridKeyDown(TColumnsGrid* grid, int& key, Qt::KeyboardModifiers shift) {
    if (!grid || grid->Editing())
        return;
    TGraphTable* table = TableOfGrid(grid);
    const int last = grid->RowCount() - 1;
    const bool ctrl = shift & Qt::ControlModifier;
    switch (key) {
        case Qt::Key_Up:
            if (grid->Row() == 1) {
                key = 0;
                GoToNextBox(-1, false);
            }
            return;
        case Qt::Key_Down:
            if (grid->Row() == last) {
                key = 0;
                GoToNextBox(1, false);
            } else if (grid->Row() == last - 1) {
                grid->SetCol(grid->NextEditableCol(grid->FixedCols() - 1));
            }
            return;
        case Qt::Key_Insert: {
            if ((shift & Qt::ShiftModifier) || !table)
                return;
            key = 0;
            const int current = grid->Row();
            if (current == last) {
                table->InsertRow(std::min(current, table->RowCount() + 1), table->CreateRow());
            } else {
                table->InsertRow(current + 1, table->CreateRow());
                grid->SetRow(current + 1);
            }
            RebindNode(table);
            if (TArcDocument* doc = CurrentDocument())
                doc->SetModified(true);
            return;
        }
        case Qt::Key_Delete:
            if (!table || grid->Row() < 1 || grid->Row() > table->RowCount())
                return;
            key = 0;
            table->PutRow(grid->Row(), nullptr);
            RebindNode(table);
            if (TArcDocument* doc = CurrentDocument())
                doc->SetModified(true);
            return;
        case Qt::Key_C:
        case Qt::Key_V:
            if (!ctrl)
                return;
            if (auto* active = qobject_cast<TColumnsGrid*>(QApplication::focusWidget()))
                grid = active;
            key == Qt::Key_C ? CopyGridRows(grid) : PasteGridRows(grid);
            key = 0;
            return;
        default:
            return;
    }
}

// --- the clipboard -----------------------------------------------------------------------------------

QString GridRowsText(const QString& className, const QList<QStringList>& rows, const QStringList& names, bool marked) {
    QString text = className + u"\r\n"_s;
    for (const QStringList& cells : rows) {
        QStringList parts;
        for (qsizetype i = 0; i < cells.size() && i < names.size(); ++i)
            parts << names[i] + kGridNameEnd + cells[i];
        text += parts.join(kGridCellSeparator) + kGridRowEnd;
    }
    if (marked && !rows.isEmpty())
        text.chop(kGridRowEnd.size());
    return text;
}

void TDocShowForm::CopyGridRows(TColumnsGrid* grid) {
    if (!grid)
        return;
    QStringList names;
    for (int i = 0; i < grid->Columns().Count(); ++i)
        names << grid->Columns().GetColumn(i)->Name();
    const auto rowCells = [&](int row) {
        QStringList cells;
        for (int i = 0; i < grid->Columns().Count(); ++i) {
            QString text;
            GridGetCellText(grid, row, text, grid->Columns().GetColumn(i));
            cells << text;
        }
        return cells;
    };
    QList<QStringList> rows;
    const bool marked = grid->HasMarks();
    if (marked) {
        for (int row = 0; row <= grid->RowCount() - 2; ++row)
            if (grid->IsMarked(row))
                rows << rowCells(row);
    } else {
        rows << rowCells(grid->Row() - 1);
    }
    QApplication::clipboard()->setText(GridRowsText(gridClassName(grid), rows, names, marked));
}

void TDocShowForm::PasteGridRows(TColumnsGrid* grid) {
    TGraphTable* table = TableOfGrid(grid);
    if (!grid || !table)
        return;
    const QString text = QApplication::clipboard()->text();
    const qsizetype firstEnd = text.indexOf(u"\r\n"_s);
    if (firstEnd < 0 || text.left(firstEnd) != gridClassName(grid))
        return;
    for (const QString& row : text.mid(firstEnd + 2).split(kGridRowEnd, Qt::SkipEmptyParts)) {
        // Every cell of a pasted row goes into the same new row: the entry row as it was when the row
        // began, which the first filled cell turns into a filled row.
        const int target = table->RowCount();
        bool found = false;
        for (const QString& cell : row.split(kGridCellSeparator)) {
            const qsizetype end = cell.indexOf(kGridNameEnd);
            if (end < 0)
                continue;
            const int index = grid->ColumnIndex(cell.left(end));
            if (index < 0)
                continue;
            found = true;
            try {
                if (grid->TColumnsGrid::OnSetEditText)
                    grid->TColumnsGrid::OnSetEditText(grid, target, grid->Columns().GetColumn(index), cell.mid(end + 1));
            } catch (...) {
                // A cell the table refuses is left out.
            }
        }
        if (!found) {
            rtl::ask(rtl::DlgKind::Error, QString(),
                     u"Невозможно копировать данные. Не найденно данных для колонок. Все колонки таблицы, из "
                     u"которой копировались данные, не имеют аналогов в текущей"_s,
                     rtl::mbOK);
            break;
        }
        SyncGridRows(grid, table);
        grid->SetRow(grid->RowCount() - 1);
        grid->update();
    }
    grid->update();
}
