/*
 * Builds the kind 70 register on the common one by adding a destination country to the header and
 * a further set of values to each goods item. Item values use the goods work area, except the rows
 * of BDC_OUT, which use the back sheet's. While the document is idle, a changed goods amount feeds
 * the header's total cost and a changed registration post feeds the items. Conversion from a
 * declaration runs the common step first, because that step clears fields which are filled again
 * here.
 */
#include "model/transit/Pril8Internal.h"

#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/DateText.h"
#include "core/text/DocNumber.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/Box44Text.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Procs.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/documents/AmountValue.h"
#include "model/transit/DKDParts.h"
#include "model/transit/DocBook.h"
#include "model/transit/P8DocTable.h"
#include "model/tree/NdValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"

#include <cmath>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// The date of the export program's version ("3.0 от 06.01.2004"): the part after " от " or " с ", or the
// whole text; 0 when it is no date.
rtl::DateTime exportVersionDate() {
    const TSettings* settings = Settings();
    if (!settings || !settings->SetGlobal || !settings->SetGlobal->VerVyvoz)
        return 0;
    QString text = settings->SetGlobal->VerVyvoz->Value;
    // The marks are tried in this order and the first one present decides. In "3.0 от 06.01.2004"
    // the mark starts at position 3 and is 4 characters long, so parsing goes on from position 7,
    // the bare date.
    for (const QString& mark : {u" от "_s, u" с "_s})
        if (const qsizetype at = text.indexOf(mark); at >= 0) {
            text = text.mid(at + mark.size());
            break;
        }
    rtl::DateTime date = 0;
    return rtl::tryStrToDate(text.trimmed(), date) ? date : 0;
}

// Two decimals, halves going up.
double pril8Round2(double amount) {
    // The small addend lifts halves that binary storage leaves a hair too low: 1.005 * 100 comes
    // out just under 100.5, and without it the result would be 1.00 instead of 1.01.
    return std::floor(amount * 100 + 0.5 + 1e-9) / 100;
}

}  // namespace

// --- TPril8Addition ----------------------------------------------------------------------------------

TPril8Addition::TPril8Addition(TArcDocument* document, const QString& className)
    : TPrilAddition(document, className) {
    GoodDkd = new TValue(u"GoodDkd"_s, this, {u"G32_DKDMDP"_s});
    DocType = new TValue(u"DocType"_s, this, {u"G53T"_s});
    ProcCode = new TValue(u"ProcCode"_s, this, {u"G37"_s});
    DkdNo = new TNdValue(u"DkdNo"_s, this, {u"G07_NMDP"_s});
    VidTranspT = new TSpravValue(u"VidTranspT"_s, this, {u"VIDTRANS"_s}, false, false);
    VidTranspT->TableFile = u"TRANSP.DBF"_s;
    VidTranspT->WindowTitle = u"Вид ТС на границе"_s;
    TransNumsT = new TValue(u"TransNumsT"_s, this, {u"N_TR"_s});
    ContNumbers = new TValue(u"ContNumbers"_s, this, {u"N_CONT"_s});
    MdpList = new TValue(u"MdpList"_s, this, {u"MDP_LIST_N"_s});
    FTeleks = new TValue(u"FTeleks"_s, this, {u"FTELEXTOTT"_s});
    DTeleks = new TValue(u"DTeleks"_s, this, {u"DTELEXTOTT"_s});
    Custom_Out = new TCustom(u"Custom_Out"_s, this, {QString(), u"CUSTOM_OUT"_s, QString()});
    Data_Out = new TValue(u"Data_Out"_s, this, {u"DATA_OUTT"_s});
    N_Lnp_Out = new TValue(u"N_Lnp_Out"_s, this, {u"N_LNP_OUT"_s});
    D_LoadReq = new TValue(u"D_LoadReq"_s, this, {u"D_LOADREQ"_s});
    N_LoadReq = new TValue(u"N_LoadReq"_s, this, {u"N_LOADREQ"_s});
    G35_GTD = new TValue(u"G35_GTD"_s, this, {u"G35_GTD"_s});
    G45 = new TValue(u"G45"_s, this, {u"G45"_s});
    ShipName = new TValue(u"ShipName"_s, this, {u"SHIPNAME"_s});
    N_TTN = new TValue(u"N_TTN"_s, this, {u"G442"_s});
    D_TTN = new TValue(u"D_TTN"_s, this, {u"G442D"_s});
    CUSTOM_LNP = new TValue(u"CUSTOM_LNP"_s, this, {u"CUSTOM_LNP"_s});
    BDC_OUT = new TP8DocTable(u"BDC_OUT"_s, u"Предшествующие документы"_s, 3, this, {u"BDC_OUT"_s}, u"44"_s, u"*"_s);
    N_RETURN = new TValue(u"N_RETURN"_s, this, {u"N_RETURN"_s});
    D_RETURN = new TValue(u"D_RETURN"_s, this, {u"D_RETURN"_s});
    Custom_Out->Code()->OnChange = [this](TValue*) { CustomOutChanged(); };
}

