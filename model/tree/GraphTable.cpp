/*
 * Holds a table's rows in memory, moves them between archive records and the tree, and shows them
 * in a grid. The row list ends in a blank row for new input, made by rows() on first use, and row
 * numbers are 1-based with RowCount leaving the blank one out. Loading walks the records of one
 * document number and puts rows before the blank one; saving reuses those records in order,
 * appends what is lacking and deletes what is left over. CurrentRow is shared state: row access
 * and edits move it, and FindValue searches only that row.
 */
#include "model/tree/GraphTable.h"

#include "core/data/EngineText.h"
#include "core/text/IntList.h"
#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "core/ui/ColumnsGrid.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/Binding.h"
#include "model/tree/DocShowFormLink.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/RecordLock.h"
#include "model/tree/Value.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/TextCompare.h"
#include "platform/vcl/Component.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/SxIndex.h"

#include <algorithm>
#include <typeinfo>

using namespace Qt::Literals::StringLiterals;

namespace {

TAssortmentLoadingNumber assortmentLoadingNumber;

QString firstName(const QStringList& names) {
    return names.isEmpty() ? QString() : names.first().left(11);
}

// The order and scope of a work area for the length of a load or save: the area is selected, ordered by
// the tag and limited to the range; the range, the order and the selection before go back at the end.
class RangeWalk {
  public:
    RangeWalk(int16_t workArea, const QString& tag, const QString& low, const QString& high)
        : selection_(workArea), area_(workArea) {
        previousOrder_ = sx_IndexOrd();
        // With an empty tag the order already set in the area stays in force and the range is
        // applied to it.
        if (!tag.isEmpty())
            sx_SetOrder(sx_TagArea(ToEngineText(tag)));
        // Without an order the range would be the whole table, every document's rows with it.
        if (!sx_SetScope(ToEngineText(low), ToEngineText(high))) {
            // A constructor that throws gets no destructor call, so the order is put back by hand;
            // the selection still returns, since selection_ is already built.
            sx_SetOrder(previousOrder_);
            throw rtl::Exception(u"Нет индекса "_s + (tag.isEmpty() ? u"(не задан)"_s : tag) +
                                 u" для отбора строк таблицы"_s);
        }
        sx_GoTop();
    }
    ~RangeWalk() {
        // Code run during the walk may have selected another area, and the range and order must be
        // reset in this one.
        sx_Select(area_);
        sx_SetScope({}, {});
        sx_SetOrder(previousOrder_);
    }
    RangeWalk(const RangeWalk&) = delete;
    RangeWalk& operator=(const RangeWalk&) = delete;

    // Either the end-of-file state or a record number past the record count ends the walk.
    bool InRange() const { return !sx_Eof() && sx_RecNo() <= sx_RecCount(); }
    void Next() const {
        sx_Select(area_);
        sx_Skip(1);
    }

  private:
    // Declared first so that it is destroyed last: the destructor body resets the range and order
    // while this area is still selected, and only then does the earlier selection return.
    TAreaSelection selection_;
    int16_t area_;
    int previousOrder_ = 0;
};

}  // namespace

void SetAssortmentLoadingNumber(TAssortmentLoadingNumber source) {
    // One function serves all tables. Installing an empty one makes scopeNumber use the document's
    // own number again.
    assortmentLoadingNumber = std::move(source);
}

bool AssortmentLoadingNumberInstalled() {
    return bool(assortmentLoadingNumber);
}

TGraphTable::TGraphTable(const QString& name, TGraphParent* parent, const QStringList& storedFieldNames)
    : TGraphMain(name, parent, firstName(storedFieldNames)) {}

TGraphTable::TGraphTable(const QString& name, int archiveIndex, TGraphParent* parent,
                         const QStringList& storedFieldNames)
    : TGraphMain(name, archiveIndex, parent, firstName(storedFieldNames)) {}

TGraphTable::~TGraphTable() {
    // The rows go before the node, while the table is still whole for them.
    while (!rows_.empty()) {
        TRowObject* row = rows_.back();
        // The row leaves the list before it is deleted, so nothing that runs during its
        // destruction can find it there.
        rows_.pop_back();
        delete row;
    }
}

