/*
 * Builds, binds, loads, saves and converts three transport documents, kinds 126, 133 and 147, over
 * one common base. A document holds its header boxes in boxes_ and up to a fixed count of goods
 * rows in items_; the base works through these two lists, so a concrete class mostly creates boxes
 * and names their fields. Loading reads the header first, because the rows are looked up by the
 * key it brings. Conversion from a declaration runs in the base, which calls convertHeader once
 * and convertRow for each pair of goods item and row. state_ tells what is under way, from
 * dsCreating in the constructors to dsIdle.
 */
#include "model/accompanying/TransportDocs.h"

#include "core/base/CommonErrors.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/DocumentFactory.h"
#include "model/transit/PrilInternal.h"
#include "model/tree/Binding.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"

#include <QTableWidget>

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// An organisation block's fields: positions 0 to 11 from the box's prefix and the letters in their
// places, and the further positions given.
QStringList transportFirmFields(const QString& prefix, const QList<std::pair<int, QString>>& further = {}) {
    // The position in this list is the position in the block, so the order must stay. Prefix FV1
    // gives FV1A at 0, FV1I at 7 (there is no H) and FV1L at 11.
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "I", "K", "KA", "KB", "L"};
    QStringList fields(TFirmLabel::FieldNameCount);
    for (int i = 0; i < 12; ++i)
        fields[i] = prefix + QString::fromLatin1(kLetters[i]);
    // Positions not named here keep an empty field name. A position must lie below
    // TFirmLabel::FieldNameCount, as the list does not grow.
    for (const auto& [position, field] : further)
        fields[position] = field;
    return fields;
}

QString transportDropZero(const TValue* value) {
    // A zero shows as a blank box instead of a 0; other numbers keep their text as typed.
    return value->GetAsFloat() == 0 ? QString() : value->GetText();
}

}  // namespace

// --- TCargoPlace -------------------------------------------------------------------------------------

TCargoPlace::TCargoPlace(const QString& name, TGraphParent* parent, const QStringList& fields)
    : TGraphParent(name, parent) {
    Place = new TValue(u"Place"_s, this, {fields.value(0)});
    // With no code field the country gets a single empty name instead of a code and name pair. Box
    // 21 of the CMR is built that way: it names only a place and a date.
    Country = new TCountry(u"Country"_s, this,
                           fields.value(1).isEmpty() ? QStringList{QString()} : QStringList{fields.value(1), fields.value(2)},
                           false);
    Date = new TValue(u"Date"_s, this, {fields.value(3)});
}

void TCargoPlace::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TCargoPlace*>(source);
    if (!other || other == this)
        return;
    Place->Assign(other->Place);
    Country->Assign(other->Country);
    Date->Assign(other->Date);
}

TGraphMain* TCargoPlace::FindValue(const QString& key, int kind) {
    // The first match wins, in the order place, country, date.
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{Place, Country, Date})
        if (TGraphMain* found = node->FindValue(key, kind))
            return found;
    return nullptr;
}

void TCargoPlace::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{Place, Country, Date})
        node->LoadFromArchive(workArea, descWorkArea, mode);
}

void TCargoPlace::SaveToArchive(int16_t workArea) {
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{Place, Country, Date})
        node->SaveToArchive(workArea);
}

void TCargoPlace::Clear() {
    Place->Clear();
    Country->ClearValues();
    Date->Clear();
}

// --- the goods rows ----------------------------------------------------------------------------------

TTransportRow::TTransportRow(TArcDocument* document, const QString& className) : TArcAddition(document, className) {
    // Created before the values of the derived row, so it stands first in values_. Its field,
    // FV32, also gives the name of the grid control, dbeFV32.
    GoodNumber = addValue(u"GoodNumber"_s, u"FV32"_s);
    SetNumberValue(GoodNumber);
}

TValue* TTransportRow::addValue(const QString& name, const QString& field) {
    auto* value = new TValue(name, this, {field});
    // values_ drives the saving, loading and clearing of a row, in the order of creation. A node
    // not made by addValue, such as a TEdIzm, has to be pushed there by hand to take part.
    values_.push_back(value);
    return value;
}

void TTransportRow::BindControls(QObject*) {
    auto* document = dynamic_cast<TTransportDocument*>(Document());
    if (QTableWidget* grid = document ? document->Grid() : nullptr) {
        const int row = Number();
        if (row > 0) {
            if (grid->rowCount() < row + 1)
                grid->setRowCount(row + 1);
            const QStringList texts = GridTexts();
            if (grid->columnCount() < texts.size())
                grid->setColumnCount(int(texts.size()));
            for (int column = 0; column < texts.size(); ++column) {
                QTableWidgetItem* cell = grid->item(row, column);
                // QTableWidget returns null for a cell that was never set. The new cell belongs to
                // the grid after setItem; later bindings reuse it and change only its text.
                if (!cell) {
                    cell = new QTableWidgetItem;
                    grid->setItem(row, column, cell);
                }
                cell->setText(texts[column]);
            }
        }
    }
    // The values show in the grid only: bound by name they would take boxes of the header that share
    // their field names (the TSD's goods text is FV18, as is its box 18).
}