// The one list that finding, saving, loading and clearing walk. A new field left out here would be
// created but neither stored nor emptied with the rest.
std::vector<TGraphParent*> TPril8Addition::ownValues() const {
    return {GoodDkd,   DocType,   ProcCode,  DkdNo,      VidTranspT, TransNumsT, ContNumbers, MdpList,
            FTeleks,   DTeleks,   Custom_Out, Data_Out,  N_Lnp_Out,  D_LoadReq,  N_LoadReq,   G35_GTD,
            G45,       ShipName,  N_TTN,     D_TTN,      CUSTOM_LNP, BDC_OUT,    N_RETURN,    D_RETURN};
}

TGraphMain* TPril8Addition::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = TPrilAddition::FindValue(key, kind))
        return found;
    return FindValueAmong(ownValues(), key, kind);
}

void TPril8Addition::SaveItem(const TWorkAreaSet& areas) {
    TPrilAddition::SaveItem(areas);
    for (TGraphParent* value : ownValues())
        value->SaveToArchive(value == BDC_OUT ? areas[2] : areas[1]);
}

void TPril8Addition::LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    TPrilAddition::LoadItem(areas, descArea, mode);
    for (TGraphParent* value : ownValues()) {
        if (value == BDC_OUT) {
            BDC_OUT->ClearRows();
            BDC_OUT->LoadFromArchive(areas[2], descArea, mode);
        } else {
            value->LoadFromArchive(areas[1], descArea, mode);
        }
    }
}

void TPril8Addition::ClearItem() {
    // Both texts are taken before the base clears and written back last, so they survive whatever
    // the base clearing touches.
    const QString number = N_RETURN->GetText();
    const QString date = D_RETURN->GetText();
    TPrilAddition::ClearItem();
    for (TGraphParent* value : ownValues())
        if (value != BDC_OUT && value != N_RETURN && value != D_RETURN)
            value->Clear();
    BDC_OUT->ClearRows();
    N_RETURN->SetText(number);
    D_RETURN->SetText(date);
}

// Fills CUSTOM_LNP only while it is blank: once an office has been copied, a later change of
// Custom_Out leaves it alone, just as it leaves a typed value.
void TPril8Addition::CustomOutChanged() {
    if (!CUSTOM_LNP->GetText().trimmed().isEmpty())
        return;
    CUSTOM_LNP->SetText(Custom_Out->Code()->GetText());
    if (TArcDocument* doc = Document())
        if (QObject* form = doc->GetBoundForm())
            CUSTOM_LNP->BindControls(form);
}

