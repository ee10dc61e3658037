/*
 * Holds the document of kind 91 with its header parts and its numbered goods items, and fills it
 * from the archive or from a goods declaration. Field names come from small builder functions,
 * laid out by payment kind and then put into the positions each line type expects. The parts are
 * made once in the constructor, and parts() and headerFields() give the orders that loading,
 * saving and searching follow. The state_ field marks creating, loading and saving while those
 * run. Items are made on demand by SetCurrentItem, which the constructor calls last to give the
 * document its first item.
 */
#include "model/transit/DkMainInternal.h"

#include "core/base/CommonErrors.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/RefBoxes.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/documents/Valute.h"
#include "model/transit/DocBook.h"
#include "model/transit/PrilInternal.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// The field of entry i of a list; empty beyond it.
QString dkField(const QStringList& fields, int i) {
    // A name is cut to its first 11 characters, so names bound through here must differ within
    // that length.
    return fields.value(i).left(11);
}

// "K" + stem + the digits 1 to count: the fields of one list of the document.
QStringList dkNumbered(const QString& stem, int count) {
    // The stem is used as passed, with its leading K: dkNumbered("K101", 7) gives K1011 to K1017.
    // A count of 0 gives an empty list.
    QStringList fields;
    for (int i = 1; i <= count; ++i)
        fields << stem + QString::number(i);
    return fields;
}

// Lists are indexed by payment kind; kinds 5, 6 and 9 to 12 stay empty. The digits follow the
// order dkBoxBLine reads, not the counting order: for kind 0 the code is K8R1, the amount K8R4,
// the currency code K8R2 and the rate K8R3.
std::array<QStringList, 13> dkToPayFields() {
    std::array<QStringList, 13> fields;
    const std::pair<int, const char16_t*> stems[] = {{0, u"K8R"}, {1, u"K8V"}, {2, u"K8PD"}, {3, u"K8PS"},
                                                     {4, u"K8P"}, {7, u"K8A"}, {8, u"K8N"}};
    for (const auto& [kind, stem] : stems) {
        const QString s = QString::fromUtf16(stem);
        fields[size_t(kind)] = {s + u'1', s + u'4', s + u'2', s + u'3'};
    }
    return fields;
}

// Three names a kind, with no rate: for kind 0 the code is K911, the amount K913 and the currency
// code K912, and dkBoxBLine finds nothing for entry 3 and leaves the rate without a field.
std::array<QStringList, 13> dkLatesFields() {
    std::array<QStringList, 13> fields;
    const std::pair<int, const char16_t*> stems[] = {{0, u"K91"}, {1, u"K92"}, {2, u"K93"}, {3, u"K97"},
                                                     {4, u"K98"}, {7, u"K94"}, {8, u"K95"}};
    for (const auto& [kind, stem] : stems) {
        const QString s = QString::fromUtf16(stem);
        fields[size_t(kind)] = {s + u'1', s + u'3', s + u'2'};
    }
    return fields;
}

// Only five kinds have fields here. For the others the empty list turns into empty names in
// TDelayItem, so their lines exist without a field.
QStringList dkDelayFields(int kind) {
    switch (kind) {
        case 2:
            return dkNumbered(u"K101"_s, 7);
        case 3:
            return dkNumbered(u"K107"_s, 7);
        case 4:
            return dkNumbered(u"K108"_s, 7);
        case 7:
            return dkNumbered(u"K102"_s, 7);
        case 8:
            return dkNumbered(u"K103"_s, 7);
        default:
            return {};
    }
}

// TDkInfo takes these names by index, 0 to 19, so their order is part of the binding.
const QStringList kDkInfoFields{u"K110"_s,  u"K111"_s,   u"K112"_s, u"K112A"_s,  u"K113"_s, u"K114"_s, u"K114A"_s,
                                u"K114B"_s, u"K115"_s,   u"KPECH1"_s, u"K115A"_s, u"K121"_s, u"K122"_s, u"K122A"_s,
                                u"K123"_s,  u"KPECH2"_s, u"K123A"_s, u"K124"_s,   u"K125"_s, u"K130"_s};

