/*
 * Carries what the goods registers of kinds 49, 56, 63 and 70 share: a header made of consignee,
 * common part and page numbers, and a list of goods items that is never left empty. A stored
 * register is read header first, then item by item until a number is missing; a declaration is
 * turned into one by ConvertFromKind0 for the header and SetItemNumber for each item. Field
 * changes arrive in ChildChanged, whose recalculations run only in the state dsIdle, so loading
 * and creating switch the state first. The goods count in tzGR05 follows the length of the item
 * list.
 */
#include "model/transit/PrilInternal.h"

#include "core/base/CommonErrors.h"
#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/text/DateText.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Box44Text.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Units.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/transit/DKDParts.h"
#include "model/transit/DocBook.h"
#include "model/tree/MemoValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Cursors.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr uint8_t kConsigneeRole = 2;

// Called in the constructor's initialiser list, so an unknown kind throws before the document base
// is built.
uint8_t checkedKind(uint8_t kind) {
    if (kind != 49 && kind != 56 && kind != 63 && kind != 70)
        throw rtl::Exception(u"Неизвестный вид реестра: %1"_s.arg(kind));
    return kind;
}

// The consignee's fields by the position of the organisation block's field list.
QStringList receiverFields() {
    // The index is what ties a field name to its value in the organisation block, so an entry
    // moved to another position would be stored under the wrong value. Positions not set here stay
    // empty.
    QStringList fields(TFirmLabel::FieldNameCount);
    fields[0] = u"OKPO_RCVR"_s;
    fields[2] = u"G082"_s;
    fields[4] = u"G083"_s;
    fields[5] = u"G17CN"_s;
    fields[9] = u"KTG_RCVR"_s;
    fields[10] = u"SOAT_RCVR"_s;
    fields[11] = u"INN_RECVER"_s;
    fields[14] = u"G17C"_s;
    fields[17] = u"HDR_RCVR"_s;
    fields[19] = u"UK_RCVER"_s;
    fields[20] = u"KPP_RECVER"_s;
    fields[21] = u"RCV_"_s;
    return fields;
}

// The driver keeps only the person's name and the identity-document line of the declarant block.
QStringList driverFields() {
    QStringList fields(11);
    fields[3] = u"DRV_FIO"_s;
    fields[7] = u"DRV_PASS"_s;
    return fields;
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// The first three characters of ED of the commodity code in NEW.DBF; empty when it is not found.
QString commodityUnit(const QString& code) {
    TSouz table;
    table.SetNormalName(DbfDir + u"NEW.DBF"_s);
    table.NeedTranslate = true;
    table.setExclusive(false);
    table.setReadOnly(true);
    // A table that does not open gives the same empty result as a code that is not found, and
    // goodsCodeChanged then empties the unit box.
    if (table.OpenWithRetry() != orDone)
        return {};
    // Declared after the successful open, so the table is closed on each return below.
    const struct Close {
        TSouz& table;
        ~Close() { table.close(); }
    } close{table};
    table.setActiveOrder(table.tagOrder(u"KOD"_s));
    if (!table.seek(code))
        return {};
    return table.FieldAsTrimString(u"ED"_s).left(3);
}

}  // namespace

TDclMainInternal& RegisterSourceDeclaration(const TConvertRequest& request) {
    auto* source = dynamic_cast<TDclMainInternal*>(request.Source);
    // Kind 189 is refused although it has the right class. Callers get a reference and need no
    // null check, but the declaration still belongs to the request.
    if (!source || source->Kind() == 189)
        throw EInvalidConversion();
    return *source;
}

