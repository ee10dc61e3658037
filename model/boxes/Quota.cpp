/*
 * Keeps the unit part and the currency part of a quota mutually exclusive. A change of the amount
 * or of either code runs UpdateStates, which works out both states from the values as they stand
 * and rebinds the unit controls when their state changed.
 */
#include "model/boxes/Quota.h"

#include "model/documents/Valute.h"

using namespace Qt::Literals::StringLiterals;

TQuote::TQuote(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TEdIzm(name, parent, fieldNames.mid(0, 3), false) {
    Valute = new TValute(u"Valute"_s, this, fieldNames.mid(3, 5), 2);
    // Attached after Valute is created, since the handler reads it.
    const auto changed = [this](TValue*) { ValueChanged(); };
    Code()->OnChange = changed;
    Valute->Code()->OnChange = changed;
    Amount()->OnChange = changed;
}

void TQuote::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TQuote*>(source);
    if (!other || other == this)
        return;
    TEdIzm::Assign(other);
    Valute->Assign(other->Valute);
}

void TQuote::BindControls(QObject* form) {
    UpdateStates();
    TEdIzm::BindControls(form);
}

void TQuote::Clear() {
    TEdIzm::Clear();
    Valute->Clear();
}

void TQuote::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    TEdIzm::LoadFromArchive(workArea, descWorkArea, mode);
    Valute->LoadFromArchive(workArea, descWorkArea, mode);
}

void TQuote::SaveValues(int16_t workArea) {
    SaveToArchive(workArea);
}

void TQuote::UpdateStates() {
    const uint8_t old = Code()->GetState();
    // The amount's own state is what an open part receives: with amount 5 and a currency code, the
    // unit turns not applicable while the currency keeps the amount's state.
    uint8_t target = Amount()->GetState();
    if (Amount()->GetAsFloat() != 0) {
        Valute->SetStateAll(Code()->IsEmpty() ? target : fsNotApplicable);
        if (!Valute->Code()->IsEmpty())
            target = fsNotApplicable;
    } else {
        Valute->SetStateAll(fsNotApplicable);
        target = fsNotApplicable;
    }
    // The currency states are already set by now; this skips just the unit's.
    if (old == target)
        return;
    Code()->SetState(target);
    NameValue()->SetState(target);
    if (QObject* form = GetForm()) {
        Code()->BindControls(form);
        NameValue()->BindControls(form);
    }
}