TGraphMain* TTransportRow::FindValue(const QString& key, int kind) {
    // Only the number can be found through the row. The other values are reached by their members,
    // or for the grid through GridTexts.
    return GoodNumber->FindValue(key, kind);
}

void TTransportRow::SaveItem(const TWorkAreaSet& areas) {
    TArcAddition::SaveItem(areas);
    // areas[1] is the work area of the rows; the header boxes use areas[0].
    for (TGraphParent* value : values_)
        value->SaveToArchive(areas[1]);
}

void TTransportRow::LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    for (TGraphParent* value : values_)
        value->LoadFromArchive(areas[1], descArea, mode);
    TArcAddition::LoadItem(areas, descArea, mode);
}

void TTransportRow::ClearItem() {
    TArcAddition::ClearItem();
    // A row that keeps its number, as the CMR's does, loses only its other values here, so it
    // stays tied to its grid line.
    for (TGraphParent* value : values_)
        if (!keepsNumber_ || value != GoodNumber)
            value->Clear();
}

void TTransportRow::SetItemNumber(const TConvertRequest& request, int position) {
    // For a row that keeps its number, a conversion cannot renumber it either; this goes together
    // with the exception in ClearItem.
    if (!keepsNumber_)
        TArcAddition::SetItemNumber(request, position);
}

TCMRAddition::TCMRAddition(TArcDocument* document) : TTransportRow(document, u"TCMRAddition"_s) {
    keepsNumber_ = true;
    Signs = addValue(u"Signs"_s, u"FV06"_s);
    Places = addValue(u"Places"_s, u"FV07"_s);
    Kind = addValue(u"Kind"_s, u"FV08"_s);
    Good = addValue(u"Good"_s, u"FV09"_s);
    Number = addValue(u"Number"_s, u"FV10"_s);
    Weight = addValue(u"Weight"_s, u"FV11"_s);
    Volume = addValue(u"Volume"_s, u"FV12"_s);
}

QStringList TCMRAddition::GridTexts() const {
    QStringList texts;
    // The place in this list is the grid column. The goods number is not among the seven, unlike
    // in the other two rows, whose first column it is.
    for (const TValue* value : {Signs, Places, Kind, Good, Number, Weight, Volume})
        texts << value->GetText();
    return texts;
}

TTSDAddition::TTSDAddition(TArcDocument* document) : TTransportRow(document, u"TTSDAddition"_s) {
    Good = addValue(u"Good"_s, u"FV18"_s);
    Places = addValue(u"Places"_s, u"FV19"_s);
    Place = addValue(u"Place"_s, u"FV20"_s);
    Amount = new TEdIzm(u"Amount"_s, this, {u"FV22"_s, u"FV21C"_s, u"FV21"_s}, false);
    // Pushed between Place and Brutto, so the amount is saved and loaded at that point of the row.
    values_.push_back(Amount);
    Brutto = addValue(u"Brutto"_s, u"FV23A"_s);
    Netto = addValue(u"Netto"_s, u"FV23B"_s);
    Gabarit = addValue(u"Gabarit"_s, u"FV24"_s);
}

QStringList TTSDAddition::GridTexts() const {
    // Nine columns from eight values: Amount fills two of them, its quantity and the name of its
    // unit.
    return {GoodNumber->GetText(),        Good->GetText(),   Places->GetText(),
            Place->GetText(),             Amount->Amount()->GetText(), Amount->NameValue()->GetText(),
            Brutto->GetText(),            Netto->GetText(),  Gabarit->GetText()};
}

TSFAddition::TSFAddition(TArcDocument* document) : TTransportRow(document, u"TSFAddition"_s) {
    TnCode = addValue(u"TnCode"_s, u"FV10A"_s);
    EdIzm = new TEdIzm(u"EdIzm"_s, this, {u"FV10C"_s, u"FV10BC"_s, u"FV10B"_s}, false);
    values_.push_back(EdIzm);
    Price1 = addValue(u"Price1"_s, u"FV10D"_s);
    Price2 = addValue(u"Price2"_s, u"FV10F"_s);
    Desc = addValue(u"Desc"_s, u"FV10E"_s);
}