// Tries three sources in turn: the matching row of the box 44 table, the second line of the box,
// the second line of its memo. A row with G442 "123" and G443 "06.01.2004" gives "123 ОТ
// 06.01.2004"; a row that yields only blanks does not stop the search.
QString RegisterTransportDocument(TAdditionList& item) {
    TBack44Table& table = *item.Back44();
    if (const int row = FindGr44Row(table, 2, 0, 1); row > 0) {
        const TBackDataItem* data = table.DataItem(row);
        QString text = data->GetField(u"G442"_s);
        const QString date = data->GetField(u"G443"_s);
        if (IsDateText(date))
            text += u" ОТ "_s + date.trimmed();
        if (!isBlank(text))
            return text;
    }
    if (const QString line = item.Docs44()->Line2->FullStr->GetText(); !isBlank(line))
        return line;
    QString memoLine;
    TInfoDoc::LineByNumber(item.Docs44(), false, memoLine, 2);
    return memoLine;
}

namespace {

// The goods name of box 31: the three lines, or the memo on one line with single blanks.
QString registerGoodsName(const TGoodsDescription& box) {
    QString name;
    for (int i = 1; i <= 3; ++i)
        name += box.OldLine(i)->GetText().trimmed() + u' ';
    // Three empty lines still leave three blanks in the name, so the test has to be for a blank
    // text and not for an empty one.
    if (!isBlank(name))
        return name;
    return box.GoodDesc()->GetText().simplified();
}

}  // namespace

// --- TPrilData ---------------------------------------------------------------------------------------

TPrilData::TPrilData(const QString& name, int kind, TGraphParent* parent)
    : TDKDCommon(name, kind, parent), DriverMan(new TGtdRegistr(u"DriverMan"_s, this, driverFields())) {}

void TPrilData::Assign(TGraphParent* source) {
    // A source that is only a TDKDCommon gives the common part and leaves the driver as it is.
    auto* other = dynamic_cast<TPrilData*>(source);
    if (other && other != this)
        DriverMan->Assign(other->DriverMan);
    TDKDCommon::Assign(source);
}

TGraphMain* TPrilData::FindValue(const QString& key, int kind) {
    // The driver is asked first and wins a key that the common part also knows.
    if (TGraphMain* found = DriverMan->FindValue(key, kind))
        return found;
    return TDKDCommon::FindValue(key, kind);
}

void TPrilData::ClearValues() {
    DriverMan->Clear();
    TDKDCommon::ClearValues();
}

void TPrilData::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    TDKDCommon::LoadValues(workArea, descWorkArea, mode);
    DriverMan->LoadFromArchive(workArea, descWorkArea, mode);
}

void TPrilData::SaveValues(int16_t workArea) {
    DriverMan->SaveToArchive(workArea);
    TDKDCommon::SaveValues(workArea);
}

// --- TPrilAddition -----------------------------------------------------------------------------------

TPrilAddition::TPrilAddition(TArcDocument* document, const QString& className)
    : TArcAddition(document, className) {
    // Kind 70 keeps code, name and gross weight in KOD_TOV, TOVAR and BRUTTO, the other kinds in
    // G33, G312 and VES_T. The choice is made once, here, so the item needs its document at
    // construction; without one it counts as kind 63.
    const bool ownFields = ItemKind() == 70;
    const auto field = [ownFields](const QString& common, const QString& own) {
        return QStringList{ownFields ? own : common};
    };
    GoodNumber = new TValue(u"GoodNumber"_s, this, {u"G32"_s});
    SetNumberValue(GoodNumber);
    GoodCode = new TValue(u"GoodCode"_s, this, field(u"G33"_s, u"KOD_TOV"_s));
    GoodName = new TValue(u"GoodName"_s, this, field(u"G312"_s, u"TOVAR"_s));
    Weight = new TValue(u"Weight"_s, this, field(u"VES_T"_s, u"BRUTTO"_s));
    AddEdIzm = new TEdIzm(u"AddEdIzm"_s, this, {u"G315"_s, u"G317C"_s}, ownFields);
    Prim = new TValue(u"Prim"_s, this, {u"PRIM_T"_s});
    nSchet = new TValue(u"nSchet"_s, this, {u"N_SCHET"_s});
    Mest = new TValue(u"Mest"_s, this, {u"G31G"_s});
    Netto = new TValue(u"Netto"_s, this, {u"NETTO"_s});
    DELIV_PPP = new TValue(u"DELIV_PPP"_s, this, {u"DELIV_PPP"_s});
}

