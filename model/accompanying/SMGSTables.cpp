/*
 * Holds the rows and tables of the waybill: wagons, border stations, goods, attached documents and
 * seals. A row keeps its cells in column order, each with a kind that decides how its text is
 * checked, compared and shown. An edit goes through SetCellText, which normalises the text, stores
 * it, lets the row react in cellChanged and then tells the table. The goods table answers by
 * respelling its totals, and the station row by looking up the name of a code. Column numbers are
 * shared between a row's addCell calls, its table's column list and the handlers, so they must be
 * changed together.
 */
#include "model/accompanying/SMGSTables.h"

#include "core/text/NumberText.h"
#include "core/text/NumberWords.h"
#include "model/accompanying/RailwayBooks.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/FloatText.h"
#include "platform/vcl/ComboEdit.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The number of a cell's text, in the cell's kind and in the text the cell keeps; nothing for a text that
// is no number. A blank text is 0; blanks inside a double are dropped.
bool cellNumberText(TSMGSCell kind, const QString& text, QString& result) {
    // As a Double, 12 500,5 becomes 12500.5. As an Integer, 007 becomes 7, but 12 5 is refused,
    // because inner blanks are dropped for doubles only.
    QString t = text.trimmed();
    if (kind == TSMGSCell::Double)
        t.remove(u' ');
    if (t.isEmpty()) {
        result = u"0"_s;
        return true;
    }
    bool ok = false;
    if (kind == TSMGSCell::Integer) {
        const int n = t.toInt(&ok);
        if (ok)
            result = QString::number(n);
        return ok;
    }
    // Comma and point both serve as the decimal sign. A text with both, such as 1,234.5, turns
    // into 1.234.5 and is refused.
    const double x = t.replace(u',', u'.').toDouble(&ok);
    if (ok)
        result = rtl::floatToStr(x).replace(u',', u'.');
    return ok;
}

QString xMask(int width) {
    return QString(width, u'X');
}

}  // namespace

QString SMGSNumberWords(int number, int gender) {
    // Zero and negative numbers have no words, so a box fed from here is left blank.
    if (number <= 0)
        return {};
    // IntToWords also reports an ending through this variable; the callers here need the words
    // alone.
    int ending = 0;
    QString words;
    IntToWords(number, gender, ending, words);
    return words.trimmed();
}

// --- TSMGSRow ----------------------------------------------------------------------------------------

TSMGSRow::TSMGSRow(const QString& name, TGraphTable* table) : TRowObject(name, table) {}

// The field name is also the value's name. The order of the calls gives the column numbers,
// starting at 0.
TValue* TSMGSRow::addCell(const QString& field, TSMGSCell kind) {
    auto* value = new TValue(field, this, {field});
    cells_.push_back({value, kind});
    return value;
}

TValue* TSMGSRow::Cell(int column) const {
    return column >= 0 && column < CellCount() ? cells_[size_t(column)].value : nullptr;
}

// Hook for IsEmptyRow: a column answered with false cannot make a row count as filled.
bool TSMGSRow::countsForFilling(int /*column*/) const {
    return true;
}

// Hook for LoadRow: a column answered with false is not read from the archive.
bool TSMGSRow::loadsCell(int /*column*/) const {
    return true;
}

// Hook called by SetCellText once the new text is stored and before the table is told.
void TSMGSRow::cellChanged(int /*column*/) {}

void TSMGSRow::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TSMGSRow*>(source);
    // The exact type is compared, so both rows have the same cells and other->Cell(c) is not null
    // below. The texts are set on the values directly, without cellChanged.
    if (!other || other == this || typeid(*other) != typeid(*this))
        return;
    for (int c = 0; c < CellCount(); ++c)
        Cell(c)->SetText(other->Cell(c)->GetText());
}

void TSMGSRow::SaveToArchive(int16_t workArea) {
    // Every cell is written, including those that loadsCell leaves out when reading.
    for (const CellSlot& cell : cells_)
        cell.value->SaveToArchive(workArea);
}

QString TSMGSRow::GetCellText(int column) const {
    const TValue* cell = Cell(column);
    if (!cell)
        return {};
    // A zero number is shown as blank. It pairs with SetCellText, where clearing a number cell
    // stores 0.
    if (cells_[size_t(column)].kind != TSMGSCell::Text && cell->GetAsFloat() == 0)
        return {};
    return cell->GetText();
}

