/*
 * Extends the PRIL6 goods item and document with the values a TIR carnet adds. The find, load,
 * save, clear and convert overrides run the base step first and then repeat it over the added
 * values. Goods item values use work area 1 of the set, header values the area that AreaOf picks.
 * An edit of a Gr12 line comes in through ChildChanged, and Gr12Changed then updates the states of
 * its lines and the total. Both document constructors replace the goods items made by their base,
 * so that their own CreateItem supplies them.
 */
#include "model/transit/TirInternal.h"

#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/Sclad.h"
#include "model/transit/DKDParts.h"
#include "model/transit/DocBook.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

// A further receiver of the carnet by the position of the organisation block's field list.
QStringList carnetReceiverFields(const QString& name, const QString& address, const QString& inn,
                                 const QString& kpp, const QString& prefix) {
    // Positions not set below stay empty strings, so the block gets names for these five fields
    // alone; the index decides which field a name belongs to.
    QStringList fields(TFirmLabel::FieldNameCount);
    fields[2] = name;
    fields[4] = address;
    fields[11] = inn;
    fields[20] = kpp;
    fields[21] = prefix;
    return fields;
}

}  // namespace

// Reads the number a text starts with and ignores the rest: "12.5 kg" gives 12.5, "1.2.3" gives
// 1.2 because a second point ends the number, "12,5" gives 12. An empty text, a lone sign or
// leading letters give 0.
double LeadingAmount(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    bool point = false;
    while (end < t.size() && (t[end].isDigit() || (t[end] == u'.' && !point))) {
        point = point || t[end] == u'.';
        ++end;
    }
    bool ok = false;
    const double amount = t.left(end).toDouble(&ok);
    return ok ? amount : 0;
}

// --- TTirAddition ------------------------------------------------------------------------------------

TTirAddition::TTirAddition(TArcDocument* document, const QString& className) : TPril6Addition(document, className) {
    DocDost = new TValue(u"DocDost"_s, this, {u"N_DOK_DSTT"_s});
    WListNo = new TValue(u"WListNo"_s, this, {u"W_LIST_NOT"_s});
    tzG442REGNU = new TValue(u"tzG442REGNU"_s, this, {u"G442REGNU"_s});
}

TGraphMain* TTirAddition::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = TPril6Addition::FindValue(key, kind))
        return found;
    return FindValueAmong({DocDost, WListNo, tzG442REGNU}, key, kind);
}

void TTirAddition::SaveItem(const TWorkAreaSet& areas) {
    TPril6Addition::SaveItem(areas);
    // The same work area as in LoadItem; the two must stay in step or the values come back from
    // another table.
    for (TValue* value : {DocDost, WListNo, tzG442REGNU})
        value->SaveToArchive(areas[1]);
}

void TTirAddition::LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    TPril6Addition::LoadItem(areas, descArea, mode);
    for (TValue* value : {DocDost, WListNo, tzG442REGNU})
        value->LoadFromArchive(areas[1], descArea, mode);
}

void TTirAddition::ClearItem() {
    TPril6Addition::ClearItem();
    for (TValue* value : {DocDost, WListNo, tzG442REGNU})
        value->Clear();
}

void TTirAddition::SetItemNumber(const TConvertRequest& request, int position) {
    TPril6Addition::SetItemNumber(request, position);
    // These values are not taken from the declaration, so they are emptied rather than left over
    // from the item's earlier content.
    for (TValue* value : {DocDost, WListNo, tzG442REGNU})
        value->Clear();
}

// --- TTir6Addition -----------------------------------------------------------------------------------

TTir6Addition::TTir6Addition(TArcDocument* document, const QString& className)
    : TPril6Addition(document, className) {
    GListNo = new TValue(u"GListNo"_s, this, {u"G_LIST_NOT"_s});
}

TGraphMain* TTir6Addition::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = TPril6Addition::FindValue(key, kind))
        return found;
    return GListNo->FindValue(key, kind);
}

void TTir6Addition::SaveItem(const TWorkAreaSet& areas) {
    TPril6Addition::SaveItem(areas);
    GListNo->SaveToArchive(areas[1]);
}

void TTir6Addition::LoadItem(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    TPril6Addition::LoadItem(areas, descArea, mode);
    GListNo->LoadFromArchive(areas[1], descArea, mode);
}

