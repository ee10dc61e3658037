/*
 * Builds and maintains the principal's block by letting the organisation base do its part first
 * and then handling the seven nodes this class adds. The constructor turns eleven stored field
 * names into the names the base and the new nodes need, deriving the ones not given from a base
 * name plus a suffix. Load, save, clear, copy and search all walk the same nodes. The account
 * marks R and V are fixed labels: they are written again after construction, load and clear, and
 * the emptiness test leaves them out.
 */
#include "model/declaration/Carrier.h"

#include "core/text/TextEdit.h"
#include "model/boxes/Custom.h"
#include "model/boxes/Schet.h"
#include "model/declaration/FromWhere.h"
#include "model/declaration/InfoLine.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// An empty base gives an empty name, never a bare suffix such as "_1". Names are cut to 11
// characters, so a base over nine characters would lose part of a two-character suffix.
QString derived(const QString& base, const QString& suffix) {
    return base.isEmpty() ? QString() : (base + suffix).left(11);
}

// The organisation's 22 names from the principal's 11.
QStringList firmNames(const QStringList& c) {
    QStringList p(TFirmLabel::FieldNameCount);
    p[11] = c[0];
    p[2] = c[1];
    // Without an address field both slots come from the name field: "FV50B" gives "FV50B_2" here
    // and "FV50B_1" below. With one, slot 4 is the address field itself and slot 3 adds "_1" to
    // it.
    p[4] = c[2].isEmpty() ? derived(c[1], u"_2"_s) : c[2];
    p[3] = c[2].isEmpty() ? derived(c[1], u"_1"_s) : derived(c[2], u"_1"_s);
    p[12] = c[6];
    p[13] = !c[6].isEmpty() && c[6].size() <= 8 ? derived(c[6], u"_D"_s) : QString();
    p[19] = c[8];
    p[20] = c[9];
    p[21] = c[10];
    return p;
}

// The result has exactly eleven entries, which the fixed indexes in firmNames and the constructor
// rely on.
QStringList carrierNames(const QStringList& fieldNames) {
    QStringList c;
    for (int i = 0; i < 11; ++i)
        c << DocLineFieldName(fieldNames, i).left(11);
    return c;
}

// An account: bank name, no address, the number, no office, the bank's code.
QStringList accountNames(const QString& base) {
    return {derived(base, u"_1"_s), QString(), base, QString(), derived(base, u"_2"_s)};
}

// The account's own data; its mark (R or V) and holder's INN are the principal's, not the account's.
bool accountEmpty(const TSchet* account) {
    // The mark is left out because markAccounts keeps it filled, so counting it would make IsEmpty
    // false for every principal. The INN is left out because StoreInReference copies it in from
    // the organisation.
    QString joined;
    for (const TValue* v : {account->Schet(), account->OKPOB(), account->Bank(), account->AdrB(),
                            account->Custom()->Code(), account->Custom()->NameValue()})
        joined += v->GetText();
    return IsBlank(joined);
}

}  // namespace

TCarrier::TCarrier(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TFirmLabel(name, parent, firmNames(carrierNames(fieldNames)), 6) {
    const QStringList c = carrierNames(fieldNames);
    Busy = true;
    Rub = new TSchet(u"Rub"_s, this, accountNames(c[3]));
    Val = new TSchet(u"Val"_s, this, accountNames(c[4]));
    markAccounts();
    DateDost = new TValue(u"DateDost"_s, this, {c[5]});
    Sbory = new TValue(u"Sbory"_s, this, {c[7]});
    // With the base "G50" the four names become "G506D", "G506A", "G506BN" and "G506B".
    Srok50 = new TValue(u"Srok50"_s, this, {derived(c[10], u"6D"_s)});
    Prim50 = new TMemValue(u"Prim50"_s, this, {derived(c[10], u"6A"_s)});
    TPP50 = new TCustom(u"TPP50"_s, this, {derived(c[10], u"6BN"_s), derived(c[10], u"6B"_s), QString()});
    Busy = false;
}

void TCarrier::markAccounts() {
    Rub->Prizr()->SetTextDirect(u"R"_s);
    Val->Prizr()->SetTextDirect(u"V"_s);
}

void TCarrier::Assign(TGraphParent* source) {
    TFirmLabel::Assign(source);
    auto* other = dynamic_cast<TCarrier*>(source);
    // A plain organisation as source fills only the organisation part; the accounts, dates and
    // office keep what they had.
    if (!other || other == this)
        return;
    Rub->Assign(other->Rub);
    Val->Assign(other->Val);
    DateDost->Assign(other->DateDost);
    Sbory->Assign(other->Sbory);
    Srok50->Assign(other->Srok50);
    Prim50->Assign(other->Prim50);
    TPP50->Assign(other->TPP50);
}

bool TCarrier::StoreInReference(int mode) {
    const bool stored = TFirmLabel::StoreInReference(mode);
    if (stored)
        for (TSchet* account : {Rub, Val}) {
            // The INN must be in place before the account is stored. The accounts' own outcome
            // does not alter the result, which speaks for the organisation alone.
            SetValueTextSilently(account->INN(), Inn->GetText());
            account->StoreInReference(1);
        }
    return stored;
}

void TCarrier::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    TFirmLabel::LoadFromArchive(workArea, descWorkArea, mode);
    Rub->LoadValues(workArea, descWorkArea, mode);
    Val->LoadValues(workArea, descWorkArea, mode);
    // Must follow both account loads, since a load may overwrite the marks.
    markAccounts();
    // The cast gives the list one element type; without it the braces would mix TValue and
    // TMemValue pointers and not compile.
    for (TValue* v : {DateDost, Sbory, Srok50, static_cast<TValue*>(Prim50)})
        v->LoadFromArchive(workArea, descWorkArea, mode);
    TPP50->LoadValues(workArea, descWorkArea, mode);
}

void TCarrier::SaveToArchive(int16_t workArea) {
    TFirmLabel::SaveToArchive(workArea);
    Rub->SaveValues(workArea);
    Val->SaveValues(workArea);
    for (TValue* v : {DateDost, Sbory, Srok50, static_cast<TValue*>(Prim50)})
        v->SaveToArchive(workArea);
    TPP50->SaveValues(workArea);
}

void TCarrier::Clear() {
    TFirmLabel::Clear();
    Rub->ClearValues();
    Val->ClearValues();
    markAccounts();
    for (TValue* v : {DateDost, Sbory, Srok50, static_cast<TValue*>(Prim50)})
        v->Clear();
    TPP50->ClearValues();
}

TGraphMain* TCarrier::FindItem(const QString& key, int kind) {
    if (TGraphMain* found = TFirmLabel::FindItem(key, kind))
        return found;
    for (TGraphParent* n : std::initializer_list<TGraphParent*>{Rub, Val, DateDost, Sbory, Srok50, Prim50, TPP50})
        if (TGraphMain* found = n->FindValue(key, kind))
            return found;
    return nullptr;
}

// An office name without a code does not make the block filled: only the code of TPP50 counts.
bool TCarrier::IsEmpty() const {
    return TFirmLabel::IsEmpty() && accountEmpty(Rub) && accountEmpty(Val) && DateDost->GetAsDate() == 0 &&
           IsBlank(Sbory->GetText()) && IsBlank(Srok50->GetText()) && Prim50->IsBlank() &&
           IsBlank(TPP50->Code()->GetText());
}
