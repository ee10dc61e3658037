/*
 * Extends the cargo declaration with the values of the delivery control, at document level and in
 * each goods item. Loading, saving, searching and clearing run the base class first and then
 * handle the added values: header values go through areas[0], those of a goods item through
 * areas[1], the drivers through areas[2]. Conversion merges the source's boxes by name first and
 * only then overwrites or empties those that mean something else here, so its steps cannot be
 * swapped freely. The document state is switched around construction, loading and saving and put
 * back afterwards.
 */
#include "model/transit/DkdMainInternal.h"

#include "core/base/CommonErrors.h"
#include "core/data/EngineText.h"
#include "core/ui/DrawGridEvents.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Box44Text.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/BackMemValue.h"
#include "model/documents/Valute.h"
#include "model/transit/DKDCommon.h"
#include "model/transit/DocBook.h"
#include "model/transit/Drivs44.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/Value.h"
#include "platform/xbase/Sx.h"

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// The names count by position, so the empty entries must stay: they keep FV47D1 at index 6 and
// FV47B1A at index 11.
const QStringList kDkdPaymentFields{
    u"FV47A1"_s, u"FV47B1"_s, u"FV47C1"_s, u"FV47C01"_s, QString(),   QString(),   u"FV47D1"_s,
    u"FV47E1"_s, u"FV47D01"_s, QString(), QString(),    u"FV47B1A"_s, u"FV47C1A"_s, u"FV47G1"_s,
    u"FV47H1"_s, u"FV47I1"_s, u"FV47KB1"_s};

// The source item's box 44 rows of a document code without a sub-number, as (number, date) pairs; rows
// without a number are left out, a date that is none comes empty.
QList<std::pair<QString, QString>> dkdDocumentRows(TBackTable* table, int code) {
    QList<std::pair<QString, QString>> rows;
    if (!table)
        return rows;
    const QString numberField = BackFieldName(table, u"G442"_s);
    const QString dateField = BackFieldName(table, u"G443"_s);
    // Each search resumes one row after the last match, so a row is taken once; a result of 0 or
    // less ends the loop. A row skipped for its blank number still advances the search.
    for (int at = FindGr44Row(*table, code, 0, 1); at > 0; at = FindGr44Row(*table, code, 0, at + 1)) {
        const TBackDataItem* row = table->DataItem(at);
        const QString number = row->GetField(numberField).trimmed();
        if (number.isEmpty())
            continue;
        const QString date = row->GetField(dateField).trimmed();
        rows.append({number, DateEditValue(date) != 0 ? date : QString()});
    }
    return rows;
}

// The NTRANS pairs of the rows of a vehicle table, joined with ", "; empty without the table.
QString dkdVehicleNumbers(TGraphParent* node) {
    // The cast gives null for a null node as well as for a node of another type, so a FindChild
    // result can be passed in unchecked.
    auto* table = dynamic_cast<TBackTable*>(node);
    if (!table)
        return {};
    QStringList numbers;
    for (int i = 1; i <= table->RowCount(); ++i)
        if (const TBackDataItem* row = table->DataItem(i))
            numbers << row->GetField(u"NTRANS"_s);
    return numbers.join(u", "_s);
}

}  // namespace

// --- TDkdAdditionList ------------------------------------------------------------------------------