int TPrilAddition::ItemKind() const {
    return Document() ? GetDocKind() : 63;
}

// Finding, saving, loading and clearing all walk this list, so a new common field has to be added
// here as well as in the constructor.
std::vector<TGraphParent*> TPrilAddition::values() const {
    return {GoodNumber, GoodCode, GoodName, Weight, AddEdIzm, Prim, nSchet, Mest, Netto, DELIV_PPP};
}

TGraphMain* TPrilAddition::FindValue(const QString& key, int kind) {
    return FindValueAmong(values(), key, kind);
}

void TPrilAddition::SaveItem(const TWorkAreaSet& areas) {
    TArcAddition::SaveItem(areas);
    // The item number went with the base.
    for (TGraphParent* value : values())
        if (value != GoodNumber)
            value->SaveToArchive(areas[1]);
}

void TPrilAddition::LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    TArcAddition::LoadItem(areas, descArea, mode);
    for (TGraphParent* value : values())
        if (value != GoodNumber)
            value->LoadFromArchive(areas[1], descArea, mode);
}

void TPrilAddition::ClearItem() {
    // Unlike saving and loading, clearing does not skip GoodNumber.
    for (TGraphParent* value : values())
        value->Clear();
    TArcAddition::ClearItem();
}

QString TPrilAddition::CommodityCode() const {
    return GoodCode->GetText();
}

QString TPrilAddition::GrossWeight() const {
    return Weight->GetText();
}

QString TPrilAddition::DescriptionText() const {
    return GoodName->GetText();
}

TEdIzm* TPrilAddition::AdditionalUnit() const {
    return AddEdIzm;
}

QString TPrilAddition::ContainerNumbers() const {
    // The common item has no containers of its own and answers with those of the header's cargo,
    // the same for each item.
    const auto* document = dynamic_cast<const TPrilInternal*>(Document());
    return document ? document->GetCargo()->ContNumbers->GetText() : QString();
}

void TPrilAddition::SetItemNumber(const TConvertRequest& request, int position) {
    TDclMainInternal& declaration = RegisterSourceDeclaration(request);
    // A number beyond the declaration's goods would append one to it.
    const bool present = position <= declaration.ItemCount();
    if (present)
        declaration.SetCurrentItem(position);
    // The number is set even when the declaration has no such goods: position 4 of 3 gives item
    // number 4 and leaves the other common values alone. When the goods exist, the declaration's
    // current item has been moved to them and stays there.
    GoodNumber->SetAsInteger(position);
    TArcAddition::SetItemNumber(request, position);
    auto* source = present ? dynamic_cast<TAdditionList*>(declaration.CurrentItem()) : nullptr;
    if (!source)
        return;
    GoodCode->SetText(source->Good()->Code()->GetText());
    const QString name = registerGoodsName(*source->Description());
    // Kind 56 keeps the whole name, the other kinds its first 250 characters.
    GoodName->SetText(ItemKind() == 56 ? name : name.left(250));
    Weight->SetText(source->Gross()->GetText());
    AddEdIzm->Assign(source->Description()->AddEdIzm());
    Mest->SetText(source->Description()->PlacesAmount()->GetText());
    Netto->SetText(source->Net()->GetText());
    for (TValue* value : {Prim, nSchet, DELIV_PPP})
        value->Clear();
}

// --- TPrilInternal -----------------------------------------------------------------------------------

TPrilInternal::TPrilInternal(uint8_t kind, const QString& className)
    : TArcDocument(checkedKind(kind), className) {
    state_ = dsCreating;
    Receiver = new TFirmLabel(u"Receiver"_s, this, receiverFields(), kConsigneeRole);
    DKDCommon = new TPrilData(u"DKDCommon"_s, kind, this);
    tzGR03 = new TPages(u"tzGR03"_s, this, {u"FV3A"_s, u"FV3B"_s});
    // Inside this constructor the virtual CreateItem is still this class's own, so item 1 is a
    // plain TPrilAddition whatever the kind. A derived class with its own item type has to replace
    // it in its constructor, as TPril8Internal does.
    SetCurrentItem(1);
    state_ = dsIdle;
}

