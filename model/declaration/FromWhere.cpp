/*
 * Holds where an exported item came from: a kind code from 1 to 8 and four groups of supplier
 * data. The code drives the rest: Lookup turns it into the fixed text, and UpdateStates picks a
 * row of the state table and applies it to the groups. A changed code runs UpdateStates and then
 * binds the form, while loading runs only Lookup, so whoever loads a source has to call
 * UpdateStates afterwards. The texts, the state rows and kKindCount describe the same kinds in the
 * same order and must change together.
 */
#include "model/declaration/FromWhere.h"

#include "core/ui/ChoiceDialog.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdNum.h"
#include "model/documents/ArcDocument.h"
#include "platform/rtl/FloatText.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// ЗРН is the jurisdiction's abbreviation in these texts.
const QString kKindTexts =
    u"Продукция собственного производства экспортера|"
    u"Товар был ранее ввезен экспортером|"
    u"Приобретена у юридического лица-резидента продукция его собственного производства|"
    u"Приобретена у другого юридического лица-резидента продукция импортированная им ранее|"
    u"Приобретена у юридического лица-резидента продукция, приобретенная им на территории ЗРН у другого "
    u"резидента|"
    u"Приобретена у физического лица-резидента продукция его собственного производства|"
    u"Приобретена продукция у физического лица-резидента, импортированная им ранее|"
    u"Приобретена у физического лица-резидента продукция, приобретенная им на территории ЗРН у другого "
    u"резидента"_s;
constexpr int kKindCount = 8;

// The states of the groups in an export document: legal person, earlier declaration, natural person and
// its declaration number.
struct GroupStates {
    uint8_t firm, gtd, person, etd;
};
// Row kind - 1 belongs to the kind. Kind 2 gives 3 to the earlier declaration alone, kind 7 gives
// it to the natural person and that person's declaration number.
constexpr std::array<GroupStates, kKindCount> kKindStates{{
    {1, 1, 1, 1},
    {1, 3, 1, 1},
    {3, 1, 1, 1},
    {3, 3, 1, 1},
    {3, 1, 1, 1},
    {1, 1, 3, 1},
    {1, 1, 3, 3},
    {1, 1, 3, 1},
}};
// For an export whose code is blank or outside 1 to 8.
constexpr GroupStates kUnknownKind{3, 3, 3, 3};
constexpr GroupStates kNotExport{fsHidden, fsHidden, fsHidden, fsHidden};

QString twoDigits(int number) {
    return u"%1"_s.arg(number, 2, 10, QChar(u'0'));
}

}  // namespace

// The texts are split at each bar, so a text must not contain one itself.
QString FromWhereKindText(int kind) {
    const QStringList texts = kKindTexts.split(u'|');
    return kind >= 1 && kind <= texts.size() ? texts[kind - 1] : QString();
}

// A part of a code and name pair has its own direct setter. Other values are locked around SetText
// and then get their former lock back, so a value that was locked before stays locked.
void SetValueTextSilently(TValue* value, const QString& text) {
    if (auto* part = dynamic_cast<TSpravPart*>(value)) {
        part->SetTextDirect(text);
        return;
    }
    const bool locked = value->Locked;
    const bool modified = value->Modified();
    value->Locked = true;
    value->SetText(text);
    value->Locked = locked;
    // Only a flag that was clear is cleared again; an edit made earlier must still count as one.
    if (!modified)
        value->SetModified(false);
}

// Field names are cut to 11 characters, so base may have nine at most: with ten, base + "A1" and
// base + "A2" would both end in the same "A" and name one field.
TFromWhere::TFromWhere(const QString& name, TGraphParent* parent, const QString& base)
    : TSpravValue(name, parent, {(base + u"C1"_s).left(11)}, false, true) {
    QStringList firmNames(22);
    firmNames[2] = (base + u"A2"_s).left(11);
    firmNames[11] = (base + u"A1"_s).left(11);
    UrLic = new TFirmLabel(u"UrLic"_s, this, firmNames, 0);
    ImpGtd = new TGtdNum(u"ImpGtd"_s, this, base + u"A3"_s);
    FizLic = new TSpravValue(u"FizLic"_s, this, {(base + u"B1"_s).left(11), (base + u"B2"_s).left(11)}, true,
                             false);
    ETD = new TValue(u"ETD"_s, this, {(base + u"B3"_s).left(11)});
}

