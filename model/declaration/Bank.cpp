/*
 * Holds a bank's requisites as one document line and eight single values that are read, written,
 * copied and searched together, and checks the bank code against slash-separated layouts. An edit
 * of the code reaches BankCodeChanged, which finds the owning block, runs CheckBankCode and sets
 * the mask again; SetKind goes the same way, and AdjustToDocument repeats these steps itself. Kind
 * is the state they share: the check reads it and may also overwrite it. These callers ignore the
 * check's answer, so a code that does not fit is left as typed.
 */
#include "model/declaration/Bank.h"

#include "core/text/TextEdit.h"
#include "model/declaration/InfoLine.h"
#include "model/tree/Value.h"
#include "platform/rtl/TextCompare.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kCodeWidth = 27;

// The character at a 1-based position of the padded code.
QChar at(const QString& code, int position) {
    return code[position - 1];
}

bool conditionFlag(const TDocConditions& conditions, const QString& name) {
    for (const TDocCondition& c : conditions)
        if (rtl::sameText(c.Name, name))
            return c.Flag;
    return false;
}

}  // namespace

TBank::TBank(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TGraphParent(name, parent) {
    auto field = [&](int i) { return DocLineFieldName(fieldNames, i).left(11); };
    OkpoText = new TInfoLine(u"OkpoText"_s, this, {field(0), field(4)});
    KUB = new TValue(u"KUB"_s, this, {field(5)});
    Name = new TValue(u"Name"_s, this, {field(1)});
    Adress = new TValue(u"Adress"_s, this, {field(2)});
    Schet = new TValue(u"Schet"_s, this, {field(3)});
    G285 = new TValue(u"G285"_s, this, {u"G285"_s});
    G285A = new TValue(u"G285A"_s, this, {u"G285A"_s});
    G285B = new TValue(u"G285B"_s, this, {u"G285B"_s});
    G285C = new TValue(u"G285C"_s, this, {u"G285C"_s});
    // The handler is a static function that receives only the value, so it finds its bank again
    // through FindOwner.
    OkpoText->Number->OnChange = &TBank::BankCodeChanged;
}

void TBank::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TBank*>(source);
    if (!other || other == this)
        return;
    OkpoText->Assign(other->OkpoText);
    const std::array<TValue*, 8> mine{KUB, Name, Adress, Schet, G285, G285A, G285B, G285C};
    const std::array<TValue*, 8> theirs{other->KUB,    other->Name, other->Adress, other->Schet,
                                        other->G285,   other->G285A, other->G285B, other->G285C};
    for (size_t i = 0; i < mine.size(); ++i)
        mine[i]->Assign(theirs[i]);
}

void TBank::ReadFields(int16_t workArea, int16_t descWorkArea, int mode) {
    OkpoText->ReadFields(workArea, descWorkArea, mode);
    for (TValue* v : {KUB, Name, Adress, Schet, G285, G285A, G285B, G285C})
        v->LoadFromArchive(workArea, descWorkArea, mode);
}

void TBank::WriteFields(int16_t workArea) {
    OkpoText->WriteFields(workArea);
    for (TValue* v : {KUB, Name, Adress, Schet, G285, G285A, G285B, G285C})
        v->SaveToArchive(workArea);
}

void TBank::ClearFields() {
    OkpoText->ClearFields();
    for (TValue* v : {Name, Adress, Schet, G285, G285A, G285B, G285C})
        v->Clear();
}

TGraphMain* TBank::FindItem(const QString& key, int kind) {
    if (TGraphMain* found = OkpoText->FindItem(key, kind))
        return found;
    for (TValue* v : {KUB, Name, Adress, Schet, G285, G285A, G285B, G285C})
        if (TGraphMain* found = v->FindValue(key, kind))
            return found;
    return nullptr;
}

void TBank::SetKind(int kind) {
    if (kind < -1 || (kind > 3 && kind != 9))
        return;
    Kind = kind;
    BankCodeChanged(OkpoText->Number);
}

bool TBank::CheckBankCode() {
    const QString text = OkpoText->Number->GetText();
    if (Kind == -1 || IsBlank(text))
        return true;
    const QString code = PadRight(text, kCodeWidth, u' ');
    // This layout is tried first and sets Kind to 9 whatever it was before. Only the slashes
    // count, as in 12345678/1234/1234/1/123456; the characters between them are not tested.
    if (at(code, 9) == u'/' && at(code, 14) == u'/' && at(code, 19) == u'/' && at(code, 21) == u'/') {
        Kind = 9;
        return true;
    }
    // The first group of digits is 10 long when the slash that ends the 10-digit form is in place.
    const int w = at(code, 13) == u'/' ? 10 : 8;
    // With a group of 8 the slashes stand at 2, 11 and 15, as in 1/12345678/123/; with a group of
    // 10 they stand at 2, 13 and 17.
    if (at(code, 2) != u'/' || at(code, w + 3) != u'/' || at(code, w + 7) != u'/')
        return false;
    const QChar first = at(code, 1);
    // With Kind 0 a code starting with 2 sets Kind to 2, and one starting with 7 fails. The kind
    // taken stays even if the digit test below fails, and a later code starting with 1 then does
    // not fit until Kind is reset.
    if (Kind == 0 && first >= u'1' && first <= u'3')
        Kind = first.digitValue();
    else if (first != QChar(u'0' + Kind))
        return false;
    // Blanks pass at any of these positions, because a short code is padded with them up to the
    // full width.
    for (int p = 3; p <= kCodeWidth; ++p) {
        const QChar c = at(code, p);
        if (p != w + 3 && p != w + 7 && c != u' ' && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

void TBank::BankCodeChanged(TValue* value) {
    if (!value || value->GetState() != fsEditable)
        return;
    auto* bank = value->FindOwner<TBank>();
    if (!bank)
        return;
    bank->CheckBankCode();
    const QString mask = bank->KindMask();
    value->SetStateAndMask(fsEditable, &mask);
}

void TBank::AdjustToDocument(int conditionSet, const TDocConditions& conditions, int /*lastIndex*/) {
    TValue* code = OkpoText->Number;
    // A code that is not editable ends the method here, so name, address and date keep their
    // states as well.
    if (code->GetState() != fsEditable)
        return;
    const QString none;
    if (conditionSet == 1 || conditionSet == 24) {
        Kind = 0;
        const bool exportFlag = conditionFlag(conditions, u"CExport"_s);
        const bool reimportFlag = conditionFlag(conditions, u"ReOrImport"_s);
        Name->SetStateAndMask(fsEditable, &none);
        Adress->SetStateAndMask(fsEditable, &none);
        if (exportFlag || reimportFlag)
            OkpoText->DateFrom->SetStateAndMask(fsEditable, &none);
        else
            OkpoText->DateFrom->SetState(fsNotApplicable);
    }
    CheckBankCode();
    const QString mask = KindMask();
    code->SetStateAndMask(fsEditable, &mask);
}
