/*
 * Builds the payment lines, fills them from the reference books and writes the calculated rates
 * into them. A change of a line's kind code brings in its budget code and feature, and a change of
 * a sign's code brings in the sign's name, currency and unit. A calculated pair of rates first
 * goes through ChooseRatePair, and ApplyRatePair then spreads the two sides over the line's
 * values. A goods item's payment is itself the main line and owns a second line, to which it
 * passes each operation by hand.
 */
#include "model/boxes/PaymentLines.h"

#include "core/base/CommonRoutines.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "core/text/TextEdit.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/PaymentFieldNames.h"
#include "model/boxes/PaymentKinds.h"
#include "model/boxes/Units.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/Field.h"

using namespace Qt::Literals::StringLiterals;

// Works on values alone, without touching a line. For sums of 100 and 120.456, mode 0 applies the
// alternative: sign "<", result "0", applied sum 120.46, other sum 100. Mode 1 applies the main
// rate with the same sums: sign ">", result "1".
TRatePairChoice ChooseRatePair(const TRatePair& pair, uint8_t comparisonMode) {
    const bool larger = comparisonMode == 0;
    // The unrounded sums are compared, so in mode 0 an alternative of 10.004 beats 10.001 although
    // both round to 10.00. The strict comparison leaves a tie with the main rate.
    const bool alternative = larger ? pair.AltSumma > pair.Summa : pair.AltSumma < pair.Summa;
    const TRateSide main{pair.Base, pair.Rate, pair.Sign, pair.Summa};
    const TRateSide alt{pair.AltBase, pair.AltRate, pair.AltSign, pair.AltSumma};
    TRatePairChoice c;
    c.CmpSign = larger ? u"<"_s : u">"_s;
    c.CmpResult = alternative ? u"0"_s : u"1"_s;
    c.Applied = alternative ? alt : main;
    c.Other = alternative ? main : alt;
    c.Applied.Summa = RoundDecimals(2, false, c.Applied.Summa);
    return c;
}

// ---- rate sign ----

TSPriznak::TSPriznak(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TRefBox(name, parent) {
    const TRateSignFields f = RateSignFields(fieldNames);
    code_ = addValue(u"Code"_s, f.Code);
    name_ = addValue(u"Name"_s, f.Name);
    // The quantity is given no field name; in this class Lookup and Assign fill it.
    amountVal_ = addValue(u"AmountVal"_s, QString());
    valute_ = new TValute(u"Valute"_s, this, {QString(), f.ValuteCode, QString(), QString(), QString()}, 10);
    addMember(valute_);
    edIzm_ = new TEdIzm(u"EdIzm"_s, this, {QString(), f.EdIzmCode}, false);
    addMember(edIzm_);
}

void TSPriznak::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TSPriznak*>(source);
    if (!other || other == this)
        return;
    code_->SetText(other->code_->GetText());
    name_->SetText(other->name_->GetText());
    amountVal_->SetText(other->amountVal_->GetText());
    valute_->Code()->SetText(other->valute_->Code()->GetText());
    edIzm_->Code()->SetText(other->edIzm_->Code()->GetText());
}

void TSPriznak::ChildChanged(TGraphParent* changed) {
    Q_UNUSED(changed);
    // The code's own modified flag decides, not the argument, so an edit of the name or currency
    // does not start a lookup that would overwrite it. Taking the flag before Lookup also keeps
    // changes made by Lookup from starting it again.
    if (code_->TakeModified())
        Lookup();
    else
        name_->TakeModified();
}

TGraphMain* TSPriznak::FindValue(const QString& key, int kind) {
    return TRefBox::FindValue(key, kind);
}

void TSPriznak::SetHighlight(uint8_t kind) {
    code_->SetHighlight(kind);
    name_->SetHighlight(kind);
    amountVal_->SetHighlight(kind);
    valute_->SetHighlight(kind);
    edIzm_->SetHighlight(kind);
}

void TSPriznak::SetEditable(bool on) {
    code_->SetEditable(on);
    name_->SetEditable(on);
    amountVal_->SetEditable(on);
    valute_->SetEditableAll(on);
    edIzm_->SetEditable(on);
}