QStringList TSFAddition::GridTexts() const {
    // The grid order differs from the order of creation: the description stands before Price2
    // here. Reordering this list moves columns under the wrong titles.
    return {GoodNumber->GetText(),        TnCode->GetText(), EdIzm->Amount()->GetText(),
            EdIzm->NameValue()->GetText(), Price1->GetText(), Desc->GetText(),
            Price2->GetText()};
}

// --- TTransportDocument ------------------------------------------------------------------------------

TTransportDocument::TTransportDocument(uint8_t kind, int rowCount, const QString& className)
    : TArcDocument(kind, className), rowCount_(rowCount) {}

void TTransportDocument::makeRows() {
    // Each step asks for the row just past the end, which makes SetCurrentItem create it. The
    // concrete constructor has to call this, not the base one: CreateItem is virtual and would not
    // yet reach the derived class while the base is being built.
    for (int i = 1; i <= rowCount_; ++i)
        SetCurrentItem(i);
    SetCurrentItem(1);
    state_ = dsIdle;
}

std::vector<TGraphParent*> TTransportDocument::headerFields(bool withKey) const {
    std::vector<TGraphParent*> fields;
    for (const QString& field : {u"FKOD_ARC"_s, u"FMESTO"_s, u"FKOD_OKP"_s, u"FSLKT"_s, u"FNOM_P"_s}) {
        if (!withKey && field == u"FNOM_P"_s)
            continue;
        // The base lookup is named explicitly because this class's own FindHeaderValue calls
        // headerFields, and the two would call each other without end. A field that is not found
        // is left out, so the result may be shorter than the list of names.
        if (TGraphMain* value = const_cast<TTransportDocument*>(this)->TArcDocument::FindHeaderValue(field, 3))
            fields.push_back(value);
    }
    return fields;
}

QString TTransportDocument::goodsText(TArcAddition& item) {
    auto* goods = dynamic_cast<TAdditionList*>(&item);
    if (!goods)
        return {};
    QString text = goods->Description()->GoodDesc()->GetText();
    // The pair goes first so that one line break becomes one space. Replacing the two characters
    // singly would turn it into two.
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

void TTransportDocument::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TTransportDocument*>(source);
    if (!other || other == this || other->Kind() != Kind())
        return;
    // Both lists are built with this document's assignsKey, so the same fields meet at the same
    // index. With the key left out, FNOM_P is missing from both.
    const auto mine = headerFields(assignsKey());
    const auto theirs = other->headerFields(assignsKey());
    for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
        mine[i]->Assign(theirs[i]);
    // Boxes are paired by position alone, which holds because documents of one kind create them in
    // the same order. The goods rows are not copied here.
    for (size_t i = 0; i < boxes_.size() && i < other->boxes_.size(); ++i)
        boxes_[i]->Assign(other->boxes_[i]);
}

void TTransportDocument::BindControls(QObject* form) {
    state_ = dsBinding;
    // The guard sets dsIdle on every way out, whatever the state was on entry; BindCurrentItem
    // below differs in this.
    const struct Idle {
        TTransportDocument* doc;
        ~Idle() { doc->SetState(dsIdle); }
    } idle{this};
    // The grid of the form bound now: a form bound before may be gone, and its grid with it.
    if (form != gridForm_.data() || !grid_) {
        gridForm_ = form;
        // The control is looked up by the number field of the current row, with FV32 when there is
        // no row or it has no number value.
        const QString field = CurrentItem() && CurrentItem()->NumberValue()
                                  ? CurrentItem()->NumberValue()->StoredFieldName()
                                  : u"FV32"_s;
        grid_ = form ? qobject_cast<QTableWidget*>(FindFormControl(form, u"dbe"_s + field)) : nullptr;
    }
    // The title row and one row.
    if (grid_)
        grid_->setRowCount(2);
    // The grid is looked up before this call because the rows take it through Grid() when they are
    // bound, and then lengthen it line by line.
    TArcDocument::BindControls(form);
}

void TTransportDocument::BindCurrentItem(QObject* form) {
    const uint8_t before = state_;
    state_ = dsBinding;
    // Kind 147 ends idle. The other kinds get back the state they had on entry, so a binding made
    // during a load does not end the loading state.
    const struct Restore {
        TTransportDocument* doc;
        uint8_t state;
        ~Restore() { doc->SetState(state); }
    } restore{this, Kind() == 147 ? dsIdle : before};
    // A null form leaves the remembered form and grid as they are, whereas BindControls drops the
    // grid for one.
    if (form && (form != gridForm_.data() || !grid_)) {
        gridForm_ = form;
        grid_ = qobject_cast<QTableWidget*>(FindFormControl(form, u"dbeFV32"_s));
    }
    // One line more than there are rows, for the titles: 17 rows need 18 lines.
    if (grid_)
        grid_->setRowCount(ItemCount() + 1);
    const int current = CurrentItemIndex();
    // Every row writes its grid line, not just the current one, so the choice is moved through all
    // of them. The base SetCurrentItem is enough, as no row has to be created or numbered here.
    for (int i = 1; i <= ItemCount(); ++i) {
        TArcDocument::SetCurrentItem(i);
        if (TArcAddition* item = CurrentItem())
            item->BindControls(form);
    }
    // The choice is put back before the base binds the current item; otherwise the last row would
    // be bound.
    TArcDocument::SetCurrentItem(current);
    TArcDocument::BindCurrentItem(form);
}