TDocBook* TPrilInternal::GetDocBook() const {
    return DKDCommon->DocBook;
}
TFirmLabel* TPrilInternal::GetSender() const {
    return DKDCommon->Sender;
}
TCustSender* TPrilInternal::GetCustSender() const {
    return DKDCommon->CustSender;
}
TOkdt* TPrilInternal::GetOkdt() const {
    return DKDCommon->Okdt;
}
TCargo* TPrilInternal::GetCargo() const {
    return DKDCommon->Cargo;
}

QString TPrilInternal::RegisterRegimeType() const {
    return GetDocBook()->DocType->GetText();
}
QString TPrilInternal::RegisterDocNumber() const {
    return GetDocBook()->DocNumber->GetText();
}
QString TPrilInternal::RegisterDocDate() const {
    return GetDocBook()->DocDate->GetText();
}
TFirmLabel* TPrilInternal::RegisterSender() const {
    return GetSender();
}
TFirmLabel* TPrilInternal::RegisterReceiver() const {
    return Receiver;
}
QString TPrilInternal::RegisterOfficeDate() const {
    return GetCustSender()->DateDost->GetText();
}
QString TPrilInternal::RegisterGoodsCount() const {
    return GetCargo()->tzGR05->GetText();
}
QString TPrilInternal::RegisterPackages() const {
    return GetCargo()->tzGR06->GetText();
}
const TValute* TPrilInternal::RegisterCargoCurrency() const {
    return GetCargo()->Valute;
}
QString TPrilInternal::RegisterTotalCost() const {
    return GetCargo()->TotalCost->GetText();
}
QString TPrilInternal::RegisterTransportKind() const {
    return GetCargo()->VidTransp->GetText();
}
QString TPrilInternal::RegisterTransportNumbers() const {
    return GetCargo()->TransNumbers->GetText();
}
QString TPrilInternal::RegisterDocumentNumbers() const {
    return GetCargo()->DocNumbers->GetText();
}
QString TPrilInternal::RegisterRegistrationDate() const {
    return DKDCommon->CustomData->OformDate->GetText();
}
const TValute* TPrilInternal::RegisterItemCurrency() const {
    const auto* item = dynamic_cast<const TPrilAddition*>(CurrentItem());
    return item ? item->ItemCurrency() : nullptr;
}
QString TPrilInternal::RegisterFirstDateLine() const {
    const auto* item = dynamic_cast<const TPrilAddition*>(CurrentItem());
    return item ? item->FirstDateLine() : QString();
}
const TConvertSourceItem* TPrilInternal::RegisterCurrentGoods() const {
    return dynamic_cast<const TPrilAddition*>(CurrentItem());
}

bool TPrilInternal::IsImport() {
    return GetDocBook()->DocType->GetText() == u"ИМ"_s;
}
bool TPrilInternal::IsExport() {
    return GetDocBook()->DocType->GetText() == u"ЭК"_s;
}
bool TPrilInternal::IsTransit() {
    return GetDocBook()->DocType->GetText() == u"ТР"_s;
}

TGraphParent* TPrilInternal::OwnFirm() {
    // The tests are virtual: kind 70 answers them with fixed values and so gives the sender
    // whatever DocType holds. For a type that is neither import nor export the result is null,
    // which callers have to expect.
    if (IsImport())
        return Receiver;
    if (IsExport())
        return GetSender();
    return nullptr;
}

TValue* TPrilInternal::DocNumberValue() {
    return GetDocBook()->DocNumber;
}