std::vector<TRowObject*>& TGraphTable::rows() const {
    if (!rowsMade_) {
        // The flag is set before CreateRow, so a call to rows() from inside it cannot start making
        // a second blank row.
        rowsMade_ = true;
        rows_.push_back(const_cast<TGraphTable*>(this)->CreateRow());
    }
    return rows_;
}

void TGraphTable::freeRow(TRowObject* row) {
    auto& list = rows();
    list.erase(std::remove(list.begin(), list.end(), row), list.end());
    delete row;
}

// --- rows -------------------------------------------------------------------------------------------

int TGraphTable::RowCount() const {
    // Four entries in the list mean three filled rows and the blank one.
    return int(rows().size()) - 1;
}

TRowObject* TGraphTable::Row(int n) {
    auto& list = rows();
    // The blank row can be asked for too: with three filled rows, 4 is valid and 5 gives nullptr.
    // Unlike RowAtPosition, a successful call also moves CurrentRow, and with it the row FindValue
    // searches.
    if (n <= 0 || n > int(list.size()))
        return nullptr;
    CurrentRow = n;
    return list[size_t(n - 1)];
}

TGraphParent* TGraphTable::RowAtPosition(int position) const {
    const auto& list = rows();
    return position >= 1 && position <= int(list.size()) ? list[size_t(position - 1)] : nullptr;
}

int TGraphTable::IndexOfRow(const TGraphParent* row) const {
    const auto& list = rows();
    const auto it = std::find(list.begin(), list.end(), row);
    // 0 stands for not found, which is free because positions start at 1. The blank row has a
    // position as well.
    return it == list.end() ? 0 : int(it - list.begin()) + 1;
}

void TGraphTable::PutRow(int n, TRowObject* row) {
    auto& list = rows();
    const int blank = int(list.size());
    // The table takes ownership of the row even on failure: a bad position deletes it before the
    // error is raised.
    if (n < 1 || n > blank) {
        if (row)
            delete row;
        rtl::throwListIndexError(n - 1);
    }
    if (row) {
        // Putting a row at the blank position adds rather than replaces: with three entries, a row
        // put at 3 becomes the third and the blank one moves to 4.
        if (n == blank) {
            list.insert(list.begin() + (n - 1), row);
        } else {
            TRowObject* old = list[size_t(n - 1)];
            // The new row takes the place before the old one is deleted, so the list does not hold
            // a dead pointer in between.
            list[size_t(n - 1)] = row;
            delete old;
        }
        CurrentRow = IndexOfRow(row);
    } else {
        // A null row removes the one at n, but the blank row stays. CurrentRow steps back by one
        // in both cases, not below 1.
        if (n != blank)
            freeRow(list[size_t(n - 1)]);
        CurrentRow = std::max(1, CurrentRow - 1);
    }
    RowsChanged();
    // After a removal the argument is null, so an override of ChildChanged must accept that.
    ChildChanged(row);
}

void TGraphTable::InsertRow(int n, TRowObject* row) {
    auto& list = rows();
    // Never behind the blank row: it stays last.
    if (!row || n < 1 || n > int(list.size())) {
        delete row;
        rtl::throwListIndexError(n - 1);
    }
    list.insert(list.begin() + (n - 1), row);
    CurrentRow = n;
    RowsChanged();
}

bool TGraphTable::MoveRow(int from, int to) {
    // The count leaves out the blank row, so it can be neither moved nor displaced from the end.
    const int count = RowCount();
    if (from < 1 || from > count || to < 1 || to > count)
        return false;
    auto& list = rows();
    TRowObject* row = list[size_t(from - 1)];
    list.erase(list.begin() + (from - 1));
    // The target is the place in the finished list: moving 1 to 3 in A, B, C takes A out, leaving
    // B, C, and puts it at index 2, giving B, C, A. CurrentRow keeps its number.
    list.insert(list.begin() + (to - 1), row);
    RowsChanged();
    return true;
}