void TTransportDocument::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const TDocStateScope loading(*this, dsLoading, state_);
    for (const QString& field : {u"FMESTO"_s, u"FKOD_OKP"_s, u"FSLKT"_s})
        if (TGraphMain* value = TArcDocument::FindHeaderValue(field, 3))
            value->LoadFromArchive(areas[0], descArea, mode);
    TArcDocument::LoadHeader(areas, descArea, mode);
    // The boxes are read in the order loadOrder gives, which a document can change, as TSFInternal
    // does for its total.
    for (TGraphParent* node : loadOrder())
        node->LoadFromArchive(areas[0], descArea, mode);
}

TValue* TTransportDocument::DocNumberValue() {
    return Number;
}

int TTransportDocument::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    TWorkAreaSet areas{};
    const int code = LoadDocumentHeader(*this, module, descArea, prepareCopy, areas);
    const TDocStateScope loading(*this, dsLoading, state_);
    if (areas[1] != 0) {
        // Each row is selected before it is loaded because selecting creates it when it is
        // missing, for instance after DropExtraItems; only then does Item(i) name a row.
        for (int i = 1; i <= rowCount_; ++i) {
            SetCurrentItem(i);
            LoadNewItem(Item(i), areas, descArea, code);
        }
    } else {
        for (int i = 1; i <= ItemCount(); ++i)
            LoadNewItem(Item(i), areas, descArea, code);
    }
    // Brings the rows back to the full count if some are missing and gives those still numbered 0
    // their position. The first row is current afterwards.
    for (int i = 1; i <= rowCount_; ++i)
        SetCurrentItem(i);
    SetCurrentItem(1);
    return code;
}

TGraphMain* TTransportDocument::FindHeaderValue(const QString& key, int keyKind) {
    // Header fields come before boxes and boxes before the current row, so a header box wins over
    // a row value with the same field name.
    for (TGraphParent* node : headerFields(true))
        if (TGraphMain* found = node->FindValue(key, keyKind))
            return found;
    for (TGraphParent* node : boxes_)
        if (TGraphMain* found = node->FindValue(key, keyKind))
            return found;
    return CurrentItem() ? CurrentItem()->FindValue(key, keyKind) : nullptr;
}

void TTransportDocument::SaveHeader(const TWorkAreaSet& areas) {
    // Without a header work area nothing is written and the state stays as it was.
    if (areas[0] == 0)
        return;
    state_ = dsSaving;
    const struct Idle {
        TTransportDocument* doc;
        ~Idle() { doc->SetState(dsIdle); }
    } idle{this};
    TypeValue()->SaveToArchive(areas[0]);
    TArcDocument::SaveHeader(areas);
    // Set again so that the boxes are saved under dsSaving whatever state the base call has left.
    state_ = dsSaving;
    for (TGraphParent* node : boxes_)
        node->SaveToArchive(areas[0]);
    // Written after the boxes, from the document's own values.
    for (TValue* value : {ArchNumber(), KeyValue(), PlaceValue()})
        value->SaveToArchive(areas[0]);
}

bool TTransportDocument::LoadNewItem(TArcAddition* item, const TWorkAreaSet& areas, int16_t descArea, int mode) {
    // Index 0 means the row does not belong to this document; nothing is loaded for it.
    const int number = IndexOfItem(item);
    if (number == 0)
        return false;
    const TDocStateScope loading(*this, dsLoading, state_);
    SetCurrentItem(number);
    // The record is found by the document key and the row's position, so the header with its key
    // has to be loaded before any row.
    return item->LoadFromRecord(areas, descArea, KeyValue()->GetAsInteger(), number, mode);
}

void TTransportDocument::SetCurrentItem(int index) {
    // Rows are made up to the kind's count only; a number beyond it names no row, so a conversion passes
    // over the goods that do not fit.
    if (index > ItemCount() && index <= rowCount_) {
        TArcAddition* item = CreateItem();
        if (!item)
            return;
        // One call adds one row at the end, whatever number was asked for: with 2 rows, asking for
        // 5 creates row 3 and selects it. Filling the document therefore takes a loop upward from
        // 1.
        items_.push_back(item);
        index = ItemCount();
    }
    TArcDocument::SetCurrentItem(index);
    // Only a row numbered 0 gets its position, so a number that was loaded or set earlier is kept.
    if (TArcAddition* item = CurrentItem(); item && item->Number() == 0)
        item->SetNumber(index);
}