TDkdAdditionList::TDkdAdditionList(TArcDocument* document, const QString& className)
    : TAdditionList(document, className) {
    // The document, if there is one, stays in dsCreating while the values attach themselves, and
    // then gets back the state it had, since items are also made for documents that are already in
    // use.
    const uint8_t before = document ? document->GetState() : dsIdle;
    if (document)
        document->SetState(dsCreating);
    tzGR33Dost = new TValue(u"tzGR33Dost"_s, this, {u"FV33A"_s});
    tzGR221Dost = new TValute(u"tzGR221Dost"_s, this, {QString(), u"VALTOV"_s, QString(), QString(), QString()}, 4);
    tzGR35Dost = new TValue(u"tzGR35Dost"_s, this, {u"FV35A"_s});
    tzGR42Dost = new TValue(u"tzGR42Dost"_s, this, {u"FV42A"_s});
    tzD_TOVAR = new TValue(u"tzD_TOVAR"_s, this, {u"D_TOVAR"_s});
    PrevGreenL = new TValue(u"PrevGreenL"_s, this, {u"FV405"_s});
    Payment = new TPenalty(u"tzGR47[%1]"_s.arg(PaymentKindName(0)), this, GetDocKind(), false, kDkdPaymentFields);
    DELIV_PPP = new TValue(u"DELIV_PPP"_s, this, {u"DELIV_PPP"_s});
    // The key belongs to the base's box 40 line, but its change decides on a value of this class.
    // LoadItem fires the same handler by hand.
    Line40()->Key->OnChange = [this](TValue*) { PrevDocKindChanged(); };
    if (document)
        document->SetState(before);
}

// Saving, loading and clearing all walk this one list, so a new stored value belongs here and also
// in FindValue. Payment is left out, which is why ClearItem and SetItemNumber clear it separately.
std::vector<TGraphParent*> TDkdAdditionList::deliveredValues() const {
    return {tzGR33Dost, tzGR221Dost, tzGR35Dost, tzGR42Dost, tzD_TOVAR, PrevGreenL, DELIV_PPP};
}

TGraphMain* TDkdAdditionList::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = TAdditionList::FindValue(key, kind))
        return found;
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{tzGR33Dost, tzGR221Dost, tzGR35Dost, tzGR42Dost,
                                                                   tzD_TOVAR, PrevGreenL, Payment, DELIV_PPP})
        if (TGraphMain* found = node->FindValue(key, kind))
            return found;
    return nullptr;
}

void TDkdAdditionList::SaveItem(const TWorkAreaSet& areas) {
    TAdditionList::SaveItem(areas);
    for (TGraphParent* node : deliveredValues())
        node->SaveToArchive(areas[1]);
}

void TDkdAdditionList::LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    TAdditionList::LoadItem(areas, descArea, mode);
    for (TGraphParent* node : deliveredValues())
        node->LoadFromArchive(areas[1], descArea, mode);
    // Fired explicitly so that the state of PrevGreenL matches the loaded kind even if loading
    // itself reported no change.
    Line40()->Key->DoChange();
}

void TDkdAdditionList::ClearItem() {
    TAdditionList::ClearItem();
    for (TGraphParent* node : deliveredValues())
        node->Clear();
    Payment->ClearValues();
}

void TDkdAdditionList::SetItemNumber(const TConvertRequest& request, int position) {
    TAdditionList::SetItemNumber(request, position);
    // The base has just filled the item from the source, so box 44 is emptied here before it is
    // rebuilt; otherwise the source's own rows and text would stay beside the new lines.
    Docs44()->ClearFields();
    Memo44()->Clear();
    Back44()->ClearRows();
    // Without a source, or with an item of another type, rows is null, dkdDocumentRows returns
    // nothing and box 44 simply stays empty.
    auto* source = dynamic_cast<TAdditionList*>(request.Source ? request.Source->Item(position) : nullptr);
    TBackTable* rows = source ? source->Back44() : nullptr;
    // Only the first numbered row of a code is used. Its date is set only when valid, so otherwise
    // the line keeps the blank left by ClearFields.
    const auto firstRow = [rows](int code, TInfoLine* line) {
        const auto found = dkdDocumentRows(rows, code);
        if (found.isEmpty())
            return;
        line->Number->SetText(found.first().first);
        if (!found.first().second.isEmpty())
            line->DateFrom->SetText(found.first().second);
    };
    firstRow(1, Docs44()->Line1);
    firstRow(6, Docs44()->Line4);
    // All transport documents share one line: a row 12 with date D and a row 15 without a valid
    // date give "12 от D, 15".
    QStringList transport;
    for (const auto& [number, date] : dkdDocumentRows(rows, 2))
        transport << (date.isEmpty() ? number : number + u" от "_s + date);
    if (!transport.isEmpty())
        Docs44()->Line2->Number->SetText(transport.join(u", "_s));
    Payment->ClearValues();
}