void TGraphTable::ClearRows() {
    // A table whose blank row was never asked for has nothing to clear: making that row only to drop it
    // cost a whole row's nodes for every table of every goods item a load clears.
    rowsMade_ = true;
    auto& list = rows_;
    while (!list.empty()) {
        TRowObject* row = list.back();
        list.pop_back();
        delete row;
    }
    // The flag set above keeps rows() inside AddBlankRow from making a blank row of its own, so
    // the table ends up with exactly one.
    AddBlankRow();
}

void TGraphTable::AddBlankRow() {
    auto& list = rows();
    // The former blank row now counts as filled, because RowCount leaves out only the last entry.
    list.push_back(CreateRow());
    CurrentRow = int(list.size());
    RowsChanged();
}

// --- the node's operations --------------------------------------------------------------------------

void TGraphTable::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TGraphTable*>(source);
    // Copying a table onto itself must stop here, since ClearRows would destroy the source rows
    // first.
    if (!other || other == this || typeid(*other) != typeid(*this))
        return;
    ClearRows();
    for (int i = 1; i <= other->RowCount(); ++i) {
        // The new blank row turns the previous one into row i, which then receives the data. Two
        // source rows thus give three entries, the last one blank.
        AddBlankRow();
        rows()[size_t(i - 1)]->Assign(other->rows()[size_t(i - 1)]);
    }
}

TGraphMain* TGraphTable::FindValue(const QString& key, int kind) {
    switch (kind) {
        case 1:
        case 2:
        case 4:
            // A key that is not a number turns into -1 for the comparison.
            if (rtl::strToIntDef(key, -1) == GetModeCode())
                return this;
            break;
        case 0:
        case 3:
        case 5:
            if (rtl::sameText(TrimSpaces(key), StoredFieldName()))
                return this;
            break;
        default:
            break;
    }
    auto& list = rows();
    // Only one row is searched, so the answer depends on CurrentRow. A number outside the list
    // falls back to row 1, which exists because rows() supplies at least the blank one.
    const int at = CurrentRow >= 1 && CurrentRow <= int(list.size()) ? CurrentRow : 1;
    return list[size_t(at - 1)]->FindValue(key, kind);
}

bool TGraphTable::GetEditable() const {
    // Filled rows make the table editable whatever its state.
    return GetState() == fsEditable || RowCount() > 0;
}

bool TGraphTable::IsEmpty() const {
    return RowCount() == 0;
}

bool TGraphTable::CanEditCell(int /*column*/, int /*row*/) const {
    return true;
}

void TGraphTable::RowsChanged() {}

uint8_t TGraphTable::GetCellHighlight(int /*column*/, int /*row*/) const {
    // One highlight serves the whole table; the column and row are ignored here and in
    // SetCellHighlight.
    return highlight_;
}

void TGraphTable::SetCellHighlight(int /*column*/, int /*row*/, uint8_t kind) {
    if (kind == highlight_)
        return;
    SetHighlight(kind);
    RefreshGrid();
}

// SaveToArchive calls this for each row with its record current, after the document number is
// written and before the row's own fields.
void TGraphTable::PrepareRowRecord() {}

QWidget* TGraphTable::GetCellEditor() const {
    const TDocShowFormLink* window = DocShowFormOf(GetForm());
    return window ? window->CellEditor() : nullptr;
}

QWidget* TGraphTable::GetCellEditor(int column, int row) {
    return CanEditCell(column, row) ? GetCellEditor() : nullptr;
}

int TGraphTable::ColumnCount() const {
    // Zero tells BindControls to leave the grid's column count as it is.
    return 0;
}

int TGraphTable::FixedColumnCount() const {
    return 0;
}

bool TGraphTable::AcceptRecord(int16_t /*workArea*/) {
    // Asked by both load and save: a refused record is not loaded, and a save neither rewrites nor
    // deletes it.
    return true;
}

void TGraphTable::SetHighlight(uint8_t kind) {
    if (kind == highlight_)
        return;
    highlight_ = kind;
    QObject* form = GetForm();
    if (!form)
        return;
    // Tables with the same field name in different goods items find the same grid by name. Only
    // the item on show may bind, or its grid would take on another item's rows; the new highlight
    // is stored in any case.
    if (const TGraphParent* item = GetAddition()) {
        const TDocShowFormLink* window = DocShowFormOf(form);
        if (!window || window->CurrentItem() != item)
            return;
    }
    BindControls(form);
}