int TTransportDocument::TypeCodeOf(int16_t area) {
    const int stored = ReadTypeCode(area);
    // A stored 0 counts as type 1, which IsExport answers to. TypeValue itself is not changed by
    // this.
    return stored == 0 ? 1 : stored;
}

bool TTransportDocument::IsImport() {
    return TypeValue()->GetAsInteger() == 2;
}

bool TTransportDocument::IsExport() {
    return TypeValue()->GetAsInteger() == 1;
}

void TTransportDocument::ConvertFromKind0(const TConvertRequest& request) {
    TArcDocument* source = request.Source;
    // This check is what the static casts to TDclTypeDocument in the convertHeader methods rely
    // on. A null source also ends here, since the cast of null gives null and Kind() is then not
    // called.
    if (!dynamic_cast<TDclTypeDocument*>(source) || source->Kind() == 189)
        throw EInvalidConversion();
    // While convertHeader runs, the document has type 0, neither import nor export, and no key.
    // Type 1 is set once the header is filled.
    TypeValue()->SetText(u"0"_s);
    KeyValue()->SetText(u"0"_s);
    convertHeader(*source);
    DateValue()->SetText(source->DateValue()->GetText());
    TimeValue()->SetText(source->TimeValue()->GetText());
    ArchNumber()->SetText(source->ArchNumber()->GetText());
    TypeValue()->SetText(u"1"_s);
    // The loop moves the current item of both documents, so both places are remembered and put
    // back at the end.
    const int current = CurrentItemIndex();
    const int sourceItem = source->CurrentItemIndex();
    for (int i = 1; i <= rowCount_; ++i) {
        SetCurrentItem(i);
        auto* row = dynamic_cast<TTransportRow*>(CurrentItem());
        // Only pairs are converted. With 12 goods, a CMR of 9 rows takes the first 9; with 3
        // goods, rows 4 to 9 are not touched here.
        if (!row || source->ItemCount() < i)
            continue;
        source->SetCurrentItem(i);
        if (TArcAddition* item = source->CurrentItem())
            convertRow(*row, *item);
    }
    source->SetCurrentItem(sourceItem);
    SetCurrentItem(current > 0 ? current : 1);
}

void TTransportDocument::ConvertFromKind7(const TConvertRequest& request) {
    ConvertFromKind0(request);
}

// --- TCMRInternal ------------------------------------------------------------------------------------

TCMRInternal::TCMRInternal(const QString& className) : TTransportDocument(126, 9, className) {
    // The order in which the boxes are created below is the order they are saved, searched and
    // paired in by Assign. makeRows comes last and ends dsCreating.
    state_ = dsCreating;
    Number = box(new TValue(u"Number"_s, this, {u"FVNUMBER"_s}));
    tzGR01 = box(new TFirmLabel(u"tzGR01"_s, this, transportFirmFields(u"FV1"_s), 1));
    tzGR01A = box(new TValue(u"tzGR01A"_s, this, {u"FV1E1"_s}));
    tzGR02 = box(new TFirmLabel(u"tzGR02"_s, this, transportFirmFields(u"FV2"_s), 2));
    tzGR02A = box(new TValue(u"tzGR02A"_s, this, {u"FV2E1"_s}));
    tzGR03 = box(new TCargoPlace(u"tzGR03"_s, this, {u"FV03PL"_s, u"FV03CC"_s, u"FV03CN"_s, u"FV03D"_s}));
    tzGR04 = box(new TCargoPlace(u"tzGR04"_s, this, {u"FV04PL"_s, u"FV04CC"_s, u"FV04CN"_s, u"FV04D"_s}));
    tzGR05 = box(new TMemValue(u"tzGR05"_s, this, {u"FV05"_s}));
    tzGR13 = box(new TMemValue(u"tzGR13"_s, this, {u"FV13"_s}));
    tzGR13Cost = box(new TLineSumma(u"tzGR13Cost"_s, this,
                                    {QString(), u"FV13S"_s, u"FV13KV"_s, QString(), u"FV13NV"_s, QString()}, 5, 0));
    tzGR15 = box(new TStrLines(u"tzGR15"_s, this, {u"FV15A"_s, u"FV15B"_s}));
    tzGR16 = box(new TFirmLabel(u"tzGR16"_s, this, transportFirmFields(u"FV16"_s), 3));
    tzGR16A = box(new TValue(u"tzGR16A"_s, this, {u"FV16E1"_s}));
    tzGR17 = box(new TFirmLabel(u"tzGR17"_s, this, transportFirmFields(u"FV17"_s), 3));
    tzGR17A = box(new TValue(u"tzGR17A"_s, this, {u"FV17E1"_s}));
    tzGR18 = box(new TMemValue(u"tzGR18"_s, this, {u"FV18"_s}));
    tzGR20 = box(new TMemValue(u"tzGR20"_s, this, {u"FV20"_s}));
    tzGR21 = box(new TCargoPlace(u"tzGR21"_s, this, {u"FV21PL"_s, QString(), QString(), u"FV21D"_s}));
    tzGR23 = box(new TInfoLine(u"tzGR23"_s, this, {u"FV23N"_s, u"FV23D"_s}));
    tzGR23Names = box(new TMemValue(u"tzGR23Names"_s, this, {u"FV23FIO"_s}));
    tzGR25 = box(new TMemValue(u"tzGR25"_s, this, {u"FV25"_s}));
    tzGR26 = box(new TMemValue(u"tzGR26"_s, this, {u"FV26"_s}));
    makeRows();
}