QStringList dkBoxBLine(const QStringList& fields) {
    // Code, amount, (currency name), currency code, rate.
    return {dkField(fields, 0), dkField(fields, 1), QString(), dkField(fields, 2), dkField(fields, 3)};
}

}  // namespace

// --- the parts ---------------------------------------------------------------------------------------

TPays::TPays(const QString& name, TGraphParent* parent, const std::array<QStringList, 13>& fields)
    : TDKDPart(name, parent) {
    // Every kind gets a line, with or without fields, so that lines_ can be indexed by any kind
    // from 0 to 12.
    for (int kind = 0; kind < 13; ++kind) {
        const QString lineName = u"FData[%1]"_s.arg(PaymentKindName(kind));
        lines_[size_t(kind)] =
            add(new TGraphBItem(lineName, this, fields[size_t(kind)].isEmpty() ? QStringList()
                                                                                : dkBoxBLine(fields[size_t(kind)])));
    }
}

// The stored order differs from the line's own. For kind 2, K1011 goes to the security and K1012
// to the kind, K1013 to the deferred amount and K1014 to the document; K1015 to K1017 go to the
// three values added below.
TDelayItem::TDelayItem(const QString& name, TGraphParent* parent, const QStringList& fields)
    // The line's positions: kind, amount, currency name, code, rate, factor, security, deferred amount,
    // further currency, document, item sign.
    : TGraphBItem(name, parent,
                  {dkField(fields, 1), QString(), QString(), QString(), QString(), QString(), dkField(fields, 0),
                   dkField(fields, 2), QString(), dkField(fields, 3), QString()}) {
    Stavka = addValue(u"Stavka"_s, dkField(fields, 4));
    PercentSum = addValue(u"PercentSum"_s, dkField(fields, 5));
    PayDate = addValue(u"PayDate"_s, dkField(fields, 6));
}

TDelays::TDelays(const QString& name, TGraphParent* parent) : TDKDPart(name, parent) {
    for (int kind = 0; kind < 13; ++kind)
        lines_[size_t(kind)] =
            add(new TDelayItem(u"FData[%1]"_s.arg(PaymentKindName(kind)), this, dkDelayFields(kind)));
}

// A list shorter than three is allowed: the missing entries give empty names, which is how TDkInfo
// makes entries that have only a sign.
TCheckDoc::TCheckDoc(const QString& name, TGraphParent* parent, const QStringList& fields) : TDKDPart(name, parent) {
    Exist = add(new TValue(u"Exist"_s, this, {dkField(fields, 0)}));
    Number = add(new TValue(u"Number"_s, this, {dkField(fields, 1)}));
    Date = add(new TValue(u"Date"_s, this, {dkField(fields, 2)}));
}

TStuff::TStuff(const QString& name, TGraphParent* parent, const QStringList& fields) : TDKDPart(name, parent) {
    FIO = add(new TValue(u"FIO"_s, this, {dkField(fields, 0)}));
    NLnp = add(new TValue(u"NLnp"_s, this, {dkField(fields, 1)}));
    Date = add(new TValue(u"Date"_s, this, {dkField(fields, 2)}));
}

TAkcizMarks::TAkcizMarks(const QString& name, TGraphParent* parent, const QStringList& fields)
    : TDKDPart(name, parent) {
    Amount = add(new TValue(u"Amount"_s, this, {dkField(fields, 0)}));
    Price = add(new TValue(u"Price"_s, this, {dkField(fields, 1)}));
    Summa = add(new TValue(u"Summa"_s, this, {dkField(fields, 2)}));
}

