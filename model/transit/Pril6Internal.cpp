/*
 * Builds the register documents of kinds 49, 56 and 63 and their goods items, stores them, and
 * fills them from a source declaration. The document and the item each list their own values in
 * ownValues(), and loading, saving and key lookup let the base class do its share before walking
 * that list. The kind decides which values get an archive field and which an empty name. Some data
 * flows from the header to the items: the LNP number comes from the delivery control or the item
 * before, and for kinds 49 and 63 the warehouse licence follows the header's. The document's state
 * tells a user's change from one made while creating, loading or saving.
 */
#include "model/transit/Pril6Internal.h"

#include "core/base/CommonErrors.h"
#include "core/data/EngineText.h"
#include "core/text/DateText.h"
#include "core/text/DocNumber.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/declaration/Sclad.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/transit/DKDParts.h"
#include "model/transit/DocBook.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/xbase/Sx.h"

#include <algorithm>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

QString pril6Field(bool stored, const QString& field) {
    // Field lists go by position, so a field that the kind does not use leaves an empty name in
    // its place and the others do not shift.
    return stored ? field : QString();
}

// The carrier's fields by the position of the organisation block's field list.
QStringList pril6TransferFields() {
    // Starts as a list of empty names; positions not set below stay without a field.
    // FieldNameCount has to be above 21 for the last assignment.
    QStringList fields(TFirmLabel::FieldNameCount);
    fields[2] = u"G501"_s;
    fields[4] = u"G502"_s;
    fields[5] = u"CNTDRIVERN"_s;
    fields[6] = u"TLFDRIVER"_s;
    fields[11] = u"INN_DRIVER"_s;
    fields[14] = u"CNTRYDRIVE"_s;
    fields[20] = u"KPP_DRIVER"_s;
    fields[21] = u"DRV_"_s;
    return fields;
}

// The declaration number of box 7 when it is one, checked without a message; empty otherwise.
QString pril6ValidBox7(const TDclMainInternal& declaration) {
    const QString number = declaration.tzGR07->GetText();
    return CheckDocNumber(number, true, false) ? number : QString();
}

QString pril6TimeNow() {
    return rtl::formatDateTime(u"hh:nn"_s, rtl::now());
}

}  // namespace

// Breaks the text into at most three lines of up to 60, 100 and 100 characters, cutting at the
// last space, comma or semicolon that fits. A text of 70 characters whose last separator within
// the first 60 is at index 55 gives a line of 55 characters and one with the rest. Blank text
// gives an empty list, and text beyond the third line is dropped.
QStringList SplitVehicleLines(const QString& text) {
    static constexpr int kWidths[] = {60, 100, 100};
    QStringList lines;
    QString rest = text.trimmed();
    for (const int width : kWidths) {
        if (rest.isEmpty())
            break;
        if (rest.size() <= width) {
            lines << rest.trimmed();
            break;
        }
        QString piece = rest.left(width);
        qsizetype cut = -1;
        for (qsizetype i = piece.size() - 1; i >= 0 && cut < 0; --i)
            if (piece[i] == u' ' || piece[i] == u',' || piece[i] == u';')
                cut = i;
        // Without a separator the piece keeps its full width and a word is cut in the middle.
        if (cut >= 0)
            piece = piece.left(cut);
        // Only the piece itself is removed, so the separator opens the next line; a space there is
        // trimmed away, a comma stays.
        rest.remove(0, piece.size());
        lines << piece.trimmed();
    }
    return lines;
}

// --- TPril6Addition ----------------------------------------------------------------------------------

