#include "model/boxes/Units.h"

#include "core/data/CommonTables.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "platform/vcl/Field.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int nsiUnits = 3;

// The text of a field of the current record; empty when the table lacks the field.
QString fieldText(TSouz& table, const QString& name) {
    const vcl::Field* f = table.findField(name);
    return f ? f->asString() : QString();
}

}  // namespace

TEdIzm::TEdIzm(const QString& name, TGraphParent* parent, const QStringList& fieldNames, bool useFullName)
    : TGraphParent(name, parent), NameNotStored(fieldNames.size() < 3), UseFullName(useFullName) {
    amount_ = new TSpravPart(u"Amount"_s, this, {fieldNames.value(0)});
    code_ = new TSpravPart(u"Code"_s, this, {fieldNames.value(1)});
    name_ = new TSpravPart(u"Name"_s, this, {NameNotStored ? u"_"_s + fieldNames.value(1) : fieldNames[2]});
}

void TEdIzm::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TEdIzm*>(source);
    if (!other || other == this)
        return;
    amount_->Assign(other->amount_);
    code_->Assign(other->code_);
    name_->Assign(other->name_);
    BaseUnitCode = other->BaseUnitCode;
}

void TEdIzm::ChildChanged(TGraphParent* changed) {
    if (changed == code_)
        applyUnit(true);
}

void TEdIzm::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    amount_->LoadFromArchive(workArea, descWorkArea, mode);
    code_->LoadFromArchive(workArea, descWorkArea, mode);
    name_->LoadValue(workArea, descWorkArea, mode, name_->GetText());
    // The code may be the one held before the load, which told nobody: the goods item's conversions
    // need the base unit and the factor of the code that is there now.
    BaseUnitCode.clear();
    applyUnit(false);
}

void TEdIzm::SaveToArchive(int16_t workArea) {
    if (NameNotStored)
        SaveChildrenExcept({name_}, workArea);
    else
        SaveChildrenExcept({}, workArea);
}

void TEdIzm::Clear() {
    amount_->Clear();
    code_->Clear();
    name_->Clear();
    BaseUnitCode.clear();
}

void TEdIzm::SetState(uint8_t state) {
    for (TSpravPart* v : {amount_, code_, name_})
        v->SetState(state);
}

void TEdIzm::SetHighlight(uint8_t kind) {
    for (TSpravPart* v : {amount_, code_, name_})
        v->SetHighlight(kind);
}

void TEdIzm::SetEditable(bool on) {
    for (TSpravPart* v : {amount_, code_, name_})
        v->SetEditable(on);
}

bool TEdIzm::AnyEditable() const {
    return amount_->GetEditable() || code_->GetEditable() || name_->GetEditable();
}

bool TEdIzm::applyUnit(bool fillName) {
    UnitFactor = 1;
    TSouz* table = OpenNsiTable(nsiUnits, false);
    if (!table || !table->active())
        return false;
    // The whole code is sought: a seek takes any longer key that starts with it.
    const vcl::Field* kod = table->findField(u"KOD"_s);
    const QString code = code_->GetText();
    const QString key = kod && code.size() < kod->size() ? PadRight(code, kod->size(), u' ') : code;
    const QString shortName = TrimSpaces(UnitShortName(*table, key));
    if (shortName.isEmpty())
        return false;
    if (fillName) {
        name_->SetTextDirect(UseFullName ? table->FieldAsTrimString(u"NAME"_s) : shortName);
        if (QObject* form = GetForm())
            name_->BindControls(form);
    }
    BaseUnitCode = TrimSpaces(fieldText(*table, u"KOD_BAZ_ED"_s).left(3));
    if (!BaseUnitCode.isEmpty()) {
        const double count = table->FieldAsFloat(u"KOLED"_s);
        UnitFactor = count == 0 ? 1 : count;
    }
    return true;
}