TDkInfo::TDkInfo(const QString& name, TGraphParent* parent, const QStringList& f) : TDKDPart(name, parent) {
    const auto at = [&f](int i) { return dkField(f, i); };
    DataOk = add(new TCheckDoc(u"DataOk"_s, this, {at(0)}));
    ContrOk = add(new TCheckDoc(u"ContrOk"_s, this, {at(1)}));
    // The empty second name keeps the date in third place: K112 is the sign and K112A the date,
    // while the number has no field.
    AddPays = add(new TCheckDoc(u"AddPays"_s, this, {at(2), QString(), at(3)}));
    NoOut = add(new TCheckDoc(u"NoOut"_s, this, {at(4)}));
    Protocol = add(new TCheckDoc(u"Protocol"_s, this, {at(5), at(6), at(7)}));
    TOStuff = add(new TStuff(u"TOStuff"_s, this, {at(8), at(9), at(10)}));
    OTPErr = add(new TCheckDoc(u"OTPErr"_s, this, {at(11), at(12), at(13)}));
    OTPStuff = add(new TStuff(u"OTPStuff"_s, this, {at(14), at(15), at(16)}));
    DKErrP = add(new TCheckDoc(u"DKErrP"_s, this, {at(17)}));
    OTPErrP = add(new TCheckDoc(u"OTPErrP"_s, this, {at(18)}));
    Stamp = add(new TValue(u"Stamp"_s, this, {at(19)}));
}

// --- TDkAddition -------------------------------------------------------------------------------------

TDkAddition::TDkAddition(TArcDocument* document, const QString& className) : TArcAddition(document, className) {
    GoodNumber = new TValue(u"GoodNumber"_s, this, {u"K8"_s});
    SetNumberValue(GoodNumber);
    Marks = new TAkcizMarks(u"Marks"_s, this, {u"K7M2"_s, u"K7M3"_s, u"K7M4"_s});
    // Without a document the payment lines are made for 91, the kind TDkMainInternal gives its
    // base class.
    const int kind = document ? document->Kind() : 91;
    for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k)
        payments_[size_t(k)] = new TPenalty(u"tzGR47[%1]"_s.arg(PaymentKindName(k)), this, kind, false,
                                            GoodsPaymentFieldNames(k));
    Custom = new TStrLines(u"Custom"_s, this, dkNumbered(u"PRIM"_s, 6));
}

// Sets the order in which an item is searched, loaded, saved and cleared. A node made in the
// constructor but left out here would be missed by all four.
std::vector<TGraphParent*> TDkAddition::values() const {
    std::vector<TGraphParent*> all{GoodNumber, Marks};
    for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k)
        all.push_back(payments_[size_t(k)]);
    all.push_back(Custom);
    return all;
}

TGraphMain* TDkAddition::FindValue(const QString& key, int kind) {
    return FindValueAmong(values(), key, kind);
}

// The base class saves first, the reverse of LoadItem. GoodNumber is passed over in this loop
// although LoadItem reads it; the other values go to the second work area.
void TDkAddition::SaveItem(const TWorkAreaSet& areas) {
    TArcAddition::SaveItem(areas);
    for (TGraphParent* value : values())
        if (value != GoodNumber)
            value->SaveToArchive(areas[1]);
}

// The item's own values are read before the base class runs, so they are already in place when its
// LoadItem starts.
void TDkAddition::LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    for (TGraphParent* value : values())
        value->LoadFromArchive(areas[1], descArea, mode);
    TArcAddition::LoadItem(areas, descArea, mode);
}

void TDkAddition::ClearItem() {
    for (TGraphParent* value : values())
        value->Clear();
    TArcAddition::ClearItem();
}

void TDkAddition::SetItemNumber(const TConvertRequest& request, int position) {
    // The source is moved to the matching goods item only when it has one; a position beyond its
    // count leaves its current item alone.
    if (request.Source && position <= request.Source->ItemCount())
        request.Source->SetCurrentItem(position);
    // Marks, payments and customs marks start empty: the declaration's goods give none of them.
    ClearItem();
    // Has to follow ClearItem, which also empties GoodNumber.
    GoodNumber->SetAsInteger(position);
    TArcAddition::SetItemNumber(request, position);
}

// --- TDkMainInternal ---------------------------------------------------------------------------------