bool TSPriznak::Lookup() {
    const QString code = code_->GetText().trimmed();
    // A blank code is a valid state and not a failed search, so the book is not needed for it.
    if (code.isEmpty()) {
        name_->Clear();
        return true;
    }
    TSouz* table = ReferenceTableAsItStands(2);
    if (!table)
        return false;
    // The order has to be set before the seek, which searches by the current index.
    table->setIndexName(u"KOD"_s);
    const vcl::Field* kod = table->findField(u"KOD"_s);
    // The seek is soft: only the code itself counts.
    if (!table->seek(PadRight(code, kod ? kod->size() : 1, u' ')) ||
        table->FieldAsTrimString(u"KOD"_s) != code)
        return false;
    // Setting 1 takes NAME, 3 takes NAME_KRAT and any other value NAME_POLN; without settings the
    // 2 used here also leads to NAME_POLN.
    const int stavType = Settings() ? Settings()->SetGr47->StavType->GetAsInteger() : 2;
    const QString nameField = stavType == 1 ? u"NAME"_s : stavType == 3 ? u"NAME_KRAT"_s : u"NAME_POLN"_s;
    name_->SetTextDirect(table->FieldAsTrimString(nameField));
    // The cast drops any fraction, so 2.7 would become 2.
    amountVal_->SetAsInteger(int32_t(table->FieldAsFloat(u"KOLVAL"_s)));
    // The remaining fields are read out before the first SetText below, so the fill does not
    // depend on the table's position should a setter move it.
    const QString val = table->FieldAsTrimString(u"VAL"_s);
    const int32_t koled = int32_t(table->FieldAsFloat(u"KOLED"_s));
    const QString vised = table->FieldAsTrimString(u"VISED"_s);
    valute_->Code()->SetText(val);
    edIzm_->Amount()->SetAsInteger(koled);
    edIzm_->Code()->SetText(vised);
    return true;
}

// ---- payment line ----

TLinePenalty::TLinePenalty(const QString& name, TGraphParent* parent, int docKind, bool nationalCurrency,
                           const QStringList& fieldNames)
    : TRefBox(name, parent), fieldNames_(fieldNames) {
    // The order of creation below is the member order, and Assign pairs the members of two lines
    // by index. A member added only under some condition would shift the pairs after it.
    const TPaymentLineFields f = PaymentLineFields(fieldNames, docKind);
    vid_ = addValue(u"Vid"_s, f.Vid);
    prPlat_ = addValue(u"Pr_Plat"_s, f.PrPlat);
    kodDoh_ = addValue(u"KodDoh"_s, f.KodDoh);
    base_ = new TPayBase(u"Base"_s, this, f.Base);
    addMember(base_);
    stavka_ = addValue(u"Stavka"_s, f.Stavka);
    stavPriznak_ = new TSPriznak(u"StavPriznak"_s, this, f.StavPriznak);
    addMember(stavPriznak_);
    summa_ = addValue(u"Summa"_s, f.Summa);
    altBase_ = new TPayBase(u"AltBase"_s, this, f.AltBase);
    addMember(altBase_);
    altStavka_ = addValue(u"AltStavka"_s, f.AltStavka);
    altStavPriznak_ = new TSPriznak(u"AltStavPriznak"_s, this, f.AltStavPriznak);
    addMember(altStavPriznak_);
    altSumma_ = addValue(u"AltSumma"_s, f.AltSumma);
    altVesKoef_ = addValue(u"AltVesKoef"_s, f.AltVesKoef);
    cmpSign_ = addValue(u"CmpSign"_s, f.CmpSign);
    cmpResult_ = addValue(u"CmpResult"_s, f.CmpResult);
    way_ = addValue(u"Way"_s, f.Way);
    valute_ = new TValute(u"Valute"_s, this, f.Valute, 11);
    addMember(valute_);
    oldSumma_ = addValue(u"OldSumma"_s, f.OldSumma);
    modify_ = addValue(u"Modify"_s, f.Modify);
    paymentOrd_ = addValue(u"PaymentOrd"_s, f.PaymentOrd);
    vesKoef_ = addValue(u"VesKoef"_s, f.VesKoef);
    if (nationalCurrency)
        valute_->Code()->SetText(NationalCurrencyCode());
    // The members are the line's own, made above: the two signs and the currency box are the ones it
    // keeps, every other member is a value. A declaration of 100 goods items holds some 4,000 lines,
    // and up to three cross-casts for each of their members cost some 3 % of opening it.
    marked_.reserve(size_t(MemberCount()));
    // This has to run after the last member is added, since a later one would be reached by
    // neither highlighting nor the editing switch.
    for (int i = 0; i < MemberCount(); ++i) {
        TGraphParent* m = Member(i);
        if (m == cmpSign_ || m == cmpResult_)
            continue;
        TMarkedMember marked;
        // The pointer has just been matched with one of the two signs, which makes the static cast
        // correct without a run-time check.
        if (m == stavPriznak_ || m == altStavPriznak_)
            marked.Sign = static_cast<TSPriznak*>(m);
        else if (m == valute_)
            marked.Box = valute_;
        else
            marked.Value = m->AsValue();
        marked_.push_back(marked);
    }
}

