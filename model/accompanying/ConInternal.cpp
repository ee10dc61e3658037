/*
 * Builds the sea bill of lading and its goods items as trees of values bound to archive field
 * names. The constructor registers the header boxes in boxes_, and the order of that list is the
 * order in which they are loaded and searched. LoadDocument reads the header from areas[0] and
 * then the goods from areas[1], one item per number. An item's number equals its 1-based place in
 * items_; appending and deleting keep it so, because loading stops at the first missing number.
 */
#include "model/accompanying/ConInternal.h"

#include "model/boxes/Country.h"
#include "model/boxes/Units.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/DocumentFactory.h"
#include "model/transit/PrilInternal.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A party of the bill: its name, address, country and INN in the fields of its prefix ("SEN" or "REC").
QStringList partyFields(const QString& prefix) {
    // The indexes are places in TFirmLabel's own list of field names; the slots not set here stay
    // null strings. For "SEN", slot 2 becomes SEN_NAME_ and slot 11 SEN_INN, the one name without
    // a closing underscore.
    QStringList fields(TFirmLabel::FieldNameCount);
    fields[2] = prefix + u"_NAME_"_s;
    fields[4] = prefix + u"_ADR_"_s;
    fields[5] = prefix + u"_NCNTR_"_s;
    fields[11] = prefix + u"_INN"_s;
    fields[14] = prefix + u"_CCNTR_"_s;
    return fields;
}

}  // namespace

// --- TConAddition --------------------------------------------------------------------------------------

const QStringList& TConAddition::ColumnNames() {
    // The order matters: a name's place here is its place in values_, and NUMTOV must stay first
    // because the item loops start at 1.
    static const QStringList names{u"NUMTOV"_s, u"MARKS_"_s, u"PIECES"_s, u"WEIGHT"_s,    u"PACKING_"_s, u"DESC_"_s,
                                   u"NETTO"_s,  u"GROSS"_s,  u"AMOUNT"_s, u"TEMPERATUR"_s, u"MARKS"_s,    u"DESC"_s};
    return names;
}

TConAddition::TConAddition(TArcDocument* document) : TArcAddition(document, u"TConAddition"_s) {
    for (const QString& column : ColumnNames())
        values_.push_back(new TValue(column, this, {column}));
    SetNumberValue(values_.front());
}

TValue* TConAddition::Value(const QString& column) const {
    // The match is on the exact name, so "MARKS_" gives values_[1] and "MARKS" values_[10]; an
    // unknown column gives nullptr.
    const qsizetype at = ColumnNames().indexOf(column);
    return at < 0 ? nullptr : values_[size_t(at)];
}

void TConAddition::SaveItem(const TWorkAreaSet& areas) {
    TArcAddition::SaveItem(areas);
    // Index 0 is the item number, handed to the base class in the constructor, so it is skipped
    // here and in LoadItem.
    for (size_t i = 1; i < values_.size(); ++i)
        values_[i]->SaveToArchive(areas[1]);
}

void TConAddition::LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    for (size_t i = 1; i < values_.size(); ++i)
        values_[i]->LoadFromArchive(areas[1], descArea, mode);
    TArcAddition::LoadItem(areas, descArea, mode);
}

// --- TConInternal --------------------------------------------------------------------------------------

TConInternal::TConInternal() : TArcDocument(203, u"TConInternal"_s) {
    // The document stays in dsCreating until the last box exists, so its state tells construction
    // from editing.
    state_ = dsCreating;
    PassNum = text(u"PASS_NUM"_s);
    Sender = box(new TFirmLabel(u"Sender"_s, this, partyFields(u"SEN"_s), 1));
    SenPort = text(u"SEN_PORT_"_s);
    SenPortCountry = box(new TCountry(u"SenPortCountry"_s, this, {QString(), u"SEN_PCNTR_"_s}, false));
    Receiver = box(new TFirmLabel(u"Receiver"_s, this, partyFields(u"REC"_s), 2));
    RecPort = text(u"REC_PORT_"_s);
    RecPortCountry = box(new TCountry(u"RecPortCountry"_s, this, {QString(), u"REC_PCNTR_"_s}, false));
    DateDoc = text(u"FDATEDOC"_s);
    ShipName = text(u"SHIP_NAME_"_s);
    ShipOwnerName = text(u"SHIPOWN_N_"_s);
    ShipOwnerAddress = text(u"SHIPOWN_A_"_s);
    // The grids stand in the order of the boxes where the pages show them.
    RussianGoods = text(u"TOVARS_"_s);
    Note = box(new TMemValue(u"NOTE_"_s, this, {u"NOTE_"_s}));
    TotalPieces = text(u"T_PIECES"_s);
    WordsPieces = text(u"S_PIECES"_s);
    TotalNetto = text(u"T_NETTO"_s);
    WordsNetto = text(u"S_NETTO"_s);
    TotalGross = text(u"T_GROSS"_s);
    WordsGross = text(u"S_GROSS"_s);
    EdIzm = box(new TEdIzm(u"EdIzm"_s, this, {u"T_AMOUNT"_s, u"EDIZM_C"_s, u"EDIZM_N"_s}, false));
    WordsAmount = text(u"S_AMOUNT"_s);
    SenderCaptain = text(u"SEN_FIO"_s);
    ReceiverCaptain = text(u"REC_FIO"_s);
    Inspector = text(u"INSP_FIO"_s);
    // The foreign texts without a member of their own: the returned pointers are dropped, but
    // boxes_ keeps the values, so they are still loaded and found by key.
    for (const QString& field : {u"SEN_NAME"_s, u"SEN_ADR"_s, u"REC_NAME"_s, u"REC_ADR"_s, u"SHIPOWN_N"_s,
                                 u"SHIP_NAME"_s, u"REC_PORT"_s, u"SEN_NCNTR"_s, u"REC_NCNTR"_s, u"REC_PCNTR"_s,
                                 u"SEN_PCNTR"_s, u"SEN_PORT"_s})
        text(field);
    NotifyAddress = text(u"NOT_ADR"_s);
    Flag = text(u"FLAG"_s);
    Reference = text(u"REFERENCE"_s);
    Invoice = text(u"INVOICE"_s);
    ForeignGoods = text(u"TOVARS"_s);
    DateOut = text(u"DATE_OUT"_s);
    Place = text(u"PLACE"_s);
    state_ = dsIdle;
}