TPril6Addition::TPril6Addition(TArcDocument* document, const QString& className)
    : TPrilAddition(document, className) {
    // The kind is read once, so the fields of an item are fixed by the document kind at the time
    // it is made.
    const int kind = ItemKind();
    const bool register63 = kind == 63;
    const bool carnet56 = kind == 56;
    DeliveCode = new TValue(u"DeliveCode"_s, this, {u"G33_DELIV"_s});
    DeliveName = new TValue(u"DeliveName"_s, this, {u"G312_DELIV"_s});
    PackagesKind = new TValue(u"PackagesKind"_s, this, {u"G318"_s});
    DeliveCountry = new TCountry(u"DeliveCountry"_s, this, {u"G34"_s}, false);
    DeliveWeight = new TValue(u"DeliveWeight"_s, this, {u"VES_TP"_s});
    Cost = new TValue(u"Cost"_s, this, {u"G42"_s});
    DeliveCost = new TValue(u"DeliveCost"_s, this, {u"G42_DELIV"_s});
    Val = new TValute(u"Val"_s, this, {QString(), u"G221"_s, u"G221R"_s, QString(), QString()}, 4);
    // For kind 63 the item has no field for the delivery currency, because there G221_DELIV
    // belongs to the header's DeliveVal.
    DeliveVal = new TValute(u"DeliveVal"_s, this,
                            {QString(), pril6Field(!register63, u"G221_DELIV"_s),
                             pril6Field(!register63, u"G221R_DLV"_s), QString(), QString()},
                            4);
    DocsNumbers = new TValue(u"DocsNumbers"_s, this, {pril6Field(register63, u"N_TD"_s)});
    N_TTH = new TValue(u"N_TTH"_s, this, {u"N_TTH"_s});
    RN_TTH = new TValue(u"RN_TTH"_s, this, {u"RN_TTH"_s});
    ContNumbers = new TValue(u"ContNumbers"_s, this, {pril6Field(register63, u"N_TR"_s)});
    GTDNumber = new TValue(u"GTDNumber"_s, this, {u"N_GTD"_s});
    KUNumber = new TValue(u"KUNumber"_s, this, {u"N_KU"_s});
    DocType = new TValue(u"DocType"_s, this, {u"TA_DOC"_s});
    // Kind 56 keeps only the last name, still at index 3, so a line index means the same in every
    // kind.
    FileNames = new TStrLines(u"FileNames"_s, this,
                              {pril6Field(!carnet56, u"PIGEONFILE"_s), pril6Field(!carnet56, u"GTK_FNAME"_s),
                               pril6Field(!carnet56, u"FTELEXTOTO"_s), u"PRESCRIBEF"_s});
    Dates = new TStrLines(u"Dates"_s, this,
                          {u"DATA_DOST"_s, u"D_TOVAR"_s, pril6Field(!carnet56, u"DTELEXTOTO"_s),
                           pril6Field(!carnet56, u"D_POST"_s), pril6Field(!carnet56, u"D_STAT"_s),
                           pril6Field(!carnet56, u"DATE_549"_s)});
    // The LNP number is never stored with the item: it comes from the delivery control.
    LNPNumber = new TValue(u"LNPNumber"_s, this, {u"1NUM_LNP_P"_s});
    KODT_PD = new TValue(u"KODT_PD"_s, this, {u"KODT_PD"_s});
    // In kind 56 the header's tzSclad takes A_NLIC and A_DLIC, so the item gets no fields. In
    // kinds 49 and 63 the item owns these two and the header uses A_NLIC0 and A_DLIC0.
    tzScladT = new TSclad(u"tzScladT"_s, this, 2,
                          carnet56 ? QStringList() : QStringList{u"A_NLIC"_s, u"A_DLIC"_s});
    N_Receiver = new TValue(u"N_Receiver"_s, this, {u"N_RECEIVER"_s});
    N_Receiver->SetText(u"1"_s);
    PrevDocType = new TValue(u"PrevDocType"_s, this, {u"G40T_T"_s});
    PrevDocNumber = new TValue(u"PrevDocNumber"_s, this, {u"G40_T"_s});
    PrevDocGreenL = new TValue(u"PrevDocGreenL"_s, this, {u"G405_T"_s});
    RegTime = new TValue(u"RegTime"_s, this, {u"REG_TIME"_s});
    // Attached after all values exist, since the handler works on PrevDocGreenL.
    PrevDocType->OnChange = [this](TValue*) { PrevDocTypeChanged(); };
}