void TPril8Addition::SetItemNumber(const TConvertRequest& request, int position) {
    TPrilAddition::SetItemNumber(request, position);
    TDclMainInternal& declaration = RegisterSourceDeclaration(request);
    // For position 4 of a declaration with 3 goods there is no source. The base call has set the
    // item number by then, and the values of this kind stay as they were.
    auto* source = position <= declaration.ItemCount() ? dynamic_cast<TAdditionList*>(declaration.Item(position))
                                                       : nullptr;
    if (!source)
        return;
    GoodDkd->Clear();
    DocType->Clear();
    ProcCode->SetText(source->Procs37()->SubSection(1)->GetText() + source->Procs37()->SubSection(2)->GetText() +
                      source->Procs37()->SubSection(3)->GetText());
    DkdNo->SetText(declaration.tzGR53->DKDNumber->GetText());
    VidTranspT->Code()->SetText(declaration.tzGR25->Code()->GetText());
    TransNumsT->SetText(declaration.tzGR18->Descript->GetText());
    ContNumbers->SetText(source->Description()->ContNumbers()->GetText());
    for (TValue* value : {MdpList, FTeleks, DTeleks, Data_Out, N_Lnp_Out, D_LoadReq, N_LoadReq, ShipName})
        value->Clear();
    // Takes the office the header holds at this moment. ConvertFromKind0 fills it from box 7, so
    // an item converted before the header gets whatever stood there earlier.
    if (auto* document = dynamic_cast<TPrilInternal*>(Document()))
        Custom_Out->Assign(document->GetCustSender()->CustSend);
    // The base call above has set Weight from the goods' gross weight, so that call has to come
    // first.
    G35_GTD->SetText(Weight->GetText());
    G45->SetText(source->CustomsPrice()->Current()->SummaVal()->GetText());
    N_TTN->Clear();
    D_TTN->Clear();
    // Without a matching row the number and date stay empty. A row whose date text is no date
    // still gives its number.
    if (const int row = FindGr44Row(*source->Back44(), 2, -1, 1); row > 0) {
        const TBackDataItem* data = source->Back44()->DataItem(row);
        N_TTN->SetText(data->GetField(u"G442"_s).trimmed());
        const QString date = data->GetField(u"G443"_s).trimmed();
        if (IsDateText(date))
            D_TTN->SetText(date);
    }
    CUSTOM_LNP->SetText(declaration.tzGRD->Str(1)->GetText());
    BDC_OUT->ClearRows();
    N_RETURN->Clear();
    D_RETURN->Clear();
}

// --- TPril8Internal ----------------------------------------------------------------------------------

TPril8Internal::TPril8Internal(const QString& className) : TPrilInternal(70, className) {
    // The base constructor leaves dsIdle behind; dsCreating keeps the idle reactions of
    // ChildChanged off while the country and the first item are made.
    const uint8_t before = state_;
    state_ = dsCreating;
    DestCountry = new TCountry(u"DestCountry"_s, this, {u"G17A"_s}, false);
    // The register base made its first goods item before this kind could give its own.
    if (TArcAddition* first = Item(1); first && !dynamic_cast<TPril8Addition*>(first)) {
        // With the list empty, SetCurrentItem(1) finds the index beyond the count and calls
        // CreateItem, which by now gives this class's item. The old item leaves the list before it
        // is deleted, so the list holds no dead pointer.
        items_.erase(items_.begin());
        delete first;
        SetCurrentItem(1);
    }
    state_ = before;
}

TArcAddition* TPril8Internal::CreateItem() {
    return new TPril8Addition(this);
}

// Each amount is rounded before it is added, so the total matches the two-decimal figures: two
// amounts of 10.004 give 20.00, not the 20.01 of the raw sum. The last rounding removes binary
// remainders.
void TPril8Internal::recountTotalCost() {
    double total = 0;
    for (int i = 1; i <= ItemCount(); ++i)
        if (auto* item = dynamic_cast<TPril8Addition*>(Item(i)))
            total += pril8Round2(item->G45->GetAsFloat());
    TValue* cost = GetCargo()->TotalCost;
    cost->SetAsFloat(pril8Round2(total));
    if (QObject* form = GetBoundForm())
        cost->BindControls(form);
}