void TSMGSRow::SetCellText(int column, const QString& text) {
    TValue* cell = Cell(column);
    if (!cell)
        return;
    QString stored = text.trimmed();
    const TSMGSCell kind = cells_[size_t(column)].kind;
    // For a number cell stored is replaced by the normalised number. A text that is no number
    // leaves the cell as it was.
    if (kind != TSMGSCell::Text && !cellNumberText(kind, text, stored))
        return;
    // Numbers are compared by value, so entering 5,0 over 5 is no change, nor is clearing a cell
    // that holds 0.
    const bool same =
        kind == TSMGSCell::Text ? stored == cell->GetText() : stored.toDouble() == cell->GetAsFloat();
    if (same)
        return;
    cell->SetText(stored);
    // Must come before the table is told: the goods row notes its column here, and the table reads
    // that note when it handles the change.
    cellChanged(column);
    // A blank row that got data grows the table and tells it; a row already filled tells it here.
    TRowObject::SetCellText(column, stored);
    if (!New)
        NotifyTable();
}

void TSMGSRow::LoadRow(int16_t workArea, int16_t descWorkArea, int mode) {
    TRowObject::LoadRow(workArea, descWorkArea, mode);
    // After reading, each cell is brought to the form SetCellText would store, so later
    // comparisons work on the same kind of text.
    for (int c = 0; c < CellCount(); ++c) {
        if (!loadsCell(c))
            continue;
        TValue* cell = Cell(c);
        cell->LoadFromArchive(workArea, descWorkArea, mode);
        const QString text = cell->GetText().trimmed();
        QString number;
        switch (cells_[size_t(c)].kind) {
            case TSMGSCell::Text:
                cell->SetTextQuietly(text);
                break;
            case TSMGSCell::Integer:
                cell->SetTextQuietly(QString::number(cell->GetAsInteger()));
                break;
            case TSMGSCell::Double:
                // A stored text that is no number becomes 0 instead of staying in a number cell.
                cell->SetTextQuietly(cellNumberText(TSMGSCell::Double, text, number) ? number : u"0"_s);
                break;
        }
    }
}

// Text counts when it is not blank, a number when it is not zero. A station row holding nothing
// but its row number is therefore still empty.
bool TSMGSRow::IsEmptyRow() const {
    for (int c = 0; c < CellCount(); ++c) {
        if (!countsForFilling(c))
            continue;
        const TValue* cell = Cell(c);
        if (cells_[size_t(c)].kind == TSMGSCell::Text ? !cell->GetText().trimmed().isEmpty()
                                                      : cell->GetAsFloat() != 0)
            return false;
    }
    return true;
}

// --- the rows ----------------------------------------------------------------------------------------

TWagon::TWagon(TGraphTable* table) : TSMGSRow(u"Wagon"_s, table) {
    // The axes are a text cell, so they are kept as typed; only the two weights are checked as
    // numbers.
    addCell(u"Vagon"_s, TSMGSCell::Text);
    addCell(u"Force"_s, TSMGSCell::Text);
    addCell(u"Axes"_s, TSMGSCell::Text);
    addCell(u"WAGONWEGHT"_s, TSMGSCell::Double);
    addCell(u"WGHTAFTERR"_s, TSMGSCell::Double);
}

TTransStation::TTransStation(TGraphTable* table) : TSMGSRow(u"TransStation"_s, table) {
    // Each name stands directly after its code: road in columns 1 and 2, station in 3 and 4.
    // cellChanged and CellButtonClick rely on this when they write to column + 1.
    addCell(u"NO"_s, TSMGSCell::Integer);
    addCell(u"ROAD_KOD"_s, TSMGSCell::Text);
    addCell(u"ROAD_NAME"_s, TSMGSCell::Text);
    addCell(u"G07"_s, TSMGSCell::Text);
    addCell(u"G07NAME"_s, TSMGSCell::Text);
}

void TTransStation::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TTransStation*>(source);
    if (!other || other == this)
        return;
    // Column 0 is skipped, as the number belongs to the row's place in the table. The ascending
    // order matters: setting a code may look up a name, and the source's own name, copied next,
    // then replaces it.
    for (int c = 1; c < CellCount(); ++c)
        SetCellText(c, other->GetCellText(c));
}