// A value created in the constructor must be listed here too, or it is not saved, loaded, cleared
// or found by key.
std::vector<TGraphParent*> TPril6Addition::ownValues() const {
    return {DeliveCode, DeliveName, PackagesKind, DeliveCountry, DeliveWeight, Cost,     DeliveCost,
            Val,        DeliveVal,  DocsNumbers,  N_TTH,         RN_TTH,       ContNumbers, GTDNumber,
            KUNumber,   DocType,    FileNames,    Dates,         LNPNumber,    KODT_PD,  tzScladT,
            N_Receiver, PrevDocType, PrevDocNumber, PrevDocGreenL, RegTime};
}

TGraphMain* TPril6Addition::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = TPrilAddition::FindValue(key, kind))
        return found;
    return FindValueAmong(ownValues(), key, kind);
}

void TPril6Addition::SaveItem(const TWorkAreaSet& areas) {
    // Both the base class and the values below write to the item's record, whose work area is
    // areas[1].
    TPrilAddition::SaveItem(areas);
    for (TGraphParent* value : ownValues())
        value->SaveToArchive(areas[1]);
}

void TPril6Addition::LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    TPrilAddition::LoadItem(areas, descArea, mode);
    // Loading may leave the LNP number blank, so the one the item already had is kept and put back
    // after the loop.
    const QString lnp = LNPNumber->GetText();
    for (TGraphParent* value : ownValues())
        value->LoadFromArchive(areas[1], descArea, mode);
    if (LNPNumber->GetText().trimmed().isEmpty())
        LNPNumber->SetText(lnp);
    // A blank or zero receiver number counts as missing and becomes 1, the same default as in the
    // constructor.
    if (N_Receiver->GetAsInteger() == 0)
        N_Receiver->SetText(u"1"_s);
    // The current time fills a blank only when there is a record to load from; with work area 0 it
    // stays blank.
    if (RegTime->GetText().trimmed().isEmpty() && areas[1] != 0)
        RegTime->SetText(pril6TimeNow());
    // Run by hand so that the state of PrevDocGreenL matches the loaded type even if loading did
    // not report a change.
    PrevDocType->DoChange();
}

void TPril6Addition::ClearItem() {
    TPrilAddition::ClearItem();
    for (TGraphParent* value : ownValues())
        value->Clear();
}

void TPril6Addition::PrevDocTypeChanged() {
    const int kind = ItemKind();
    // Kinds 49 and 63 can always edit the value; kind 56 only while the previous document's type
    // is "3". Changing that type from "3" to "1" makes the value not applicable.
    const bool editable = kind == 49 || kind == 63 || (kind == 56 && PrevDocType->GetText().trimmed() == u"3"_s);
    PrevDocGreenL->SetState(editable ? fsEditable : fsNotApplicable);
    if (TArcDocument* doc = Document())
        if (QObject* form = doc->GetBoundForm())
            PrevDocGreenL->BindControls(form);
}

const TValute* TPril6Addition::ItemCurrency() const {
    return Val;
}

QString TPril6Addition::FirstDateLine() const {
    return Dates->GetLineText(0);
}

