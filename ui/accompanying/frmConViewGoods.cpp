// The goods grids of the bill of lading: the Russian grid and the foreign one, one row per goods item and a
// blank row for a new one, each cell the item's value named as its column.
#include "ui/accompanying/frmConView.h"

#include "core/ui/ColumnsGrid.h"
#include "model/accompanying/ConInternal.h"
#include "model/accompanying/SumItemColumn.h"
#include "model/boxes/Units.h"
#include "model/tree/Value.h"
#include "platform/rtl/FloatText.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

struct TConColumn {
    bool Russian;
    const char16_t* Name;
    const char16_t* Title;
    int Width;
};

// Both grids' columns: the Russian grid's, then the foreign grid's. The item number is read-only and
// centred in both.
const TConColumn kConColumns[] = {
    {true, u"NUMTOV", u"Номер товара", 41},
    {true, u"MARKS_", u"Знаки и марки", 52},
    {true, u"PIECES", u"Число мест", 50},
    {true, u"WEIGHT", u"Вес места", 61},
    {true, u"PACKING_", u"Род упаковки", 71},
    {true, u"DESC_", u"Наименование(описание) груза", 168},
    {true, u"NETTO", u"Вес нетто, кг", 68},
    {true, u"GROSS", u"Вес брутто, кг", 65},
    {true, u"AMOUNT", u"Количество", 70},
    {true, u"TEMPERATUR", u"Темп. в теле, С", 50},
    {false, u"NUMTOV", u"Goods number", 61},
    {false, u"MARKS", u"Marks and numbers", 80},
    {false, u"DESC", u"King of packages and description of goods", 273},
    {false, u"PIECES", u"Number of pieces", 144},
    {false, u"NETTO", u"Net weight", 92},
    {false, u"GROSS", u"Gross weight", 50},
};

// The columns whose total the bill keeps.
bool isSummed(const QString& column) {
    return column == u"PIECES" || column == u"NETTO" || column == u"GROSS" || column == u"AMOUNT";
}

constexpr int kIndicatorWidth = 12;

}  // namespace

void TfrmConView::buildGrids() {
    for (const auto& [panelName, gridName] :
         {std::pair{u"pnlTovars_"_s, u"dbeTOVARS_"_s}, std::pair{u"pnlTovars"_s, u"dbeTOVARS"_s}}) {
        auto* panel = findChild<QWidget*>(panelName);
        auto* grid = new TColumnsGrid(panel);
        grid->setObjectName(gridName);
        grid->setMinimumHeight(160);
        if (auto* layout = panel ? panel->layout() : nullptr)
            layout->addWidget(grid);
        (gridName == u"dbeTOVARS_" ? russianGrid_ : foreignGrid_) = grid;
        setupGrid(grid, gridName == u"dbeTOVARS_");
    }
}

void TfrmConView::setupGrid(TColumnsGrid* grid, bool russian) {
    // The fixed column is the handle a row is moved by.
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetOptions(grid->Options() | goEditing | goColSizing | (russian ? goRowMoving : 0u));
    grid->Columns().Clear();
    for (const TConColumn& c : kConColumns) {
        if (c.Russian != russian)
            continue;
        TUnknownColumn* column = grid->Columns().Add();
        column->SetName(QString::fromUtf16(c.Name));
        column->Title().SetCaption(QString::fromUtf16(c.Title));
        column->SetWidth(c.Width);
        if (column->Name() == u"NUMTOV") {
            column->SetReadOnly(true);
            column->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        }
    }
    grid->SetColWidth(0, kIndicatorWidth);
    grid->OnDrawText = [this](const TColumnsGrid*, int rowData, TUnknownColumn* column, QString& text) {
        cellText(rowData, column, text);
    };
    grid->TColumnsGrid::OnSetEditText = [this](TColumnsGrid*, int rowData, TUnknownColumn* column,
                                               const QString& text) { cellEdited(rowData, column, text); };
    // The blank row sorts after every item.
    grid->OnStringForSort = [this](TColumnsGrid*, int rowData, TUnknownColumn* column, QString& text) {
        if (itemOfRow(rowData))
            cellText(rowData, column, text);
        else
            text = QString(QChar(0));
    };
    grid->OnKeyDown = [this](TDrawGrid* g, int& key, Qt::KeyboardModifiers shift) {
        gridKey(static_cast<TColumnsGrid*>(g), key, shift);
    };
    grid->OnCreateEditor = [this](TColumnsGrid* g, int, TUnknownColumn* column, QWidget*& editor,
                                  TCellEditorHandlers& handlers) { SetupCellEditor(g, column, editor, handlers); };
    // The grid stands in the order of the boxes by its own value, from which the keys that leave it go on.
    grid->OnEnter = [this](TDrawGrid* g) {
        if (editorVisible())
            CommitEditor(false);
        FCurrentGrid = g;
        currentValue_ = boxValue(g);
    };
    if (russian)
        grid->OnRowMoved = [this](TDrawGrid*, int from, int to) { rowMoved(from, to); };
    resetRows();
}