// The row number is the table's, given after every change of the rows: it neither fills a row nor is read
// back, so that a saved row is the row loaded.
bool TTransStation::countsForFilling(int column) const {
    return column != 0;
}

bool TTransStation::loadsCell(int column) const {
    return column != 0;
}

void TTransStation::cellChanged(int column) {
    if (column != 1 && column != 3)
        return;
    // Names are looked up only in an idle document; in the other states the name already in the
    // row is kept.
    const TDocumentRoot* doc = GetDocument();
    if (!doc || !doc->IsIdle())
        return;
    QString name;
    // A blank or unknown code leaves the old name in place. The name is set on the value itself,
    // so cellChanged is not entered again, and the table is told later by SetCellText.
    if (LookupRailwayName(column == 1 ? kRoadsTable : kStationsTable, Cell(column)->GetText(), name) &&
        name != Cell(column + 1)->GetText())
        Cell(column + 1)->SetText(name);
}

TSMGSOneGood::TSMGSOneGood(TGraphTable* table) : TSMGSRow(u"SMGSOneGood"_s, table) {
    addCell(u"G9"_s, TSMGSCell::Text);
    addCell(u"G10"_s, TSMGSCell::Text);
    addCell(u"G11"_s, TSMGSCell::Text);
    // TSMGSGoods reads columns 3 and 4 for its totals. The places are an integer cell, while the
    // sender's weight is text and is parsed when it is added up.
    addCell(u"Mest"_s, TSMGSCell::Integer);
    addCell(u"KgUser"_s, TSMGSCell::Text);
    addCell(u"KgZd"_s, TSMGSCell::Text);
}

void TSMGSOneGood::cellChanged(int column) {
    // Leaves the column for the table's ChildChanged, which is told about the row but not about
    // the cell.
    if (auto* goods = dynamic_cast<TSMGSGoods*>(Table()))
        goods->ChangedColumn = column;
}

TSMGSOneDocum::TSMGSOneDocum(TGraphTable* table) : TSMGSRow(u"SMGSOneDocum"_s, table) {
    addCell(u"Opis"_s, TSMGSCell::Text);
}

TSMGSOnePlomb::TSMGSOnePlomb(TGraphTable* table) : TSMGSRow(u"SMGSOnePlomb"_s, table) {
    addCell(u"Nomer"_s, TSMGSCell::Text);
    addCell(u"Opis"_s, TSMGSCell::Text);
}

// --- TSMGSTable --------------------------------------------------------------------------------------

TSMGSTable::TSMGSTable(const QString& name, int archiveIndex, TGraphParent* parent, const QString& gridName,
                       std::vector<TSMGSColumn> columns)
    : TGraphTable(name, archiveIndex, parent, {gridName}), columns_(std::move(columns)) {}

// The one bounds check for the getters below: outside the list they answer with an empty text, 0
// or left alignment.
const TSMGSColumn* TSMGSTable::column(int n) const {
    return n >= 0 && n < int(columns_.size()) ? &columns_[size_t(n)] : nullptr;
}

QString TSMGSTable::GetColumnTitle(int n) const {
    const TSMGSColumn* c = column(n);
    return c ? c->Title : QString();
}

int TSMGSTable::GetColumnMaxLength(int n) const {
    const TSMGSColumn* c = column(n);
    return c ? c->Width : 0;
}

int TSMGSTable::GetColumnDataType(int n) const {
    const TSMGSColumn* c = column(n);
    return c ? c->DataType : 0;
}

QString TSMGSTable::GetColumnMask(int n) const {
    const TSMGSColumn* c = column(n);
    return c ? c->Mask : QString();
}

Qt::Alignment TSMGSTable::GetColumnAlignment(int n) const {
    const TSMGSColumn* c = column(n);
    return c && c->RightAligned ? Qt::AlignRight : Qt::AlignLeft;
}

void TSMGSTable::CellButtonClick(int /*column*/) {}

int TSMGSTable::ColumnCount() const {
    return int(columns_.size());
}

// --- the tables --------------------------------------------------------------------------------------