void TDkdAdditionList::PrevDocKindChanged() {
    // The comparison is numeric, so "3" and "03" both open the field, while blank or non-numeric
    // text converts to 0 and closes it. With a bound form the value is bound again so that its
    // control follows the new state.
    PrevGreenL->SetState(Line40()->Key->GetText().trimmed().toInt() == 3 ? fsEditable : fsNotApplicable);
    if (TArcDocument* doc = Document())
        if (QObject* form = doc->GetBoundForm())
            PrevGreenL->BindControls(form);
}

// --- TDkdMainInternal ------------------------------------------------------------------------------

TDkdMainInternal::TDkdMainInternal(const QString& className) : TDclMainInternal(7, className) {
    const TDocStateScope creating(*this, dsCreating, dsIdle);
    // The cargo declaration made its first goods item before this kind could give its own.
    if (TArcAddition* first = Item(1); first && !dynamic_cast<TDkdAdditionList*>(first)) {
        // While the base constructor runs, C++ calls the base's CreateItem, not the override
        // below. The item leaves the list before it is deleted, so the list never holds a dangling
        // pointer, and the preference code is set again because the replaced item took its own
        // with it.
        items_.erase(items_.begin());
        delete first;
        SetCurrentItem(1);
        if (auto* item = dynamic_cast<TAdditionList*>(Item(1)))
            item->Prefer()->SetCodes(u"ООООО"_s);
    }
    DKDCommon = new TDKDData(u"DKDCommon"_s, 7, this);
    tzGR54Phone = new TValue(u"tzGR54Phone"_s, this, {u"FV54PHONE"_s});
    tzGR_Volume = new TValue(u"tzGR_Volume"_s, this, {u"DTC_VOLUME"_s});
    tzDrivs44 = new TDrivs44(u"tzDrivs44"_s, u"Список водителей"_s, 3, this, {u"DRIVS44"_s}, u"44"_s, u"D"_s);
}

TArcAddition* TDkdMainInternal::CreateItem() {
    return new TDkdAdditionList(this);
}

void TDkdMainInternal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    // The scope returns the document to the state it had on entry, although dsLoading is set
    // further down.
    const TDocStateScope restore(*this, state_, state_);
    TDclMainInternal::LoadHeader(areas, descArea, mode);
    // A mode outside 1 to 4 leaves the regime as the base loaded it.
    if (mode >= 1 && mode <= 4)
        tzGR01->RCode()->SetText(mode == 3 ? u"МТТ"_s : u"ВТТ"_s);
    tzGR14->Role = 3;
    SetState(dsLoading);
    DKDCommon->LoadValues(areas[0], descArea, mode);
    tzGR54Phone->LoadFromArchive(areas[0], descArea, mode);
    tzGR_Volume->LoadFromArchive(areas[0], descArea, mode);
    // Emptied first so that no driver of a previously loaded document survives.
    tzDrivs44->ClearRows();
    tzDrivs44->LoadFromArchive(areas[2], descArea, mode);
}

void TDkdMainInternal::SaveHeader(const TWorkAreaSet& areas) {
    TDclMainInternal::SaveHeader(areas);
    // Without a header area there is nothing to write the added values to; the base call has
    // already been made by then.
    if (areas[0] == 0)
        return;
    const TDocStateScope saving(*this, dsSaving, dsIdle);
    DKDCommon->SaveValues(areas[0]);
    tzGR54Phone->SaveToArchive(areas[0]);
    tzGR_Volume->SaveToArchive(areas[0]);
    tzDrivs44->SaveToArchive(areas[2]);
}

TGraphMain* TDkdMainInternal::FindHeaderValue(const QString& key, int keyKind) {
    if (TGraphMain* found = TDclMainInternal::FindHeaderValue(key, keyKind))
        return found;
    for (TGraphParent* node : std::initializer_list<TGraphParent*>{DKDCommon, tzGR54Phone, tzGR_Volume, tzDrivs44})
        if (TGraphMain* found = node->FindValue(key, keyKind))
            return found;
    return nullptr;
}