void TGraphTable::RefreshGrid() {
    if (TDrawGrid* grid = gridOn(GetForm()))
        grid->update();
}

int TGraphTable::DocumentKind() const {
    const TDocumentRoot* doc = GetDocument();
    return doc ? doc->GetDocKind() : 0;
}

TDrawGrid* TGraphTable::gridOn(QObject* form) const {
    if (!form || StoredFieldName().isEmpty())
        return nullptr;
    // The grid is found by name, so a table stored in field ABC needs a control called dbeABC. A
    // control of another kind counts as no grid.
    return qobject_cast<TDrawGrid*>(FindFormControl(form, u"dbe"_s + StoredFieldName()));
}

// --- binding ----------------------------------------------------------------------------------------

void TGraphTable::BindControls(QObject* form) {
    TDrawGrid* grid = gridOn(form);
    if (!grid)
        return;
    grid->setToolTip(GetCaption());
    grid->SetHelpContext(GetHelpContext());
    if (ColumnCount() != 0 && ColumnCount() != grid->ColCount())
        grid->SetColCount(ColumnCount());

    auto* colIndexes = vcl::findComponentAs<TIntListComponent>(grid, u"ColIndexes"_s);
    // A column list whose length no longer fits the grid is out of date; deleting it makes the
    // window set the columns up again below.
    if (colIndexes && colIndexes->GetCount() != grid->ColCount()) {
        delete colIndexes;
        colIndexes = nullptr;
    }
    if (!colIndexes) {
        if (TDocShowFormLink* window = DocShowFormOf(form))
            window->SetupGridColumns(grid, this);
        // Looked up again because the setup may have created it; it can still be null here.
        colIndexes = vcl::findComponentAs<TIntListComponent>(grid, u"ColIndexes"_s);
    }

    // The cell is read before the row count changes, since shrinking the grid can move its
    // selection.
    int rememberedRow = 1;
    int rememberedCol = 0;
    if (grid->RowCount() >= 2 && colIndexes) {
        rememberedRow = grid->Row();
        rememberedCol = grid->Col();
    }
    // The title row, the filled rows and the blank row.
    grid->SetRowCount(int(rows().size()) + 1);
    const int lastRow = grid->RowCount() - 1;
    if (grid->Row() > lastRow)
        grid->SetRow(lastRow);
    grid->update();

    // The first binding after a build starts at the first cell that is not fixed. Later ones
    // return to the remembered cell, held to the last row: remembered row 6 in a grid whose last
    // row is 4 gives 4.
    if (NewlyBuilt) {
        grid->SetRow(grid->FixedRows());
        grid->SetCol(grid->FixedCols());
    } else {
        grid->SetRow(std::min(lastRow, rememberedRow));
        grid->SetCol(rememberedCol);
    }
    NewlyBuilt = false;

    if (auto* columns = qobject_cast<TColumnsGrid*>(grid); columns && columns->OnSelectCell)
        columns->SelectCell(columns->Col(), columns->Row());
}

// --- archive ----------------------------------------------------------------------------------------

std::optional<int> TGraphTable::scopeNumber() const {
    const TDocumentRoot* doc = GetDocument();
    if (!doc)
        return std::nullopt;
    // The installed function comes first, but may decline by returning no value. The document's
    // own number follows, or 0 when it has none; no value at all is returned only outside a
    // document.
    if (assortmentLoadingNumber)
        if (const std::optional<int> loading = assortmentLoadingNumber())
            return loading;
    const TValue* number = doc->GetArchNumValue();
    return number ? number->GetAsInteger() : 0;
}