void TLinePenalty::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TLinePenalty*>(source);
    if (!other || other == this)
        return;
    // The budget code is copied before the kind: if assigning the kind reports a change,
    // ChildChanged passes FindPaymentKind the copied budget code and not the old one.
    prPlat_->Assign(other->prPlat_);
    kodDoh_->Assign(other->kodDoh_);
    vid_->Assign(other->vid_);
    for (int i = 0; i < MemberCount() && i < other->MemberCount(); ++i) {
        TGraphParent* m = Member(i);
        if (m != vid_ && m != prPlat_ && m != kodDoh_)
            m->Assign(other->Member(i));
    }
}

void TLinePenalty::ChildChanged(TGraphParent* changed) {
    if (changed != vid_)
        return;
    // While loading, the stored budget code and feature must stand and not be replaced from the
    // book. A line without a document follows the rule as usual.
    if (TDocumentRoot* doc = GetDocument(); doc && doc->GetState() == dsLoading)
        return;
    const QString code = vid_->GetText().trimmed();
    kodDoh_->SetTextDirect(FindPaymentKind(code, kodDoh_->GetText()));
    // A code without an answer from the book keeps the old feature, while a blank feature found
    // there replaces it.
    if (const std::optional<QString> feature = PaymentFeatureOf(code))
        prPlat_->SetTextDirect(*feature);
}

TGraphMain* TLinePenalty::FindValue(const QString& key, int kind) {
    return TRefBox::FindValue(key, kind);
}

void TLinePenalty::SetHighlight(uint8_t kind) {
    highlight_ = kind;
    for (const TMarkedMember& m : marked_) {
        if (m.Sign)
            m.Sign->SetHighlight(kind);
        else if (m.Box)
            m.Box->SetHighlight(kind);
        else if (m.Value)
            m.Value->SetHighlight(kind);
    }
}

void TLinePenalty::SetLineEditable(bool on) {
    for (const TMarkedMember& m : marked_) {
        if (m.Sign)
            m.Sign->SetEditable(on);
        else if (m.Box)
            m.Box->SetEditableAll(on);
        else if (m.Value)
            m.Value->SetEditable(on);
    }
}