// The stored code wins only if it is one of the four accepted; a stored 0 with a direction
// starting with "ИМ" gives 2. Area 0 means the document in memory, any other area its current
// record.
int TDkdMainInternal::TypeCodeOf(int16_t area) {
    const int stored = ReadTypeCode(area);
    if (stored == 1 || stored == 2 || stored == 3 || stored == 6)
        return stored;
    QString direction;
    if (area == 0) {
        direction = DKDCommon->DocBook->DocType->GetText();
    } else {
        // The sx_ calls work on the selected area, so the selection must last until the field is
        // read. If the table lacks the field, direction stays empty and the result is 1.
        const TAreaSelection selection(area);
        const QString field = DKDCommon->DocBook->DocType->StoredFieldName();
        if (!field.isEmpty() && sx_FieldNum(field.toStdString()) > 0)
            direction = FromEngineText(sx_GetString(field.toStdString()));
    }
    direction = direction.left(2);
    if (direction == u"ТР"_s)
        return 3;
    if (direction == u"ПР"_s)
        return 6;
    if (direction == u"ИМ"_s)
        return 2;
    return 1;
}

void TDkdMainInternal::ConvertFromKind0(const TConvertRequest& request) {
    TArcDocument* source = request.Source;
    if (!source)
        throw EInvalidConversion();
    const int count = std::min(ChildCount(), source->ChildCount());
    // The index runs over this document's children only; the counterpart is found by name, so
    // positions may differ. Goods items are passed over here, as SetItemNumber converts them.
    for (int i = 0; i < count; ++i) {
        TGraphParent* child = Child(i);
        if (dynamic_cast<TAdditionNode*>(child))
            continue;
        if (TGraphParent* same = source->FindChild(child->Name()))
            child->MergeFrom(same, true);
    }
    // Must follow the merge, which brings the source's direction into box 1. The type is then set
    // to 0, a code TypeCodeOf does not accept, so the direction decides.
    DKDCommon->DocBook->DocType->SetText(tzGR01->RType()->GetText());
    TypeValue()->SetText(u"0"_s);
    KeyValue()->SetText(u"0"_s);
    tzGR14->Clear();
    // These replace whatever the merge brought in; a source without the vehicle table leaves the
    // text empty.
    tzGR18->Descript->SetText(dkdVehicleNumbers(source->FindChild(u"tzGR18Back"_s)));
    tzGR21->Descript->SetText(dkdVehicleNumbers(source->FindChild(u"tzGR21Back"_s)));
    tzGR47Double->Clear();
    tzGR47_Totl->Clear();
    for (int group = 0; group < 2; ++group)
        if (TPenalty* line = PaymentLines(group))
            line->ClearValues();
    // Of box 54 only the date is kept: the merged fields are all cleared and the date, empty if
    // the source has none, is written back.
    const auto* sourceBox54 = dynamic_cast<TGtdRegistr*>(source->FindChild(u"tzGR54"_s));
    const QString date = sourceBox54 && sourceBox54->Date ? sourceBox54->Date->GetText() : QString();
    tzGR54->ClearFields();
    tzGR54->Date->SetText(date);
}

void TDkdMainInternal::RefreshReferences() {
    TDclMainInternal::RefreshReferences();
    // Every goods item is visited, not just the current one, as each has its own currency.
    for (int i = 1; i <= ItemCount(); ++i)
        if (auto* item = dynamic_cast<TDkdAdditionList*>(Item(i)))
            item->tzGR221Dost->LookupCurrency(TValute::lmByCode);
}

void TDkdMainInternal::SetPaymentsHighlight(QObject* form, uint8_t kind) {
    auto* item = dynamic_cast<TDkdAdditionList*>(CurrentItem());
    // An unchanged highlight returns early, sparing the rebind. Without a form the new highlight
    // is still stored.
    if (!item || item->Payment->Highlight() == kind)
        return;
    item->Payment->SetHighlight(kind);
    if (form)
        item->Payment->BindControls(form);
}