TValue* TConInternal::text(const QString& field) {
    return box(new TValue(field, this, {field}));
}

// The new item is not yet in items_; the callers append it themselves.
TArcAddition* TConInternal::CreateItem() {
    return new TConAddition(this);
}

TGraphMain* TConInternal::FindHeaderValue(const QString& key, int keyKind) {
    if (TGraphMain* found = TArcDocument::FindHeaderValue(key, keyKind))
        return found;
    // The base class's match wins; after it the box created first does.
    for (TGraphParent* node : boxes_)
        if (TGraphMain* found = node->FindValue(key, keyKind))
            return found;
    return nullptr;
}

TValue* TConInternal::DocNumberValue() {
    return dynamic_cast<TValue*>(TArcDocument::FindHeaderValue(u"FND"_s, 5));
}

void TConInternal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const TDocStateScope loading(*this, dsLoading, state_);
    if (TValue* number = DocNumberValue())
        number->LoadFromArchive(areas[0], descArea, mode);
    for (TGraphParent* node : boxes_)
        node->LoadFromArchive(areas[0], descArea, mode);
    TArcDocument::LoadHeader(areas, descArea, mode);
}

int TConInternal::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    TWorkAreaSet areas{};
    const int code = LoadDocumentHeader(*this, module, descArea, prepareCopy, areas);
    // Without a work area for the goods the items in memory stay as they are.
    if (areas[1] == 0)
        return code;
    const TDocStateScope loading(*this, dsLoading, state_);
    while (!items_.empty()) {
        delete items_.back();
        items_.pop_back();
    }
    // The items are numbered from 1 without a gap: the first number without a record ends them.
    for (int number = 1;; ++number) {
        // With records 1, 2 and 4, the try for number 3 fails, its item is removed again and
        // record 4 is not read.
        TArcAddition* item = CreateItem();
        items_.push_back(item);
        if (!item->LoadFromRecord(areas, descArea, KeyValue()->GetAsInteger(), number, code)) {
            delete item;
            items_.pop_back();
            break;
        }
    }
    TArcDocument::SetCurrentItem(ItemCount() > 0 ? 1 : 0);
    return code;
}

void TConInternal::SetCurrentItem(int index) {
    // With three items, index 7 appends one item, numbers it 4 and selects 4.
    if (index > ItemCount()) {
        TArcAddition* item = CreateItem();
        items_.push_back(item);
        item->SetNumber(ItemCount());
        index = ItemCount();
    }
    TArcDocument::SetCurrentItem(index);
}

void TConInternal::DeleteItem(int position, bool) {
    TArcAddition* item = Item(position);
    if (!item)
        return;
    if (ItemCount() == 1) {
        item->ClearItem();
        SetModified(true);
        return;
    }
    const int current = CurrentItemIndex();
    // The window must let go of the item before it is deleted, or it would keep a dangling
    // pointer.
    if (auto* window = dynamic_cast<TDocItemHolder*>(boundForm_); window && window->CurrentGoodsItem() == item)
        window->SetCurrentGoodsItem(nullptr);
    items_.erase(items_.begin() + (position - 1));
    delete item;
    renumber();
    // The sole-item case returned above, so at least one item is left and the clamp's bounds are
    // in order. With five items, current 4 and position 2 select 3; current 5 and position 5
    // select 4.
    TArcDocument::SetCurrentItem(std::clamp(current > position ? current - 1 : current, 1, ItemCount()));
    SetModified(true);
}

void TConInternal::MoveItem(int from, int to) {
    if (from == to || !Item(from) || !Item(to))
        return;
    QList<int> order;
    for (int n = 1; n <= ItemCount(); ++n)
        order << n;
    // For four items, from 1 to 3 turns 1, 2, 3, 4 into 2, 3, 1, 4.
    order.move(from - 1, to - 1);
    QList<int> map;
    if (ReorderItems(order, map))
        SetModified(true);
}

void TConInternal::renumber() {
    for (int n = 1; n <= ItemCount(); ++n)
        Item(n)->SetNumber(n);
}

int TConInternal::TypeCodeOf(int16_t area) {
    const int stored = ReadTypeCode(area);
    return stored == 0 ? 1 : stored;
}

bool TConInternal::IsImport() {
    // TypeCodeOf's default is not applied here: while the value is 0, the bill is neither import
    // nor export.
    return TypeValue()->GetAsInteger() == 2;
}

bool TConInternal::IsExport() {
    return TypeValue()->GetAsInteger() == 1;
}

void RegisterBillOfLadingModel() {
    // The kind must be the one the constructor passes to TArcDocument.
    SetDocumentKindMaker(203, [] { return new TConInternal(); });
}