TDkMainInternal::TDkMainInternal(const QString& className) : TArcDocument(91, className) {
    // Marks the document as being created until every part and the first item exist; the last line
    // of the constructor sets it idle.
    state_ = dsCreating;
    tzGR03 = new TPages(u"tzGR03"_s, this, {u"K21"_s, u"K22"_s});
    tzXEU = new TValute(u"tzXEU"_s, this, {QString(), QString(), QString(), u"K3"_s, QString()}, 4);
    tzXEU->Code()->SetTextDirect(u"978"_s);
    tzKONTR = new TValute(u"tzKONTR"_s, this, {QString(), u"K4"_s, QString(), u"K5"_s, QString()}, 4);
    QStringList taxpayer(TFirmLabel::FieldNameCount);
    // Only entry 11 gets a field; the other names of the firm block stay empty.
    taxpayer[11] = u"K6"_s;
    tzOKPO = new TFirmLabel(u"tzOKPO"_s, this, taxpayer, 0);
    paymentLines_[0] = new TPenalty(
        u"tzGR47[%1]"_s.arg(PaymentKindName(0)), this, 91, true,
        {u"FV47A1"_s, u"FV47B1"_s, u"FV47C1"_s, u"FV47C01"_s, QString(), QString(), u"FV47D1"_s, u"FV47E1"_s,
         u"FV47D01"_s, QString(), QString(), u"FV47B1A"_s, u"FV47C1A"_s, u"FV47G1"_s, u"FV47H1"_s, u"FV47I1"_s,
         u"FV47KB1"_s});
    paymentLines_[1] = new TPenalty(
        u"tzGR47[%1]"_s.arg(PaymentKindName(1)), this, 91, false,
        {u"FV47A2"_s, u"FV47B2"_s, u"FV47C2"_s, u"FV47C02"_s, QString(), QString(), u"FV47D2"_s, u"FV47E2"_s,
         u"FV47D02"_s, u"FVV47D02"_s, QString(), u"FV47B2a"_s, u"FV47C2a"_s, u"FV47G2"_s, u"FV47H2"_s,
         u"FV47I2"_s, u"FV47KB2"_s});
    tzFToPAY = new TPays(u"tzFToPAY"_s, this, dkToPayFields());
    tzFLates = new TPays(u"tzFLates"_s, this, dkLatesFields());
    tzFDelays = new TDelays(u"tzFDelays"_s, this);
    MarkPrice = new TValue(u"MarkPrice"_s, this, {u"K8M4"_s});
    tzLate = new TCheckDate(u"tzLate"_s, this, {u"K9A"_s, u"K9"_s});
    tzDelay = new TCheckDate(u"tzDelay"_s, this, {u"K10B"_s, u"K10"_s, u"K10A"_s});
    tzInfo = new TDkInfo(u"tzInfo"_s, this, kDkInfoFields);
    tzFDATE = new TValue(u"tzFDATE"_s, this, {u"FV54A"_s});
    // The list is still empty, so this makes item 1. During construction the virtual calls stop at
    // this class, so a subclass's own CreateItem would not be used for it.
    SetCurrentItem(1);
    state_ = dsIdle;
}

// The order for loading, saving and searching the header, where the first part to answer a key
// wins. tzFDATE is left out, since it goes with the header fields.
std::vector<TGraphParent*> TDkMainInternal::parts() const {
    return {tzGR03,    tzXEU,      tzKONTR, tzOKPO,  tzFToPAY,         tzFLates,        tzFDelays,
            tzInfo,    MarkPrice,  tzLate,  tzDelay, paymentLines_[0], paymentLines_[1]};
}

std::vector<TGraphParent*> TDkMainInternal::headerFields() const {
    std::vector<TGraphParent*> fields;
    // FV54A is answered by this document's own tzFDATE. The other names are looked up in the base
    // class by a qualified call, because this class's FindHeaderValue calls headerFields itself
    // and would recurse without end. Names the base does not know are skipped, so the result may
    // be shorter than the list.
    for (const QString& field : {u"FNOM_P"_s, u"FV54A"_s, u"FKOD_ARC"_s, u"FMESTO"_s, u"FKOD_OKP"_s, u"FND"_s,
                                 u"FSLKT"_s}) {
        if (field == u"FV54A"_s)
            fields.push_back(tzFDATE);
        else if (TGraphMain* value = const_cast<TDkMainInternal*>(this)->TArcDocument::FindHeaderValue(field, 3))
            fields.push_back(value);
    }
    return fields;
}