void TTir6Addition::takeGreenSheet() {
    // Outside a register document the cast gives null and GListNo keeps what it had.
    if (const auto* document = dynamic_cast<const TPrilInternal*>(Document()))
        GListNo->SetAsInteger(document->GetDocBook()->DocListGreen->GetAsInteger());
}

void TTir6Addition::ClearItem() {
    TPril6Addition::ClearItem();
    // A cleared item is therefore not blank here: GListNo again holds the document's current
    // DocListGreen number.
    takeGreenSheet();
}

void TTir6Addition::SetItemNumber(const TConvertRequest& request, int position) {
    TPril6Addition::SetItemNumber(request, position);
    takeGreenSheet();
}

// --- TTirInternal ------------------------------------------------------------------------------------

TTirInternal::TTirInternal(uint8_t kind, const QString& className) : TPril6Internal(kind, className) {
    // Narrower than the check in TPrilInternal, which also lets kinds 63 and 70 through.
    if (kind != 56 && kind != 49)
        throw rtl::Exception(u"Неизвестный вид книжки МДП: %1"_s.arg(kind));
    const uint8_t before = state_;
    // While the state is dsCreating, ChildChanged does not enter its Gr12 branch; the former state
    // returns at the end.
    state_ = dsCreating;
    FileNames = new TStrLines(u"FileNames"_s, this, {u"PIGEONFILE"_s, u"GTK_FNAME"_s});
    Dates = new TStrLines(u"Dates"_s, this, {u"D_STAT"_s, u"DAT_PODTV"_s, u"DATA_DOSTP"_s});
    HolderIDN = new TValue(u"HolderIDN"_s, this, {u"HOLDERIDN"_s});
    Recver2 = new TFirmLabel(u"Recver2"_s, this,
                             carnetReceiverFields(u"G082S"_s, u"G083S"_s, u"INN_R2"_s, u"KPP_R2"_s, u"RC2_"_s), 2);
    Recver3 = new TFirmLabel(u"Recver3"_s, this,
                             carnetReceiverFields(u"G082T"_s, u"G083T"_s, u"INN_R3"_s, u"KPP_R3"_s, u"RC3_"_s), 2);
    Gr12 = TStrLines::CreateNumbered(u"Gr12"_s, this, u"FV12_"_s, 6);
    // The kinds' goods items were made before the carnet could give its own.
    while (ItemCount() > 0) {
        // During a base constructor a virtual call reaches the base's own CreateItem, so the items
        // made there lack the carnet fields.
        delete items_.back();
        items_.pop_back();
    }
    // With the list empty, number 1 lies beyond it, so this call appends a new item through
    // CreateItem and makes it current.
    SetCurrentItem(1);
    state_ = before;
}

// The one list that load, search, save and conversion go through; a new header value has to be
// added here to take part in them.
std::vector<TGraphParent*> TTirInternal::carnetValues() const {
    return {FileNames, Dates, HolderIDN, Recver2, Recver3, Gr12};
}

TArcAddition* TTirInternal::CreateItem() {
    return new TTirAddition(this);
}

void TTirInternal::Gr12Changed(int line) {
    if (line <= 0 || line >= Gr12->LineCount())
        return;
    QObject* form = GetBoundForm();
    const auto setState = [form](TValue* value, bool editable) {
        const uint8_t state = editable ? fsEditable : fsNotApplicable;
        // An unchanged state returns early, which spares the control a needless rebinding.
        if (value->GetState() == state)
            return;
        value->SetState(state);
        if (form)
            value->BindControls(form);
    };
    const auto filled = [this](int i) { return !Gr12->GetLineText(i).trimmed().isEmpty(); };
    if (line <= 3)
        for (int i = 1; i <= 3; ++i) {
            setState(Gr12->Line(i), filled(i) || i == 1 || filled(i - 1));
            setState(Gr12->Line(i + 3), filled(i));
        }
    double total = 0;
    for (int i = 4; i <= 6; ++i)
        if (Gr12->Line(i)->GetState() == fsEditable)
            total += LeadingAmount(Gr12->GetLineText(i));
    Gr12->Line(0)->SetAsFloat(total);
    if (form)
        Gr12->Line(0)->BindControls(form);
}