TArcAddition* TCMRInternal::CreateItem() {
    return new TCMRAddition(this);
}

void TCMRInternal::convertHeader(TArcDocument& source) {
    auto& declaration = static_cast<TDclTypeDocument&>(source);
    // Only boxes 1 and 2 with their extra lines are set here. Box 16 is filled by ConvertFromKind7
    // alone; the remaining boxes keep what they hold.
    tzGR01->Assign(declaration.tzGR02);
    tzGR01A->Clear();
    tzGR02->Assign(declaration.tzGR08);
    tzGR02A->Clear();
}

void TCMRInternal::convertRow(TTransportRow& row, TArcAddition& item) {
    // The cast holds because CreateItem makes no other kind of row for this document.
    auto& cmr = static_cast<TCMRAddition&>(row);
    auto* goods = dynamic_cast<TAdditionList*>(&item);
    if (!goods)
        return;
    // Signs, number and volume are given no value from the goods item, so they are blanked instead
    // of keeping an earlier conversion's text.
    cmr.Signs->Clear();
    cmr.Places->SetText(goods->Description()->PlacesAmount()->GetText());
    cmr.Kind->SetText(goods->Description()->PackagesKind()->GetText());
    cmr.Good->SetText(goodsText(item));
    cmr.Number->Clear();
    cmr.Weight->SetText(goods->Gross()->GetText());
    cmr.Volume->Clear();
}

void TCMRInternal::ConvertFromKind7(const TConvertRequest& request) {
    // The common conversion goes first: it throws for an unsuitable source, and box 16 is then
    // left alone.
    TTransportDocument::ConvertFromKind7(request);
    if (auto* declaration = dynamic_cast<TDclTypeDocument*>(request.Source))
        tzGR16->Assign(declaration->tzGR14);
}

// --- TTSDInternal ------------------------------------------------------------------------------------

TTSDInternal::TTSDInternal(const QString& className) : TTransportDocument(133, 17, className) {
    state_ = dsCreating;
    Number = box(new TValue(u"Number"_s, this, {u"FV09"_s}));
    tzGR01 = box(new TFirmLabel(u"tzGR01"_s, this, transportFirmFields(u"FV1"_s), 1));
    tzGR02 = box(new TFirmLabel(u"tzGR02"_s, this, transportFirmFields(u"FV2"_s), 2));
    tzGR03 = box(new TCountry(u"tzGR03"_s, this, {QString(), u"FV03"_s}, false));
    tzGR04 = box(new TValue(u"tzGR04"_s, this, {u"FV04"_s}));
    tzGR05 = box(new TValue(u"tzGR05"_s, this, {u"FV05"_s}));
    tzGR06 = box(new TValue(u"tzGR06"_s, this, {u"FV06D"_s}));
    tzGR07 = box(new TValue(u"tzGR07"_s, this, {u"FV07"_s}));
    tzGR08 = box(new TValue(u"tzGR08"_s, this, {u"FV08"_s}));
    tzGR10 = box(new TValue(u"tzGR10"_s, this, {u"FV10"_s}));
    tzGR11 = box(new TValue(u"tzGR11"_s, this, {u"FV11"_s}));
    tzGR12 = box(new TValue(u"tzGR12"_s, this, {u"FV12"_s}));
    tzGR13 = box(new TInfoLine(u"tzGR13"_s, this, {u"FV13"_s, u"FV13D"_s}));
    tzGR14 = box(new TInfoLine(u"tzGR14"_s, this, {u"FV14"_s, u"FV14D"_s}));
    tzGR15 = box(new TInfoLine(u"tzGR15"_s, this, {u"FV15"_s, u"FV15D"_s}));
    tzGR16 = box(new TInfoLine(u"tzGR16"_s, this, {u"FV16"_s, u"FV16D"_s}));
    tzGR17 = box(new TPages(u"tzGR17"_s, this, {u"FV17"_s, u"FV17SUM"_s}));
    tzGR18 = box(new TValue(u"tzGR18"_s, this, {u"FV18"_s}));
    tzGR25 = box(new TMemValue(u"tzGR25"_s, this, {u"FV25"_s}));
    tzGR26 = box(new TMemValue(u"tzGR26"_s, this, {u"FV26"_s}));
    tzGR27 = box(new TMemValue(u"tzGR27"_s, this, {u"FV27"_s}));
    tzDDATE = box(new TValue(u"tzDDATE"_s, this, {u"FVDATEDOC"_s}));
    tzDIRECT = box(new TValue(u"tzDIRECT"_s, this, {u"FVDIRECT"_s}));
    tzGLBUH = box(new TValue(u"tzGLBUH"_s, this, {u"FVGLBUH"_s}));
    makeRows();
}