void TPrilInternal::ConvertFromKind0(const TConvertRequest& request) {
    TDclMainInternal& declaration = RegisterSourceDeclaration(request);
    tzGR03->Assign(declaration.tzGR03);
    Receiver->Assign(declaration.tzGR08);
    Receiver->PrefixAddress();

    DateValue()->SetText(declaration.DateValue()->GetText());
    TimeValue()->SetText(declaration.TimeValue()->GetText());
    // The declaration's key is not taken over. LoadNewItem looks up goods records by this key, so
    // a foreign one would point at another document's goods.
    KeyValue()->Clear();
    ArchNumber()->SetText(declaration.ArchNumber()->GetText());

    // Two letters in front of the box 53 number are the customs data's; the register goes on with the
    // number without them, the declaration keeps its own.
    TDocBook* book = GetDocBook();
    const QString regime = declaration.tzGR01->RType()->GetText();
    // Any regime that does not begin with the letter in either case, a blank one included, becomes
    // import.
    book->DocType->SetText(regime.startsWith(u'Э') || regime.startsWith(u'э') ? u"ЭК"_s : u"ИМ"_s);
    box53Number_ = declaration.tzGR53->DocNumber->GetText();
    QString letters;
    // The test is for two leading characters that are not digits: "ТП0001234" splits into "ТП" and
    // "0001234", while "Т0001234" stays whole because its second character is a digit. The letters
    // go to MDPLet at the end.
    if (box53Number_.size() >= 2 && !box53Number_[0].isDigit() && !box53Number_[1].isDigit()) {
        letters = box53Number_.left(2);
        box53Number_.remove(0, 2);
    }
    const QString box53Date = declaration.tzGR53->DocDate->GetText();
    book->DocDate->SetText(box53Date);
    for (TGraphParent* value : std::initializer_list<TGraphParent*>{book->DocListGreen, book->DocValid,
                                                                    book->DocListWhite, book->DocPost})
        value->Clear();
    book->BlankNo->SetText(declaration.NBlank->GetText());

    TFirmLabel* sender = GetSender();
    sender->Assign(declaration.tzGR02);
    sender->PrefixAddress();

    TCustSender* customs = GetCustSender();
    for (TCustom* office : {customs->CustSend, customs->CustOrder, customs->CustRecive, customs->CustRecive2,
                            customs->CustRecive3})
        office->Clear();
    // Empties LNPCustom by copying the office just cleared, so it has to follow the loop.
    customs->LNPCustom->Assign(customs->CustSend);
    for (TValue* value : {customs->InPlomb, customs->DateDost, customs->LNPNumber, customs->InspectNumber,
                          customs->DateTelix, customs->FileTelix, customs->TransferDate, customs->PodtvDate,
                          customs->OutDate, customs->InDate, customs->OutDoc, customs->InDoc})
        value->Clear();

    TOkdt* okdt = GetOkdt();
    okdt->PostDost->Clear();
    for (TValue* value : {okdt->Number, okdt->DateConfirm, okdt->SrokDost, okdt->Confirm, okdt->DateEntry,
                          okdt->LNPNumber, okdt->Weight, okdt->CardNumber, okdt->UnloadSign, okdt->DateInOkdt,
                          okdt->NCDeliv, okdt->DCDeliv, okdt->NBDeliv})
        value->Clear();

    TCargo* cargo = GetCargo();
    for (TValue* count : {cargo->tzGR05, cargo->tzGR05_Full, cargo->tzGR05_OUT})
        count->SetText(declaration.tzGR05->GetText());
    cargo->tzGR06->SetText(declaration.tzGR06->GetText());
    cargo->Valute->Assign(declaration.tzGR22a);
    // A box 12 without a currency holds its amount as it stands.
    const TValute* totalCurrency = isBlank(declaration.tzGR12VAL->Code()->GetText()) ? nullptr : declaration.tzGR12VAL;
    cargo->TotalCost->SetAsFloat(ConvertCurrencyAmount(totalCurrency, nullptr, declaration.CustomsValueTotal()));
    // Copied after the conversion above. In kind 70 a later recount changes TotalCost only, so
    // this field keeps the declaration's figure.
    cargo->TotalCostGtd->SetText(cargo->TotalCost->GetText());
    cargo->VidTransp->SetText(declaration.tzGR26->Code()->GetText());
    for (TValue* value : {cargo->VidDost, cargo->CodeMer, cargo->GarantNo, cargo->DateMer, cargo->Prim, cargo->Naklad,
                          cargo->TrailNumbers, cargo->TrailNums2})
        value->Clear();
    // The transport document and containers come from whichever goods item is current in the
    // declaration. SetItemNumber moves that position, so converting items before the header
    // changes what is read here.
    auto* goods = dynamic_cast<TAdditionList*>(declaration.CurrentItem());
    cargo->DocNumbers->SetText(goods ? RegisterTransportDocument(*goods) : QString());
    cargo->TransNumbers->SetText(declaration.tzGR18->Descript->GetText());
    cargo->ContNumbers->SetText(goods ? goods->Description()->ContNumbers()->GetText() : QString());

    TCustomData* data = DKDCommon->CustomData;
    data->ClearValues();
    data->MDPLet->SetText(letters);
    data->NDocOut->SetText(box53Date);
    data->OformDate->SetText(box53Date);
}