void TTirInternal::ChildChanged(TGraphParent* changed) {
    if (Gr12 && (state_ == dsIdle || state_ == dsLoading))
        if (const int line = Gr12->IndexOfLine(dynamic_cast<TValue*>(changed)); line > 0) {
            // Gr12 lines above 0 go straight to TArcDocument, past the handling in TPril6Internal;
            // the total line and all other values take the usual path below.
            TArcDocument::ChildChanged(changed);
            Gr12Changed(line);
            return;
        }
    TPril6Internal::ChildChanged(changed);
}

void TTirInternal::LoadHeader(const TWorkAreaSet& areas, int16_t descArea, int mode) {
    const TDocStateScope loading(*this, dsLoading, state_);
    TPril6Internal::LoadHeader(areas, descArea, mode);
    for (TGraphParent* value : carnetValues())
        value->LoadFromArchive(AreaOf(value, areas), descArea, mode);
    Gr12Changed(1);
}

TGraphMain* TTirInternal::FindHeaderValue(const QString& key, int keyKind) {
    if (TGraphMain* found = TPril6Internal::FindHeaderValue(key, keyKind))
        return found;
    for (TGraphParent* value : carnetValues())
        if (TGraphMain* found = value->FindValue(key, keyKind))
            return found;
    return nullptr;
}

void TTirInternal::SaveHeader(const TWorkAreaSet& areas) {
    if (areas[0] == 0)
        return;
    const TDocStateScope saving(*this, dsSaving, dsIdle);
    TPril6Internal::SaveHeader(areas);
    // Set again so that the carnet values are saved under dsSaving too, whatever state the base
    // save leaves behind.
    state_ = dsSaving;
    for (TGraphParent* value : carnetValues())
        value->SaveToArchive(AreaOf(value, areas));
}

int TTirInternal::TypeCodeOf(int16_t area) {
    const int stored = ReadTypeCode(area);
    // A stored code from 1 to 4 is kept as it is; with 0 or 5, for example, the base decides.
    if (stored >= 1 && stored <= 4)
        return stored;
    return TPril6Internal::TypeCodeOf(area);
}

void TTirInternal::ConvertFromKind0(const TConvertRequest& request) {
    TPril6Internal::ConvertFromKind0(request);
    for (TGraphParent* value : carnetValues())
        value->Clear();
}

// --- TTir6Internal -----------------------------------------------------------------------------------

TTir6Internal::TTir6Internal(const QString& className) : TTirInternal(49, className) {
    const uint8_t before = state_;
    state_ = dsCreating;
    // The TTirInternal constructor could only make TTirAddition items, so they are replaced once
    // more, now by TTir6Addition.
    while (ItemCount() > 0) {
        delete items_.back();
        items_.pop_back();
    }
    SetCurrentItem(1);
    state_ = before;
}

TArcAddition* TTir6Internal::CreateItem() {
    auto* item = new TTir6Addition(this);
    // A new item starts with the document's tzSclad, when there is one.
    if (tzSclad)
        item->tzScladT->Assign(tzSclad);
    return item;
}

int TTir6Internal::TypeCodeOf(int16_t area) {
    // Goes past TTirInternal on purpose of the call's qualifier: the stored code from 1 to 4 gets
    // no precedence for this kind.
    return TPril6Internal::TypeCodeOf(area);
}

void TTir6Internal::ChildChanged(TGraphParent* changed) {
    TValue* green = GetDocBook()->DocListGreen;
    // Outside dsIdle, as during a load, the new number is not spread, so the items keep their own
    // GListNo.
    if (changed != green || state_ != dsIdle) {
        TTirInternal::ChildChanged(changed);
        return;
    }
    TTirInternal::ChildChanged(changed);
    // Zero leaves the items' numbers untouched.
    if (green->GetAsInteger() == 0)
        return;
    QObject* form = GetBoundForm();
    for (int i = 1; i <= ItemCount(); ++i)
        if (auto* item = dynamic_cast<TTir6Addition*>(Item(i))) {
            // Overwrites the number in all goods items, including one entered by hand; just the
            // current item is rebound to the form.
            item->GListNo->SetText(green->GetText());
            if (form && item == CurrentItem())
                item->GListNo->BindControls(form);
        }
}
