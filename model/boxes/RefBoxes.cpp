/*
 * Builds four boxes out of named values and interprets the preference letters of one of them. The
 * constructors append their values in the order of the field names, and the base class does the
 * loading, saving and copying from that. Preference letters are normalised when a child reports a
 * change, so the tests can compare them with Cyrillic letters directly.
 */
#include "model/boxes/RefBoxes.h"

#include "core/text/PathText.h"
#include "core/text/TextEdit.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The trimmed text is one of the letters (or a run of them); an empty text is none.
bool occursIn(const TSpravPart* value, const QString& letters) {
    // The text must occur as one unbroken piece: against "АВЕЗН", "В" and "АВ" pass, but "АЕ" does
    // not. The empty check is needed because every string contains the empty one.
    const QString text = TrimSpaces(value->GetText());
    return !text.isEmpty() && letters.contains(text);
}

}  // namespace

TPages::TPages(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TRefBox(name, parent) {
    // A list that is too short yields an empty field name, which makes a value without a stored
    // field.
    No = addValue(u"No"_s, fieldNames.value(0));
    Total = addValue(u"Total"_s, fieldNames.value(1));
}

// --- TPrefer -----------------------------------------------------------------------------------------

TPrefer::TPrefer(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TRefBox(name, parent) {
    Procs = addValue(u"Procs"_s, fieldNames.value(0));
    Tax = addValue(u"Tax"_s, fieldNames.value(1));
    Akciz = addValue(u"Akciz"_s, fieldNames.value(2));
    SpecPosh = addValue(u"SpecPosh"_s, fieldNames.value(3));
    FitoSan = addValue(u"FitoSan"_s, fieldNames.value(4));
}

void TPrefer::ChildChanged(TGraphParent* changed) {
    auto* value = dynamic_cast<TSpravPart*>(changed);
    // An emptied value is left alone, so the user can clear a preference.
    if (!value || value->GetText().isEmpty())
        return;
    const QString letter = ReplaceLookAlikes(value->GetText().toUpper()).left(1);
    // Set directly: the letter is the user's own, corrected, and tells nobody a second time.
    if (letter != value->GetText().left(1))
        value->SetTextDirect(letter);
}

void TPrefer::SetCodes(const QString& code) {
    const QString padded = code.left(5).leftJustified(5, u'?');
    TSpravPart* const values[] = {Procs, Tax, Akciz, SpecPosh, FitoSan};
    for (int i = 0; i < 5; ++i)
        if (padded[i] != u'?')
            values[i]->SetText(QString(padded[i]));
}

bool TPrefer::HasProcsPreference() const {
    return occursIn(Procs, u"АВЕЗН"_s);
}

bool TPrefer::HasTaxPreference() const {
    return occursIn(Tax, u"АВГДЕЗИРУ"_s);
}

bool TPrefer::HasAkcizPreference() const {
    return occursIn(Akciz, u"АВЕИЗМРУ"_s);
}

bool TPrefer::HasSpecPoshPreference() const {
    // Unlike the other tests, this one looks at the first character alone, so what follows it does
    // not matter.
    const QChar first = SpecPosh->GetFirstChar();
    return first == u'З' || first == u'Р';
}

// The kind numbers are not positions in the box: Akciz is third in the code but answers to kind 7.
// Callers must expect null for kinds not listed.
TValue* TPrefer::ValueOfKind(int paymentKind) const {
    switch (paymentKind) {
        case 0:
            return Procs;
        case 2:
            return Tax;
        case 4:
            return SpecPosh;
        case 7:
            return Akciz;
        case 9:
            return FitoSan;
        default:
            return nullptr;
    }
}

// --- the plain boxes ---------------------------------------------------------------------------------

TGarantie::TGarantie(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TRefBox(name, parent) {
    // The appending order here also decides which values are paired when one guarantee is copied
    // to another.
    Available = addValue(u"Available"_s, fieldNames.value(0));
    MeraCode = addValue(u"MeraCode"_s, fieldNames.value(1));
    RegNo = addValue(u"RegNo"_s, fieldNames.value(2));
    Date = addValue(u"Date"_s, fieldNames.value(3));
}

TCorrect::TCorrect(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TRefBox(name, parent) {
    MethodTS = addValue(u"MethodTS"_s, fieldNames.value(0));
    CorrectTS = addValue(u"CorrectTS"_s, fieldNames.value(1));
}