void TLinePenalty::ApplyRatePair(const TRatePair& pair, uint8_t comparisonMode, const TValute* itemCurrency) {
    // The Alt values receive the side that lost, which is not necessarily the alternative rate. If
    // base 1000 at 10 gives 100 and the alternative base 50 at 3 gives 150, mode 0 puts 50, 3 and
    // 150 into the main values and 1000, 10 and 100 into the Alt ones. Only CmpResult, here "0",
    // tells which rate was applied.
    const TRatePairChoice c = ChooseRatePair(pair, comparisonMode);
    cmpSign_->SetText(c.CmpSign);
    cmpResult_->SetText(c.CmpResult);

    base_->SetAsFloat(c.Applied.Base);
    stavka_->SetAsFloat(c.Applied.Rate);
    // The code goes in before the name and currency, because its change can start the sign's
    // Lookup, which fills both from the book. The lines below then have the last word with the
    // pair's own values.
    stavPriznak_->Code()->SetText(c.Applied.Sign.Code);
    // A percentage is taken of an amount of money, so the base carries the currency and the sign
    // has none. With any other sign the currency belongs to the rate, and the base's is cleared.
    if (c.Applied.Sign.Code == u"%"_s) {
        CopyCurrencyCode(base_->BaseValute(), itemCurrency);
        stavPriznak_->NameValue()->SetText(u"%"_s);
        stavPriznak_->Valute()->Clear();
    } else {
        base_->BaseValute()->Clear();
        stavPriznak_->NameValue()->SetText(c.Applied.Sign.Name);
        stavPriznak_->Valute()->Code()->SetText(c.Applied.Sign.Currency);
    }
    summa_->SetAsFloat(c.Applied.Summa);

    altBase_->SetAsFloat(c.Other.Base);
    altStavka_->SetAsFloat(c.Other.Rate);
    altStavPriznak_->Code()->SetText(c.Other.Sign.Code);
    CopyCurrencyCode(altBase_->BaseValute(), itemCurrency);
    altStavPriznak_->NameValue()->SetText(c.Other.Sign.Name);
    altStavPriznak_->Valute()->Code()->SetText(c.Other.Sign.Currency);
    altSumma_->SetAsFloat(c.Other.Summa);

    CopyCurrencyCode(valute_, itemCurrency);
}

// ---- payment of a goods item ----

TPenalty::TPenalty(const QString& name, TGraphParent* parent, int docKind, bool nationalCurrency,
                   const QStringList& fieldNames)
    : TLinePenalty(name, parent, docKind, nationalCurrency, fieldNames),
      add_(new TLinePenalty(u"Add"_s, this, docKind, nationalCurrency, AddLineFieldNames(fieldNames))) {}

void TPenalty::Assign(TGraphParent* source) {
    TLinePenalty::Assign(source);
    // Add is not registered as a member, so the member loop of the main line does not reach it. A
    // source that is a single line fills the main line only.
    if (auto* other = dynamic_cast<TPenalty*>(source); other && other != this)
        add_->Assign(other->add_);
}

void TPenalty::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    TLinePenalty::LoadValues(workArea, descWorkArea, mode);
    // Both lines use the same work area and stay apart by their field names: where the main line
    // has FV47D_, Add has FV47DP.
    add_->LoadValues(workArea, descWorkArea, mode);
}

void TPenalty::SaveValues(int16_t workArea) {
    TLinePenalty::SaveValues(workArea);
    add_->SaveValues(workArea);
}

void TPenalty::ClearValues() {
    TLinePenalty::ClearValues();
    add_->ClearValues();
}

TGraphMain* TPenalty::FindValue(const QString& key, int kind) {
    // The main line is searched first, so Add answers only for a key not found there.
    if (TGraphMain* found = TLinePenalty::FindValue(key, kind))
        return found;
    return add_->FindValue(key, kind);
}

void TPenalty::ClearUnratedLines() {
    // A zero main rate takes Add with it; Add is then cleared once, not a second time for its own rate.
    const bool mainUnrated = Stavka()->GetAsFloat() == 0;
    // The qualified call clears the main line alone; a plain ClearValues would run this class's
    // version and take Add with it.
    if (mainUnrated)
        TLinePenalty::ClearValues();
    // Main 0 and Add 5 clears both lines, main 10 and Add 0 clears Add, and main 10 and Add 5
    // clears nothing and opens Add for editing. The main line's own editing state is not changed
    // in any of these cases.
    if (mainUnrated || add_->Stavka()->GetAsFloat() == 0) {
        add_->ClearValues();
        add_->SetLineEditable(false);
    } else {
        add_->SetLineEditable(true);
    }
}

void TPenalty::ChildChanged(TGraphParent* changed) {
    // Called for every reported change, not just one of the kind. The test for a loading document
    // is in the second call, so it does not hold this one back.
    SyncBox47Rows(this);
    TLinePenalty::ChildChanged(changed);
}