void TPril6Addition::SetItemNumber(const TConvertRequest& request, int position) {
    // Comes first because the code, name and weight it gives the item are copied into the delivery
    // values below.
    TPrilAddition::SetItemNumber(request, position);
    TDclMainInternal& declaration = RegisterSourceDeclaration(request);
    // A position past the declaration's last item, or an item of another class, leaves the item
    // with what the base class gave it.
    auto* source = position <= declaration.ItemCount() ? dynamic_cast<TAdditionList*>(declaration.Item(position))
                                                       : nullptr;
    if (!source)
        return;
    DeliveCode->SetText(GoodCode->GetText());
    DeliveName->SetText(GoodName->GetText());
    PackagesKind->SetText(source->Description()->PackagesKind()->GetText());
    DeliveCountry->Assign(source->Country34());
    DeliveWeight->SetText(Weight->GetText());
    // The price is converted from its own currency to that of box 22, which is why both currencies
    // below are taken from box 22. DeliveCost copies the converted amount, so Cost must be set
    // before it.
    Cost->SetAsFloat(ConvertCurrencyAmount(source->Price42Val(), declaration.tzGR22a, source->Price42()->GetAsFloat()));
    DeliveCost->SetText(Cost->GetText());
    Val->Assign(declaration.tzGR22a);
    DeliveVal->Assign(declaration.tzGR22a);
    DocsNumbers->SetText(RegisterTransportDocument(*source));
    ContNumbers->SetText(source->Description()->ContNumbers()->GetText());
    DocType->SetText(u"01"_s);
    const QString box7 = pril6ValidBox7(declaration);
    GTDNumber->SetText(box7);
    KUNumber->Clear();
    FileNames->Clear();
    // The delivery date may not exist in the declaration; the line is then blanked so that no
    // earlier date remains.
    Dates->SetLineText(0, declaration.tzGR50->DateDost ? declaration.tzGR50->DateDost->GetText() : QString());
    for (int line = 1; line <= 4; ++line)
        Dates->SetLineText(line, QString());
    LNPNumber->Clear();
    // Takes the first five characters of box 7 as it stands, whereas GTDNumber above is filled
    // only with a number that passed the check.
    KODT_PD->SetText(declaration.tzGR07->GetText().left(5));
    tzScladT->Assign(declaration.tzGR30);
    N_Receiver->SetText(u"1"_s);
    for (TValue* value : {PrevDocType, PrevDocNumber, PrevDocGreenL})
        value->Clear();
    RegTime->SetText(pril6TimeNow());
}

// --- TPril6Internal ----------------------------------------------------------------------------------

TPril6Internal::TPril6Internal(uint8_t kind, const QString& className) : TPrilInternal(kind, className) {
    // The field choices below know just these three kinds, so any other one stops the
    // construction.
    if (kind != 63 && kind != 56 && kind != 49)
        throw rtl::Exception(u"Неизвестный вид реестра: %1"_s.arg(kind));
    // While the state is dsCreating, ChildChanged does not pass changes on to the items; the
    // earlier state comes back at the end.
    const uint8_t before = state_;
    state_ = dsCreating;
    NBlank = new TValue(u"NBlank"_s, this, {u"FVNBLANK"_s});
    Transfer = new TFirmLabel(u"Transfer"_s, this, pril6TransferFields(), 3);
    FIOOffice = new TValue(u"FIOOffice"_s, this, {u"FIO_DL"_s});
    Inspector = new TValue(u"Inspector"_s, this, {u"FIO_INSP"_s});
    DeliveVal = new TValute(u"DeliveVal"_s, this,
                            {QString(), pril6Field(kind == 63, u"G221_DELIV"_s), QString(), QString(), QString()}, 4);
    G181_211 = new TStrLines(u"G181_211"_s, this, {u"G181_211"_s, u"GB181211A"_s, u"GB181211B"_s});
    Permission = new TInfoLine(u"Permission"_s, this, {u"NPERMITION"_s, u"DPERMITION"_s});
    TO_DAT_PD = new TValue(u"TO_DAT_PD"_s, this, {u"TO_DAT_PD"_s});
    tzSclad = new TSclad(u"tzSclad"_s, this, 2,
                         kind == 56 ? QStringList{u"A_NLIC"_s, u"A_DLIC"_s} : QStringList{u"A_NLIC0"_s, u"A_DLIC0"_s});
    tzGR_Volume = new TValue(u"tzGR_Volume"_s, this, {u"TC_VOLUME"_s});
    // The register base made its first goods item before this kind could give its own.
    if (TArcAddition* first = Item(1); first && !dynamic_cast<TPril6Addition*>(first)) {
        // Taken out of the list before the delete, so that items_ holds no dangling pointer. If it
        // was the only item, the count is now 0 and SetCurrentItem(1) counts as appending, this
        // time with this class's CreateItem in force.
        items_.erase(items_.begin());
        delete first;
        SetCurrentItem(1);
    }
    state_ = before;
}

std::vector<TGraphParent*> TPril6Internal::ownValues() const {
    return {NBlank, Transfer, FIOOffice, Inspector, DeliveVal, G181_211, Permission, TO_DAT_PD, tzSclad, tzGR_Volume};
}