TWagons::TWagons(const QString& name, int archiveIndex, TGraphParent* parent)
    : TSMGSTable(name, archiveIndex, parent, u"WAGONS"_s,
                 {{u"27.Вагон"_s, 20, 0, xMask(20), false},
                  {u"28.Подъемная|сила"_s, 10, 0, xMask(10), false},
                  {u"29.Оси"_s, 10, 0, xMask(10), false},
                  {u"30.Масса тары"_s, 20, 11, u"99999999999999.99999"_s, true},
                  {u"31.Масса груза|после перегрузки"_s, 20, 11, u"99999999999999.99999"_s, true}}) {}

TRowObject* TWagons::CreateRow() {
    return new TWagon(this);
}

TTransStations::TTransStations(const QString& name, int archiveIndex, TGraphParent* parent)
    : TSMGSTable(name, archiveIndex, parent, u"G07TABLE"_s,
                 {{u"№|п/п"_s, 3, 6, u"999"_s, true},
                  {u"Код|дороги"_s, 6, 0, xMask(6), false},
                  {u"Название|дороги"_s, 25, 0, xMask(25), false},
                  {u"Код|станции"_s, 10, 0, xMask(10), false},
                  {u"Название|станции"_s, 20, 0, xMask(20), false}}),
      picker_(std::make_unique<TSpravValue>(u"StationPicker"_s, nullptr, QStringList{u"KOD"_s, u"NAME"_s},
                                            true, false)) {
    editor_.AfterExit = [this](int column, int row) {
        // Leaving the editor marks the document modified only if the cell differs from the text it
        // had when the editor was opened.
        TRowObject* line = Row(row);
        if (line && line->GetCellText(column) != openedText_)
            if (auto* document = dynamic_cast<TArcDocument*>(GetDocument()))
                document->SetModified(true);
    };
}

// Defined here, where TSpravValue is a complete type, as destroying picker_ requires.
TTransStations::~TTransStations() = default;

TRowObject* TTransStations::CreateRow() {
    return new TTransStation(this);
}

void TTransStations::RowsChanged() {
    const int count = RowCount();
    // The loop goes one position past the count to reach the blank row and give it 0, which is
    // shown as blank. With three rows the numbers are 1, 2, 3 and then 0.
    for (int n = 1; n <= count + 1; ++n)
        if (auto* row = dynamic_cast<TTransStation*>(RowAtPosition(n)))
            row->Cell(0)->SetTextQuietly(QString::number(n <= count ? n : 0));
}

QWidget* TTransStations::GetCellEditor(int column, int row) {
    if (!CanEditCell(column, row))
        return nullptr;
    // Only the two code columns open the editor with a picker; the number and the names use the
    // table's ordinary one.
    if (column != 1 && column != 3)
        return TGraphTable::GetCellEditor();
    TRowObject* line = Row(row);
    // Kept for the AfterExit handler, which compares the cell with it.
    openedText_ = line ? line->GetCellText(column) : QString();
    // The editor's mask is an edit mask: any characters up to the column's width.
    return editor_.Open(column, row, QString(GetColumnMaxLength(column), u'c') + u";1; "_s, openedText_);
}

void TTransStations::CellButtonClick(int column) {
    // Without an editor open on this column there is no row to fill, and the click does nothing.
    vcl::ComboEdit* editor = editor_.EditorOn(column);
    TRowObject* line = editor ? Row(editor_.Row()) : nullptr;
    if (!line)
        return;
    // Kept so that a cancelled choice can put it back.
    const QString shown = editor->Text();
    TSpravValue& picker = *picker_;
    // One picker serves both columns, so everything the last use set is cleared. Otherwise the
    // road list would open with the station filter and the extra station columns.
    picker.ClearValues();
    picker.ExtraFilter.clear();
    picker.FilterCaption.clear();
    picker.ExtraColumns.clear();
    if (column == 1) {
        SetupRoadPicker(&picker, kRoadsCaption);
    } else {
        SetupStationPicker(&picker, kStationsCaption);
        // The row's own road code narrows the stations; with a blank road the list stays
        // unfiltered.
        if (const QString road = line->GetCellText(1); !road.trimmed().isEmpty())
            SetStationFilter(&picker, road, true);
    }
    // The picker starts from the code already in the cell.
    picker.Code()->SetTextDirect(line->GetCellText(column));
    if (!picker.Choose()) {
        // The picker may have shown something else in the editor meanwhile.
        editor->SetText(shown);
        return;
    }
    editor_.PutChosen(picker.Code()->GetText().trimmed());
    // The chosen name goes beside its code. Columns 2 and 4 are ignored by cellChanged, so no
    // second lookup follows.
    line->SetCellText(column + 1, picker.NameValue()->GetText().trimmed());
    if (auto* document = dynamic_cast<TArcDocument*>(GetDocument()))
        document->SetModified(true);
    RefreshGrid();
    // Rebinding is possible only when the table is shown on a window.
    if (QObject* form = GetForm())
        BindControls(form);
}