void TPrilInternal::ChildChanged(TGraphParent* changed) {
    TArcDocument::ChildChanged(changed);
    TFirmLabel* sender = GetSender();
    // This part runs in any state, also while loading. An empty receiver Inn next to a sender's
    // "123" becomes "123", and the other way round; two filled values are left as they are.
    // Clearing one while the other is filled therefore brings the other's value in.
    if (changed == Receiver->Inn || changed == sender->Inn) {
        const QString receiverInn = Receiver->Inn->GetText();
        const QString senderInn = sender->Inn->GetText();
        if (isBlank(receiverInn) && receiverInn != senderInn)
            Receiver->Inn->SetTextQuietly(senderInn);
        else if (isBlank(senderInn) && senderInn != receiverInn)
            sender->Inn->SetTextQuietly(receiverInn);
        return;
    }
    if (state_ != dsIdle)
        return;
    if (changed == GetCargo()->tzGR05)
        goodsCountChanged();
    else if (auto* item = dynamic_cast<TPrilAddition*>(CurrentItem()); item && changed == item->GoodCode)
        goodsCodeChanged();
}

void TPrilInternal::goodsCountChanged() {
    TValue* count = GetCargo()->tzGR05;
    QObject* form = GetBoundForm();
    const int goods = count->GetAsInteger();
    // The first page takes one goods item and each further page three. By whole-number division 1
    // item gives 2 / 3 + 1 = 1 page, 2 and 4 items give 2 pages, 5 items give 3. A count of zero
    // or less leaves the page total unchanged.
    if (kind_ == 63 && goods > 0) {
        tzGR03->Total->SetText(QString::number((goods + 1) / 3 + 1));
        if (form)
            tzGR03->BindControls(form);
    }
    if (form)
        count->BindControls(form);
}

void TPrilInternal::goodsCodeChanged() {
    // The unchecked cast relies on ChildChanged having tested the current item's type; another
    // caller would have to do the same.
    auto* item = static_cast<TPrilAddition*>(CurrentItem());
    const vcl::BusyCursor busy;
    // A ten-digit code is looked up by its first nine digits. A shorter code, such as one still
    // being typed, returns before the table is opened and keeps the unit.
    const QString code = item->GoodCode->GetText().trimmed().left(9);
    if (code.size() != 9)
        return;
    const QString unit = commodityUnit(code);
    TEdIzm* box = item->AddEdIzm;
    if (unit == box->Code()->GetText())
        return;
    box->Clear();
    // The unit "000" leaves the box cleared instead of being written into it.
    if (unit != u"000"_s)
        box->Code()->SetText(unit);
    if (QObject* form = GetBoundForm())
        box->BindControls(form);
}