TArcAddition* TPril6Internal::CreateItem() {
    auto* item = new TPril6Addition(this);
    // A new item starts with the header's warehouse; later changes of the licence arrive through
    // ChildChanged. The pointer is tested because an item can be asked for before the header's
    // values are made.
    if ((kind_ == 49 || kind_ == 63) && tzSclad)
        item->tzScladT->Assign(tzSclad);
    return item;
}

void TPril6Internal::SetCurrentItem(int index) {
    const bool appending = index > ItemCount();
    // Must be read before the base call: with 3 items and index 4 it is item 3, while afterwards
    // the last item is the new one.
    auto* previous = appending ? dynamic_cast<TPril6Addition*>(Item(ItemCount())) : nullptr;
    TPrilInternal::SetCurrentItem(index);
    if (appending)
        takeFromPrevious(dynamic_cast<TPril6Addition*>(Item(ItemCount())), previous);
}

void TPril6Internal::InsertItem(int16_t descArea, int position) {
    const int count = ItemCount();
    TPrilInternal::InsertItem(descArea, position);
    // An unchanged count means that nothing was inserted, and the existing items must not be
    // overwritten.
    if (ItemCount() == count)
        return;
    // Brings the position into the new range: with 4 items after the insert, position 9 means item
    // 4 and its predecessor is item 3.
    const int at = std::clamp(position, 1, ItemCount());
    takeFromPrevious(dynamic_cast<TPril6Addition*>(Item(at)), dynamic_cast<TPril6Addition*>(Item(at - 1)));
}

// The LNP number comes from the previous item if it has one, otherwise the item's own stays, and a
// number still blank is taken from the delivery control. KODT_PD is copied even when blank.
// Without a previous item only the delivery control is asked.
void TPril6Internal::takeFromPrevious(TPril6Addition* added, const TPril6Addition* previous) {
    if (!added)
        return;
    if (previous) {
        if (!previous->LNPNumber->GetText().trimmed().isEmpty())
            added->LNPNumber->SetText(previous->LNPNumber->GetText());
        added->KODT_PD->SetText(previous->KODT_PD->GetText());
    }
    if (added->LNPNumber->GetText().trimmed().isEmpty())
        added->LNPNumber->SetText(GetOkdt()->LNPNumber->GetText());
}

void TPril6Internal::ChildChanged(TGraphParent* changed) {
    TPrilInternal::ChildChanged(changed);
    // Outside dsIdle the change comes from building, loading or saving, and the items must keep
    // their own licence data.
    if ((kind_ != 49 && kind_ != 63) || state_ != dsIdle || !tzSclad)
        return;
    if (changed != tzSclad->LicNum && changed != tzSclad->LicDate)
        return;
    auto* value = static_cast<TValue*>(changed);
    // Clearing the header's number or date is not passed on, so the items keep what they have.
    if (value->IsEmpty())
        return;
    QObject* form = GetBoundForm();
    for (int i = 1; i <= ItemCount(); ++i) {
        auto* item = dynamic_cast<TPril6Addition*>(Item(i));
        if (!item)
            continue;
        TValue* same = changed == tzSclad->LicNum ? item->tzScladT->LicNum : item->tzScladT->LicDate;
        same->Assign(value);
        // Only the current item is on the form, so only its controls need to be bound again.
        if (form && item == CurrentItem())
            same->BindControls(form);
    }
}

void TPril6Internal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const TDocStateScope loading(*this, dsLoading, state_);
    // The destructor gives the first item the delivery control's LNP number on every way out,
    // after the header has been loaded. It is declared after the state scope, so it runs first,
    // while that scope is still in place.
    const struct TakeLnp {
        TPril6Internal* doc;
        ~TakeLnp() {
            if (auto* first = dynamic_cast<TPril6Addition*>(doc->Item(1)))
                first->LNPNumber->SetText(doc->GetOkdt()->LNPNumber->GetText());
        }
    } takeLnp{this};
    TPrilInternal::LoadHeader(areas, descArea, mode);
    for (TGraphParent* value : ownValues())
        value->LoadFromArchive(AreaOf(value, areas), descArea, mode);
}