TSMGSGoods::TSMGSGoods(const QString& name, int archiveIndex, TGraphParent* parent)
    : TSMGSTable(name, archiveIndex, parent, u"GOODS"_s,
                 {{u"9 Знаки, марки|и номера"_s, 20, 0, xMask(20), false},
                  {u"10 Род упаковки"_s, 30, 0, xMask(30), false},
                  {u"11 Наименование груза"_s, 40, 0, xMask(100), false},
                  {u"12 Число|мест"_s, 11, 4, QString(11, u'9'), true},
                  {u"13 Вес (кг)|определен|отправителем"_s, 40, 0, xMask(40), false},
                  {u"32 Вес (кг)|определен|железной дорогой"_s, 40, 0, xMask(40), false}}) {}

TRowObject* TSMGSGoods::CreateRow() {
    return new TSMGSOneGood(this);
}

int TSMGSGoods::TotalPlaces() {
    int total = 0;
    // Positions count from 1, and the loop ends at RowCount.
    for (int n = 1; n <= RowCount(); ++n)
        if (auto* row = dynamic_cast<TSMGSRow*>(RowAtPosition(n)))
            total += row->Cell(3)->GetAsInteger();
    return total;
}

int TSMGSGoods::TotalWeight() {
    int total = 0;
    for (int n = 1; n <= RowCount(); ++n)
        if (auto* row = dynamic_cast<TSMGSRow*>(RowAtPosition(n))) {
            // Starts at 0 for each row, so the weight of one row is not carried over into the
            // next.
            int32_t weight = 0;
            ParseNumberInto(row->Cell(4)->GetText().trimmed(), &weight, u'L');
            total += weight;
        }
    return total;
}

void TSMGSGoods::ChildChanged(TGraphParent* changed) {
    // The column is taken and reset before anything else, even when the call then returns early,
    // so a later notification without a cell is not mistaken for this edit.
    const int column = ChangedColumn;
    ChangedColumn = -1;
    // A null sender is let through and counts as a change of the whole table; a child that is not
    // a goods row is ignored.
    if (changed && !dynamic_cast<TSMGSOneGood*>(changed))
        return;
    QObject* form = GetForm();
    // A box not yet assigned is skipped, and without a window only the text is set.
    const auto put = [form](TValue* box, const QString& words) {
        if (!box)
            return;
        box->SetText(words);
        if (form)
            box->BindControls(form);
    };
    // An edit in column 3 respells the places and one in column 4 the weight, while columns 0, 1,
    // 2 and 5 touch neither. With -1, when no cell was named, both are respelled. A total of 0
    // empties its box.
    if (column == 3 || column < 0)
        put(PlacesWords, SMGSNumberWords(TotalPlaces(), 2));
    if (column == 4 || column < 0)
        put(WeightWords, SMGSNumberWords(TotalWeight(), 0));
}

TDocums::TDocums(const QString& name, int archiveIndex, TGraphParent* parent)
    : TSMGSTable(name, archiveIndex, parent, u"DOCUMS"_s,
                 {{u"Прилагаемый документ"_s, 64, 0, xMask(64), false}}) {}

TRowObject* TDocums::CreateRow() {
    return new TSMGSOneDocum(this);
}

TPlombs::TPlombs(const QString& name, int archiveIndex, TGraphParent* parent)
    : TSMGSTable(name, archiveIndex, parent, u"PLOMBS"_s,
                 {{u"Количество"_s, 30, 0, xMask(32), false}, {u"Знаки"_s, 30, 0, xMask(60), false}}) {}

// Columns 0 and 1 of the list above are the Nomer and Opis cells of this row, in that order.
TRowObject* TPlombs::CreateRow() {
    return new TSMGSOnePlomb(this);
}