void TPrilInternal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const TDocStateScope loading(*this, dsLoading, state_);
    Receiver->LoadFromArchive(AreaOf(Receiver, areas), descArea, mode);
    DKDCommon->LoadFromArchive(AreaOf(DKDCommon, areas), descArea, mode);
    tzGR03->LoadFromArchive(AreaOf(tzGR03, areas), descArea, mode);
    // Key kind 3 searches by stored field name. The call names TArcDocument, so the wider search
    // of a derived kind, which may reach into a goods item, is not used; a field that is not found
    // is passed over.
    for (const QString& field : {u"FMESTO"_s, u"FKOD_OKP"_s, u"FND"_s, u"FSLKT"_s})
        if (TGraphMain* value = TArcDocument::FindHeaderValue(field, 3))
            value->LoadFromArchive(areas[0], descArea, mode);
    TArcDocument::LoadHeader(areas, descArea, mode);
}

TGraphMain* TPrilInternal::FindHeaderValue(const QString& key, int keyKind) {
    // The key values of the base answer first, as their own fields come last in the list of the Part.
    if (TGraphMain* found = TArcDocument::FindHeaderValue(key, keyKind))
        return found;
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{Receiver, DKDCommon, tzGR03})
        if (TGraphMain* found = node->FindValue(key, keyKind))
            return found;
    return nullptr;
}

int LoadDocumentHeader(TArcDocument& doc, TArchivModule* module, int16_t descArea, bool prepareCopy,
                       TWorkAreaSet& areas) {
    // Without a module the document's own is used, and without that the areas are all 0, which the
    // item loading takes as no table.
    TArchivModule* source = module ? module : doc.ArchivModule();
    areas = source ? source->GetWorkAreas() : TWorkAreaSet{};
    const struct HideProgress {
        ~HideProgress() { LongProcess().SetVisible(false); }
    } hideProgress;
    // The base's version is named outright because the registers' LoadDocument calls this function
    // and a virtual call would come back here.
    doc.TArcDocument::LoadDocument(source, descArea, prepareCopy);
    const TDocStateScope loading(doc, dsLoading, doc.GetState());
    // The code has to be known before the header is read, since it is the mode for reading it. It
    // is written to TypeValue afterwards, so the code decided here stands over anything the load
    // put there.
    const int code = doc.TypeCodeOf(areas[0]);
    doc.LoadHeader(areas, descArea, code);
    doc.TypeValue()->SetText(QString::number(code));
    return code;
}

int TPrilInternal::LoadDocument(TArchivModule* module, int16_t descArea, bool prepareCopy) {
    TWorkAreaSet areas{};
    const int code = LoadDocumentHeader(*this, module, descArea, prepareCopy, areas);
    const TDocStateScope loading(*this, dsLoading, state_);
    LoadItems(areas, descArea, code);
    // LoadNewItem has already written the count, but the last time with the trial item included:
    // after 3 stored goods it stands at 4. Writing it while loading keeps the page total as it was
    // read.
    GetCargo()->tzGR05->SetText(QString::number(ItemCount()));
    return code;
}

void LoadItemsUntilMissing(TArcDocument& doc, const TWorkAreaSet& areas, int16_t descArea, int mode,
                           const std::function<void()>& dropLast) {
    // Without a goods table nothing can be found missing, so the items already present are passed
    // through and none is added or dropped.
    if (areas[1] == 0) {
        for (int i = 1; i <= doc.ItemCount(); ++i)
            doc.LoadNewItem(doc.Item(i), areas, descArea, mode);
        return;
    }
    int loaded = 0;
    // Asking for one number beyond the list makes a new item to load into. With 3 stored goods,
    // item 4 is made, fails to load and is dropped below. Each dropLast call has to shorten the
    // list by one, or that loop would not end.
    for (int i = 1;; ++i) {
        doc.SetCurrentItem(i);
        if (!doc.Item(i) || !doc.LoadNewItem(doc.Item(i), areas, descArea, mode))
            break;
        loaded = i;
    }
    // The item made for the first missing number and any left from before go; item 1 always stays.
    while (doc.ItemCount() > std::max(loaded, 1))
        dropLast();
    // The current item may be the one just dropped, so the position is set again at once.
    doc.SetCurrentItem(1);
}