TGraphMain* TPril6Internal::FindHeaderValue(const QString& key, int keyKind) {
    if (TGraphMain* found = TPrilInternal::FindHeaderValue(key, keyKind))
        return found;
    for (TGraphParent* value : ownValues())
        if (TGraphMain* found = value->FindValue(key, keyKind))
            return found;
    // A key that the header does not know is looked up in the current item last, so a header value
    // wins over an item value with the same key.
    return CurrentItem() ? CurrentItem()->FindValue(key, keyKind) : nullptr;
}

void TPril6Internal::SaveHeader(const TWorkAreaSet& areas) {
    if (areas[0] == 0)
        return;
    const TDocStateScope saving(*this, dsSaving, dsIdle);
    TPrilInternal::SaveHeader(areas);
    // Set again in case the base class has left another state, so that the document's own values
    // are also written under dsSaving.
    state_ = dsSaving;
    for (TGraphParent* value : ownValues())
        value->SaveToArchive(AreaOf(value, areas));
}

// Area 0 means the open document; any other area is read from its current record. A missing field
// or a failed read leaves the default letter, which gives 2.
int TPril6Internal::TypeCodeOf(int16_t area) {
    QString direction;
    if (area == 0) {
        direction = GetDocBook()->DocType->GetText();
    } else {
        direction = u"И"_s;
        try {
            const TAreaSelection selection(area);
            const QString field = GetDocBook()->DocType->StoredFieldName();
            if (!field.isEmpty() && sx_FieldNum(field.toStdString()) > 0)
                direction = FromEngineText(sx_GetString(field.toStdString()));
        } catch (const std::exception&) {
            // An unreadable record counts as an import.
        }
    }
    // Only the first letter after trimming counts, and its case matters. Every letter not tested
    // below, and a blank text, gives 2.
    const QString letter = direction.trimmed().left(1);
    if (letter == u"Э"_s)
        return 1;
    if (letter == u"Т"_s)
        return 3;
    if (letter == u"П"_s)
        return 4;
    return 2;
}

void TPril6Internal::ConvertFromKind0(const TConvertRequest& request) {
    TPrilInternal::ConvertFromKind0(request);
    TDclMainInternal& declaration = RegisterSourceDeclaration(request);
    TDocBook* book = GetDocBook();
    // Kind 63 takes the number from box 53 directly, the other two in the converted form.
    if (kind_ == 63)
        book->DocNumber->SetText(declaration.tzGR53->DKDNumber->GetText());
    else
        book->DocNumber->SetText(ConvertedBox53Number());
    // The declaration gives nothing for these three, so values from an earlier conversion must not
    // remain.
    for (TGraphParent* value : std::initializer_list<TGraphParent*>{Transfer, DeliveVal, Inspector})
        value->Clear();
    FIOOffice->SetText(declaration.tzGR54->Fio->GetText());
    const QStringList lines = SplitVehicleLines(declaration.tzGR18->Descript->GetText());
    // value() gives an empty string past the end of the list, so a description that fits in one
    // line also blanks the remaining ones.
    for (int i = 0; i < G181_211->LineCount(); ++i)
        G181_211->SetLineText(i, lines.value(i));
    GetCustSender()->CustSend->Assign(declaration.tzGR29);
    // The first five characters of box 7 are used as the code of both the ordering customs office
    // and the delivery post. If box 7 fails the check, both keep what they had after the base
    // conversion.
    if (const QString box7 = pril6ValidBox7(declaration); !box7.isEmpty()) {
        GetCustSender()->CustOrder->Code()->SetText(box7.left(5));
        GetOkdt()->PostDost->Code()->SetText(box7.left(5));
    }
    Permission->Clear();
    // Comes from box 30, the same source from which SetItemNumber fills the warehouse of each
    // item.
    tzSclad->Assign(declaration.tzGR30);
    tzGR_Volume->Clear();
}