void TPril8Internal::ChildChanged(TGraphParent* changed) {
    auto* current = dynamic_cast<TPril8Addition*>(CurrentItem());
    // Of the amounts, only the current item's G45 is watched. The call goes straight to
    // TArcDocument, so goodsCountChanged of the register base does not run for tzGR05 here.
    // Setting the total cost matches neither condition, so a recount does not start another.
    if (state_ == dsIdle && ((current && changed == current->G45) || changed == GetCargo()->tzGR05)) {
        TArcDocument::ChildChanged(changed);
        recountTotalCost();
        return;
    }
    if (state_ == dsIdle && changed == GetDocBook()->DocPost->Code()) {
        TArcDocument::ChildChanged(changed);
        // An office already entered for an item survives a new post. Only the current item's
        // office is bound to the form again.
        for (int i = 1; i <= ItemCount(); ++i)
            if (auto* item = dynamic_cast<TPril8Addition*>(Item(i));
                item && item->Custom_Out->Code()->GetText().trimmed().isEmpty())
                item->Custom_Out->Assign(GetDocBook()->DocPost);
        if (QObject* form = GetBoundForm(); form && current)
            current->Custom_Out->BindControls(form);
        return;
    }
    TPrilInternal::ChildChanged(changed);
}

void TPril8Internal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const TDocStateScope loading(*this, dsLoading, state_);
    DestCountry->LoadFromArchive(areas[0], descArea, mode);
    TPrilInternal::LoadHeader(areas, descArea, mode);
}

TGraphMain* TPril8Internal::FindHeaderValue(const QString& key, int keyKind) {
    if (TGraphMain* found = DestCountry->FindValue(key, keyKind))
        return found;
    if (TGraphMain* found = TPrilInternal::FindHeaderValue(key, keyKind))
        return found;
    // The current goods item is asked last, so its value is found only if no header value answers
    // to the key.
    return CurrentItem() ? CurrentItem()->FindValue(key, keyKind) : nullptr;
}

void TPril8Internal::SaveHeader(const TWorkAreaSet& areas) {
    if (areas[0] == 0)
        return;
    const TDocStateScope saving(*this, dsSaving, dsIdle);
    DestCountry->SaveToArchive(areas[0]);
    TPrilInternal::SaveHeader(areas);
}

int TPril8Internal::TypeCodeOf(int16_t area) {
    const int code = exportVersionDate() != 0 ? 4 : 1;
    // Stored codes 1 to 3 count as 1. With a dated version the code is 4, so a stored 2 marks the
    // document modified; without a date a stored 3 counts as 1 and does not. The result is the
    // settings' code, which LoadDocumentHeader passes on as the loading mode.
    int stored = ReadTypeCode(area);
    if (stored >= 1 && stored <= 3)
        stored = 1;
    if (stored != code)
        SetModified(true);
    return code;
}

void TPril8Internal::ConvertFromKind0(const TConvertRequest& request) {
    // Has to run first: it clears the post and the sending office and sets the form number from
    // NBlank, and would undo the lines below if it came after them.
    TPrilInternal::ConvertFromKind0(request);
    TDclMainInternal& declaration = RegisterSourceDeclaration(request);
    DestCountry->Assign(declaration.tzGR17);
    TDocBook* book = GetDocBook();
    book->DocNumber->SetText(declaration.tzGR07->GetText());
    auto* first = dynamic_cast<TAdditionList*>(declaration.Item(1));
    book->BlankNo->SetText(first ? first->BlankNumber()->GetText() : QString());
    book->DocPost->Assign(declaration.tzGR29);
    // Only a box 7 that passes CheckDocNumber gives an office, its first five characters;
    // otherwise the sending office stays as the base left it, cleared.
    if (const QString box7 = declaration.tzGR07->GetText(); CheckDocNumber(box7, true, false))
        GetCustSender()->CustSend->Code()->SetText(box7.left(5));
}