void TPrilInternal::LoadItems(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    LoadItemsUntilMissing(*this, areas, descArea, mode, [this] {
        delete items_.back();
        items_.pop_back();
    });
}

TArcAddition* TPrilInternal::CreateItem() {
    // The kinds bring their own item classes with their models; until then every kind has the common item.
    return new TPrilAddition(this);
}

void TPrilInternal::SetCurrentItem(int index) {
    // An index beyond the end adds just one item: with 2 items, index 7 makes item 3 and selects
    // it. The item is numbered after it joins the list, when the count already includes it.
    if (index > ItemCount()) {
        TArcAddition* item = CreateItem();
        items_.push_back(item);
        item->SetNumber(ItemCount());
        index = ItemCount();
    }
    TArcDocument::SetCurrentItem(index);
}

bool TPrilInternal::LoadNewItem(TArcAddition* item, const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const int number = IndexOfItem(item);
    if (number == 0)
        return false;
    const TDocStateScope loading(*this, dsLoading, state_);
    TArcAddition* previous = Item(number - 1);
    SetCurrentItem(number);
    const bool found = item->LoadFromRecord(areas, descArea, KeyValue()->GetAsInteger(), number, mode);
    // Without a header table the item is a fresh one: it gets its place as number, takes copies
    // from the item before it and marks the document modified. Item 1 has no predecessor and
    // copies nothing.
    if (areas[0] == 0) {
        if (auto* own = dynamic_cast<TPrilAddition*>(item))
            own->GoodNumber->SetAsInteger(number);
        if (previous)
            copyFromPrevious(item, previous);
        SetModified(true);
    }
    refreshGoodsCount();
    return found;
}

void TPrilInternal::copyFromPrevious(TArcAddition* item, TArcAddition* previous) {
    // The copied values are those of the mode's field descriptions with a copy mode, walked by their mode
    // codes 1, 2, 3 ... until no value of the document or of the new item has the code.
    for (int k = 1;; ++k) {
        const QString key = QString::number(k);
        TGraphMain* value = item->FindValue(key, 4);
        if (!value && !FindHeaderValue(key, 4))
            return;
        // A code known only to the header is stepped over without ending the walk. If the item has
        // codes 1 and 3 and the header has 2, values 1 and 3 are copied and the walk ends at 4. A
        // gap in the codes would cut off those behind it.
        if (!value || value->GetCopyMode() == cmNever)
            continue;
        if (TGraphMain* source = previous->FindValue(value->StoredFieldName(), 3))
            value->Assign(source);
    }
}

void TPrilInternal::refreshGoodsCount() {
    TValue* count = GetCargo()->tzGR05;
    // ChildChanged watches this field when idle: a new count renews the page total for kind 63 and
    // the total cost for kind 70.
    count->SetText(QString::number(ItemCount()));
    if (QObject* form = GetBoundForm())
        count->BindControls(form);
}

void TPrilInternal::DeleteItem(int position, bool free) {
    // The last item is emptied instead of removed, because the register keeps at least one;
    // position and free play no part then.
    if (ItemCount() == 1) {
        SetCurrentItem(1);
        CurrentItem()->ClearItem();
    } else {
        TArcDocument::DeleteItem(position, free);
    }
    refreshGoodsCount();
}

void TPrilInternal::InsertItem(int16_t descArea, int position) {
    TArcDocument::InsertItem(descArea, position);
    refreshGoodsCount();
}

void TPrilInternal::ClearDocument() {
    // Only the header parts are emptied here. The goods items keep their values; ClearCurrentItem
    // empties the current one.
    Receiver->Clear();
    DKDCommon->Clear();
    tzGR03->Clear();
}

void TPrilInternal::ClearCurrentItem() {
    if (TArcAddition* item = CurrentItem())
        item->ClearItem();
}