TArcAddition* TTSDInternal::CreateItem() {
    return new TTSDAddition(this);
}

void TTSDInternal::ChildChanged(TGraphParent* changed) {
    // The copy runs one way, from the country of box 2 to box 3; a change in box 3 does not reach
    // back to box 2.
    TTransportDocument::ChildChanged(changed);
    // The country books write the name untold and then tell the code: either change brings box 3 along.
    if (tzGR02 && tzGR02->Country &&
        (changed == tzGR02->Country->NameValue() || changed == tzGR02->Country->Code()))
        tzGR03->Assign(tzGR02->Country);
}

void TTSDInternal::convertHeader(TArcDocument& source) {
    auto& declaration = static_cast<TDclTypeDocument&>(source);
    tzGR01->Assign(declaration.tzGR02);
    tzGR02->Assign(declaration.tzGR08);
    // These boxes come from the goods item that is current in the declaration when the conversion
    // starts, not necessarily the first. Without such an item they keep their contents.
    if (auto* current = dynamic_cast<TAdditionList*>(declaration.CurrentItem())) {
        tzGR05->SetText(current->Docs44()->Line2->Number->GetText());
        tzGR06->SetText(current->Docs44()->Line2->DateFrom->GetText());
        tzGR08->SetText(current->Description()->ContNumbers()->GetText());
        tzGR13->Assign(current->Docs44()->Line4);
        tzGR15->Assign(current->Docs44()->Line4);
        tzGR16->Assign(current->Docs44()->Line1);
    }
    tzGR07->SetText(declaration.tzGR18->Descript->GetText());
    // The document is set as sheet 1 of 1.
    tzGR17->No->SetText(u"1"_s);
    tzGR17->Total->SetText(u"1"_s);
    const int current = declaration.CurrentItemIndex();
    double prices = 0;
    // The sum takes in all goods of the declaration, including those beyond the 17 rows: with 20
    // goods it covers 20 prices. The declaration's current item is put back afterwards, because
    // the row loop and the caller count on it.
    for (int i = 1; i <= declaration.ItemCount(); ++i) {
        declaration.SetCurrentItem(i);
        if (auto* item = dynamic_cast<TAdditionList*>(declaration.CurrentItem()))
            prices += item->Price42()->GetAsFloat();
    }
    declaration.SetCurrentItem(current);
    tzGR18->SetAsFloat(prices);
    if (TValue* registration = declaration.RegistrationValue())
        tzDDATE->SetText(registration->GetText());
}

void TTSDInternal::convertRow(TTransportRow& row, TArcAddition& item) {
    auto& tsd = static_cast<TTSDAddition&>(row);
    auto* goods = dynamic_cast<TAdditionList*>(&item);
    if (!goods)
        return;
    tsd.Good->SetText(goodsText(item));
    tsd.Places->SetText(goods->Description()->PackagesKind()->GetText());
    tsd.Place->Clear();
    tsd.Amount->Assign(goods->Description()->AddEdIzm());
    // Only a zero quantity is blanked; the unit taken over with it stays.
    if (tsd.Amount->Amount()->GetAsFloat() == 0)
        tsd.Amount->Amount()->Clear();
    tsd.Brutto->SetText(transportDropZero(goods->Gross()));
    tsd.Netto->SetText(transportDropZero(goods->Net()));
    tsd.Gabarit->Clear();
}

// --- TSFInternal -------------------------------------------------------------------------------------