// "3", "03" and " 3 " all read as 3; blank or other text reads as 0, which is no kind.
int TFromWhere::KindNumber() const {
    return rtl::strToIntDef(Code()->GetText().trimmed(), 0);
}

void TFromWhere::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TFromWhere*>(source);
    if (!other || other == this)
        return;
    for (int i = 0; i < ChildCount() && i < other->ChildCount(); ++i)
        Child(i)->Assign(other->Child(i));
}

void TFromWhere::ChildChanged(TGraphParent* changed) {
    TSpravValue::ChildChanged(changed);
    if (changed != Code())
        return;
    // States first, so that the binding that follows works with the groups as the new kind sets
    // them.
    UpdateStates();
    if (QObject* form = GetForm())
        BindControls(form);
}

bool TFromWhere::Lookup(int kind) {
    if (kind != 0)
        return false;
    const int number = KindNumber();
    bool found = false;
    // Code 3 becomes 03 and takes the third text. Code 12 stays 12, leaves the name as it was and
    // gives false; a code without a positive number changes neither part. The form is bound again
    // in each case.
    if (number > 0) {
        const QString text = FromWhereKindText(number);
        Code()->SetTextDirect(twoDigits(number));
        found = !text.isEmpty();
        if (found)
            NameValue()->SetTextDirect(text);
    }
    if (QObject* form = GetForm())
        BindControls(form);
    return found;
}

bool TFromWhere::Choose() {
    QStringList items;
    for (int i = 1; i <= kKindCount; ++i)
        items << twoDigits(i) + u". "_s + FromWhereKindText(i);
    const int answer = ChoiceDialogFromStrings(false, u"Укажите источник приобретения товара"_s, QString(), items,
                                               0, kKindCount - 1, false, KindNumber());
    // Answers count from 1 like the kinds, so an answer outside 1 to 8 means that nothing was
    // picked and the code stays.
    if (answer < 1 || answer > kKindCount)
        return false;
    // Stored without the leading zero; the form with two digits is made by Lookup.
    Code()->SetText(QString::number(answer));
    return true;
}

void TFromWhere::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    LoadValues(workArea, descWorkArea, mode);
    UrLic->LoadFromArchive(workArea, descWorkArea, mode);
    ImpGtd->LoadValues(workArea, descWorkArea, mode);
    FizLic->LoadValues(workArea, descWorkArea, mode);
    ETD->LoadFromArchive(workArea, descWorkArea, mode);
    // Last, because it needs the loaded code to rebuild the text.
    Lookup(0);
}

void TFromWhere::Clear() {
    ClearValues();
    UrLic->Clear();
    ImpGtd->ClearValues();
    FizLic->ClearValues();
    ETD->Clear();
}

// The first match wins, so a key known to several groups is answered by the earliest in this
// order.
TGraphMain* TFromWhere::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = TSpravValue::FindValue(key, kind))
        return found;
    if (TGraphMain* found = UrLic->FindItem(key, kind))
        return found;
    if (TGraphMain* found = ImpGtd->FindValue(key, kind))
        return found;
    if (TGraphMain* found = FizLic->FindValue(key, kind))
        return found;
    return ETD->FindValue(key, kind);
}

void TFromWhere::UpdateStates() {
    auto* document = dynamic_cast<TArcDocument*>(GetDocument());
    GroupStates states = kNotExport;
    if (document && document->IsExport()) {
        const int number = KindNumber();
        // The range is tested before the subtraction, which keeps the index within 0 to 7.
        states = number >= 1 && number <= kKindCount ? kKindStates[size_t(number - 1)] : kUnknownKind;
    }
    UrLic->Name->SetState(states.firm);
    UrLic->Inn->SetState(states.firm);
    ImpGtd->SetState(states.gtd);
    FizLic->Code()->SetState(states.person);
    FizLic->NameValue()->SetState(states.person);
    ETD->SetState(states.etd);
    NameValue()->SetState(fsReadOnly);
}