TArcAddition* TDkMainInternal::CreateItem() {
    return new TDkAddition(this);
}

TGraphParent* TDkMainInternal::OwnFirm() {
    return tzOKPO;
}

TValue* TDkMainInternal::DocNumberValue() {
    // Gives nullptr both when the base class has no such field and when the node found is not a
    // TValue, so a caller has to test the result.
    return dynamic_cast<TValue*>(TArcDocument::FindHeaderValue(u"FND"_s, 3));
}

void TDkMainInternal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    // The scope lasts to the end of the method, so the base class's LoadHeader below also runs in
    // the loading state.
    const TDocStateScope loading(*this, dsLoading, state_);
    for (TGraphParent* part : parts())
        part->LoadFromArchive(AreaOf(part, areas), descArea, mode);
    tzFDATE->LoadFromArchive(areas[0], descArea, mode);
    // Shorter than the list SaveHeader writes: FNOM_P and FKOD_ARC are not read in this loop, and
    // tzFDATE has just been read on its own.
    for (const QString& field : {u"FMESTO"_s, u"FKOD_OKP"_s, u"FND"_s, u"FSLKT"_s})
        if (TGraphMain* value = TArcDocument::FindHeaderValue(field, 3))
            value->LoadFromArchive(areas[0], descArea, mode);
    TArcDocument::LoadHeader(areas, descArea, mode);
}

// Searches from the widest to the narrowest: the parts, then the header fields, then the current
// item only. A goods key therefore gives the value of the selected item, and nullptr when none is
// selected.
TGraphMain* TDkMainInternal::FindHeaderValue(const QString& key, int keyKind) {
    for (TGraphParent* node : parts())
        if (TGraphMain* found = node->FindValue(key, keyKind))
            return found;
    for (TGraphParent* node : headerFields())
        if (TGraphMain* found = node->FindValue(key, keyKind))
            return found;
    return CurrentItem() ? CurrentItem()->FindValue(key, keyKind) : nullptr;
}

void TDkMainInternal::SaveHeader(const TWorkAreaSet& areas) {
    // The stamp text is worked out anew at each save, before the parts are written, because Stamp
    // belongs to tzInfo and is saved with it. A firm without an Inn value counts as an empty text.
    tzInfo->Stamp->SetText(PayerStampText(tzOKPO->Inn ? tzOKPO->Inn->GetText() : QString()));
    const uint8_t before = state_;
    state_ = dsSaving;
    for (TGraphParent* part : parts())
        part->SaveToArchive(AreaOf(part, areas));
    for (TGraphParent* node : headerFields())
        node->SaveToArchive(areas[0]);
    // Given back before the base class is called, so its SaveHeader runs in the state the caller
    // had, not in the saving state.
    state_ = before;
    TArcDocument::SaveHeader(areas);
}

int TDkMainInternal::TypeCodeOf(int16_t area) {
    const int stored = ReadTypeCode(area);
    // A stored code of 0 is taken as 1; others pass unchanged, so 3 stays 3.
    return stored == 0 ? 1 : stored;
}

int TDkMainInternal::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    TWorkAreaSet areas{};
    // Comes first because it fills in the work areas and gives the code that the item loop needs.
    // The same code is returned to the caller.
    const int code = LoadDocumentHeader(*this, module, descArea, prepareCopy, areas);
    const TDocStateScope loading(*this, dsLoading, state_);
    // The callback drops the last item of the list. It deletes the object before removing the
    // entry, since the list does not free its items itself, and it needs at least one item to be
    // there.
    LoadItemsUntilMissing(*this, areas, descArea, code, [this] {
        delete items_.back();
        items_.pop_back();
    });
    return code;
}