TConAddition* TfrmConView::itemOfRow(int rowData) const {
    return con_ ? dynamic_cast<TConAddition*>(con_->Item(rowData + 1)) : nullptr;
}

void TfrmConView::resetRows() {
    const int items = con_ ? con_->ItemCount() : 0;
    for (TColumnsGrid* grid : {russianGrid_, foreignGrid_})
        if (grid)
            grid->SetRowCount(items + 2);
}

void TfrmConView::redrawGrids() {
    resetRows();
    for (TColumnsGrid* grid : {russianGrid_, foreignGrid_})
        if (grid)
            grid->update();
}

void TfrmConView::cellText(int rowData, const TUnknownColumn* column, QString& text) const {
    const TConAddition* item = itemOfRow(rowData);
    const TValue* value = item && column ? item->Value(column->Name()) : nullptr;
    text = value ? value->GetText() : QString();
}

void TfrmConView::cellEdited(int rowData, const TUnknownColumn* column, const QString& text) {
    if (!con_ || !column || rowData < 0)
        return;
    // Typing into the blank row makes the new item.
    if (rowData >= con_->ItemCount()) {
        if (text.trimmed().isEmpty())
            return;
        con_->SetCurrentItem(con_->ItemCount() + 1);
        resetRows();
    }
    TConAddition* item = itemOfRow(rowData);
    const QString name = column->Name();
    TValue* value = item ? item->Value(name) : nullptr;
    if (!value)
        return;
    if (isSummed(name)) {
        // A number goes in as a number; an empty cell or a zero stays as typed, and counts 0.
        double number = 0;
        if (rtl::tryStrToFloat(text.trimmed(), number) && number != 0)
            value->SetAsFloat(number);
        else
            value->SetText(text.trimmed());
        recount(name);
    } else {
        value->SetText(text);
        if (name.endsWith(u'_'))
            Translate(value, item);
        else
            Remember(value, item);
    }
    redrawGrids();
}

void TfrmConView::recount(const QString& column) {
    TValue* total = column == u"PIECES"  ? con_->TotalPieces
                    : column == u"NETTO" ? con_->TotalNetto
                    : column == u"GROSS" ? con_->TotalGross
                                         : con_->EdIzm->Amount();
    if (SumItemColumn(con_, column, total))
        RebindNode(total);
    writeWords(total);
}

void TfrmConView::gridKey(TColumnsGrid* grid, int& key, Qt::KeyboardModifiers shift) {
    if (!con_ || shift != Qt::NoModifier)
        return;
    const int first = grid->FixedRows();
    const int blank = first + con_->ItemCount();
    const int row = grid->Row();
    switch (key) {
        case Qt::Key_Up:
            if (row == first) {
                key = 0;
                GoToNextBox(-1, false);
            }
            break;
        case Qt::Key_Down:
            if (row == blank) {
                key = 0;
                GoToNextBox(1, false);
            } else if (row == blank - 1) {
                // Into the blank row at its first cell that takes typing.
                grid->SetCol(grid->NextEditableCol(grid->FixedCols() - 1));
            }
            break;
        case Qt::Key_Delete:
            key = 0;
            if (row >= first && row < blank) {
                con_->DeleteItem(row - first + 1, true);
                for (const QString& column : {u"PIECES"_s, u"NETTO"_s, u"GROSS"_s, u"AMOUNT"_s})
                    recount(column);
                redrawGrids();
                con_->SetModified(true);
            }
            break;
        default:
            break;
    }
}

void TfrmConView::rowMoved(int from, int to) {
    if (!con_)
        return;
    const int first = russianGrid_->FixedRows();
    // The blank row is no item: a move from or onto it changes nothing.
    if (from >= first && to >= first && from - first < con_->ItemCount() && to - first < con_->ItemCount())
        con_->MoveItem(from - first + 1, to - first + 1);
    redrawGrids();
}