void TGraphTable::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    LogAreaMismatch(*this, workArea);
    const std::optional<int> number = workArea != 0 ? scopeNumber() : std::nullopt;
    if (number) {
        // The number is padded to six digits, so 42 gives "000042", and KeyFrom and KeyTo then
        // bound the range within that document.
        const QString key = u"%1"_s.arg(*number, 6, 10, QChar(u'0'));
        {
            RangeWalk walk(workArea, IndexTag, key + KeyFrom, key + KeyTo);
            for (; walk.InRange(); walk.Next()) {
                // Rows are added to those already held; nothing is cleared here, so a fresh load
                // needs ClearRows first.
                if (sx_Deleted() || !AcceptRecord(workArea))
                    continue;
                TRowObject* row = CreateRow();
                row->LoadRow(workArea, descWorkArea, mode);
                // A record that yields an empty row is dropped, or it would stand as a second
                // blank row among the filled ones.
                if (row->IsEmptyRow()) {
                    delete row;
                    continue;
                }
                auto& list = rows();
                // Inserted before the blank row. rows() makes sure there is one, so end() - 1 is
                // valid even in a new table.
                list.insert(list.end() - 1, row);
            }
        }
        RowsChanged();
    }
    // The description does not depend on the rows: it is read even when no number or work area was
    // available for them.
    if (descWorkArea != 0) {
        QString unused;
        ReadFieldDescription(descWorkArea, StoredFieldName(), mode, unused, Description());
    }
}

void TGraphTable::SaveToArchive(int16_t workArea) {
    // Set before the early return, so a table with nowhere to save counts as complete.
    saveComplete_ = true;
    const std::optional<int> number = workArea != 0 ? scopeNumber() : std::nullopt;
    if (!number)
        return;
    // The document cannot be null here, because scopeNumber gives a number only inside one.
    const TValue* archNum = GetDocument()->GetArchNumValue();
    const QString key = u"%1"_s.arg(*number, 6, 10, QChar(u'0'));
    TAreaSelection selection;
    sx_Select(workArea);
    // Saving walks deleted records too, so that they are taken again before new ones are appended.
    const DeletedVisible deletedShown;
    {
        // Without a tag, saving uses NOM_P, while loading keeps the order already set in the area.
        RangeWalk walk(workArea, IndexTag.isEmpty() ? u"NOM_P"_s : IndexTag, key + KeyFrom, key + KeyTo);
        // The range's records, by number: rows rewrite key fields, which may move a record in the order.
        std::vector<uint32_t> records;
        for (; walk.InRange(); walk.Next())
            if (AcceptRecord(workArea))
                records.push_back(sx_RecNo());

        // Called when a record cannot be locked. What was written up to then is committed and
        // stays, and the exception unwinds the walk, which resets the range and order. The message
        // names the caption, or the tree path when that is blank.
        const auto stop = [this, workArea] {
            saveComplete_ = false;
            sx_Select(workArea);
            sx_Commit();
            const QString name = IsBlank(GetCaption()) ? GetPath() : TrimRightSpaces(GetCaption());
            throw ETableSaveIncomplete(
                u"Таблица \"%1\" сохранена не полностью: запись архива занята"_s.arg(name), this);
        };
        const size_t count = size_t(RowCount());
        // Row i takes the i-th record of the range. With five rows and three records, three are
        // rewritten and two appended; with three rows and five records, the last two are deleted
        // by the loop below.
        for (size_t i = 0; i < count; ++i) {
            // Selected again on each pass, as saving the previous row may have left another area
            // current.
            sx_Select(workArea);
            if (i < records.size()) {
                sx_Go(records[i]);
                // The lock comes before the recall and the field writes, so a busy record is left
                // untouched.
                if (!LockRecordWithRetry(records[i]))
                    stop();
                if (sx_Deleted())
                    sx_Recall();
            } else {
                sx_AppendBlank();
            }
            // An appended record starts blank; the number written here brings it into the
            // document's range at the next load.
            if (archNum)
                WriteArchiveField(workArea, archNum->StoredFieldName(), archNum->GetText(), false);
            PrepareRowRecord();
            rows()[i]->SaveToArchive(workArea);
        }
        for (size_t i = count; i < records.size(); ++i) {
            sx_Select(workArea);
            sx_Go(records[i]);
            // Records already deleted need no lock, so one held elsewhere does not fail the save.
            if (sx_Deleted())
                continue;
            if (!LockRecordWithRetry(records[i]))
                stop();
            sx_Delete();
        }
        sx_Select(workArea);
        sx_Commit();
    }
}