bool TDkMainInternal::LoadNewItem(TArcAddition* item, const TWorkAreaSet& areas, int16_t descArea, int mode) {
    // 0 means the item is not in this document's list; nothing is then read and the current item
    // stays as it was.
    const int number = IndexOfItem(item);
    if (number == 0)
        return false;
    // The state the item found is given back, so that the next item of a document load is made while it
    // still loads.
    const TDocStateScope loading(*this, dsLoading, state_);
    // The item is made current before its record is read, so lookups through CurrentItem during
    // the load reach this item.
    SetCurrentItem(number);
    return item->LoadFromRecord(areas, descArea, KeyValue()->GetAsInteger(), number, mode);
}

void TDkMainInternal::SetCurrentItem(int index) {
    // An index beyond the end adds one item, whatever the distance: with 2 items, a call with 7
    // makes item 3 and selects it. The item joins the list before it gets its number, because the
    // number is the new count.
    if (index > ItemCount()) {
        TArcAddition* item = CreateItem();
        items_.push_back(item);
        item->SetNumber(ItemCount());
        index = ItemCount();
    }
    TArcDocument::SetCurrentItem(index);
}

// Fills the header from a goods declaration in three steps: copy what it states directly, clear
// the parts it does not fill, then bring in the payment rows and the archive data. The items are
// not touched here.
void TDkMainInternal::ConvertFromKind0(const TConvertRequest& request) {
    TDclMainInternal& declaration = RegisterSourceDeclaration(request);
    tzGR03->No->SetText(declaration.tzGR03->Total->GetText());
    tzGR03->Total->SetText(declaration.tzGR05->GetText());
    // Set again because ClearDocument blanks the code that the constructor gave.
    tzXEU->Code()->SetText(u"978"_s);
    tzKONTR->Assign(declaration.tzGR22a);
    // An import takes the firm from box 8 of the declaration, any other direction from box 2.
    tzOKPO->Assign(declaration.IsImport() ? declaration.tzGR08 : declaration.tzGR02);
    for (int group = 0; group < 2; ++group)
        if (TPenalty* line = declaration.PaymentLines(group))
            paymentLines_[size_t(group)]->Assign(line);
    // Must come before the payment rows are copied, as tzFToPAY is among the parts cleared.
    // Anything left from an earlier conversion goes too.
    for (TGraphParent* part : std::initializer_list<TGraphParent*>{tzFToPAY, tzFLates, tzFDelays, MarkPrice, tzLate,
                                                                   tzDelay, tzInfo})
        part->Clear();
    tzFDATE->SetText(declaration.tzGR54->Date->GetText());
    if (declaration.tzGRB)
        if (TGrBTable* rows = declaration.tzGRB->FTable())
            for (int kind = 0; kind < 13; ++kind)
                if (const int row = rows->FindPaymentRow(kind); row > 0)
                    tzFToPAY->Line(kind)->Assign(rows->RowItem(row));
    ArchNumber()->SetText(declaration.ArchNumber()->GetText());
    DateValue()->SetText(declaration.DateValue()->GetText());
    TimeValue()->SetText(declaration.TimeValue()->GetText());
    PlaceValue()->SetText(declaration.PlaceValue()->GetText());
    // Goes through TypeCodeOf, so the text is never "0".
    TypeValue()->SetText(QString::number(TypeCodeOf(0)));
}

// Clears the header parts only: tzFDATE and the items keep their values, and ClearCurrentItem
// empties the selected item separately.
void TDkMainInternal::ClearDocument() {
    for (TGraphParent* part : std::initializer_list<TGraphParent*>{tzGR03, tzXEU, tzKONTR, paymentLines_[0],
                                                                   paymentLines_[1], tzOKPO, tzFToPAY, tzFLates,
                                                                   tzFDelays, MarkPrice, tzLate, tzDelay, tzInfo})
        part->Clear();
    // Leaves the currency code blank after clearing, not at the 978 set in the constructor;
    // ConvertFromKind0 puts that back.
    tzXEU->Code()->SetTextDirect(QString());
}

void TDkMainInternal::ClearCurrentItem() {
    if (TArcAddition* item = CurrentItem())
        item->ClearItem();
}