TSFInternal::TSFInternal(const QString& className) : TTransportDocument(147, 17, className) {
    state_ = dsCreating;
    Number = box(new TValue(u"Number"_s, this, {u"FV08"_s}));
    DateSF = box(new TValue(u"DateSF"_s, this, {u"FV08B"_s}));
    PlatN = box(new TValue(u"PlatN"_s, this, {u"FV08C"_s}));
    // Supplier and payer have their S field at position 12 of the block, sender and receiver at
    // 16. The position decides which part of the organisation the field holds.
    Supplier = box(new TFirmLabel(u"Supplier"_s, this, transportFirmFields(u"FV01"_s, {{12, u"FV01S"_s}}), 1));
    Sender = box(new TFirmLabel(u"Sender"_s, this, transportFirmFields(u"FV02"_s, {{16, u"FV02S"_s}}), 1));
    Payer = box(new TFirmLabel(u"Payer"_s, this, transportFirmFields(u"FV03"_s, {{12, u"FV03S"_s}}), 1));
    Receiver = box(new TFirmLabel(u"Receiver"_s, this, transportFirmFields(u"FV04"_s, {{16, u"FV04S"_s}}), 2));
    Dogovor = box(new TInfoLine(u"Dogovor"_s, this, {u"FV05A"_s, u"FV05D"_s}));
    DateOtg = box(new TValue(u"DateOtg"_s, this, {u"FV06"_s}));
    SendKind = box(new TValue(u"SendKind"_s, this, {u"FV07A"_s}));
    NKvit = box(new TValue(u"NKvit"_s, this, {u"FV07D"_s}));
    AddData = box(new TMemValue(u"AddData"_s, this, {u"FV09"_s}));
    Itogo = box(new TValue(u"Itogo"_s, this, {u"FV11"_s}));
    Weight = box(new TValue(u"Weight"_s, this, {u"FV04V"_s}));
    Places = box(new TValue(u"Places"_s, this, {u"FV04M"_s}));
    tzDDATE = box(new TValue(u"tzDDATE"_s, this, {u"FVDATEDOC"_s}));
    tzDIRECT = box(new TValue(u"tzDIRECT"_s, this, {u"FVDIRECT"_s}));
    tzGLBUH = box(new TValue(u"tzGLBUH"_s, this, {u"FVGLBUH"_s}));
    makeRows();
}

TArcAddition* TSFInternal::CreateItem() {
    return new TSFAddition(this);
}

std::vector<TGraphParent*> TSFInternal::loadOrder() const {
    // The weight and places before the total.
    std::vector<TGraphParent*> order;
    // Weight and Places are skipped where they stand and put in just before Itogo, so each box is
    // still loaded once. Boxes standing as Itogo, Weight, Places load as Weight, Places, Itogo;
    // saving keeps the order of boxes_.
    for (TGraphParent* node : boxes_)
        if (node != Itogo && node != Weight && node != Places)
            order.push_back(node);
        else if (node == Itogo)
            order.insert(order.end(), {Weight, Places, Itogo});
    return order;
}

void TSFInternal::DropExtraItems() {
    // Removes every row, the last first, and not only those past some count. SetCurrentItem
    // creates them anew, as LoadDocument does before it reads each one.
    while (!items_.empty()) {
        delete items_.back();
        items_.pop_back();
    }
}

void TSFInternal::convertHeader(TArcDocument& source) {
    auto& declaration = static_cast<TDclTypeDocument&>(source);
    for (TValue* value : {Number, DateSF, PlatN})
        value->Clear();
    // Supplier and sender are both taken from box 2 of the declaration, the payer from box 9 and
    // the receiver from box 8.
    Supplier->Assign(declaration.tzGR02);
    Sender->Assign(declaration.tzGR02);
    Payer->Assign(declaration.tzGR09);
    Receiver->Assign(declaration.tzGR08);
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{Dogovor, DateOtg, SendKind, NKvit, AddData})
        node->Clear();
    // The total is copied from the declaration's own box, not added up from the rows' Price2.
    Itogo->SetText(declaration.tzGR22b->GetText());
    Weight->Clear();
    Places->SetText(declaration.tzGR06->GetText());
    // Blanked first, so the date stays empty when the declaration has no registration value.
    for (TValue* value : {tzDDATE, tzDIRECT, tzGLBUH})
        value->Clear();
    if (TValue* registration = declaration.RegistrationValue())
        tzDDATE->SetText(registration->GetText());
}

void TSFInternal::convertRow(TTransportRow& row, TArcAddition& item) {
    auto& sf = static_cast<TSFAddition&>(row);
    auto* goods = dynamic_cast<TAdditionList*>(&item);
    if (!goods)
        return;
    sf.TnCode->SetText(goods->Good()->Code()->GetText());
    sf.EdIzm->Assign(goods->Description()->PhizVolume());
    // Price1 is left blank, while the item's price from box 42 goes into Price2.
    sf.Price1->Clear();
    sf.Price2->SetText(goods->Price42()->GetText());
    sf.Desc->SetText(goodsText(item));
}
