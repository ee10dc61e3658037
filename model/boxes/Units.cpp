#include "model/boxes/Units.h"

#include "core/data/CommonTables.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "model/tree/LoadKept.h"
#include "platform/vcl/Field.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int nsiUnits = 3;

// The text of a field of the current record; empty when the table lacks the field.
QString fieldText(TSouz& table, const QString& name) {
    const vcl::Field* f = table.findField(name);
    return f ? f->asString() : QString();
}

// A unit's row of the units book, as a goods item's units take it.
struct TUnitRow {
    QString shortName;  // trimmed; empty when the book has no row for the code
    QString fullName;
    QString baseUnitCode;
    double count = 0;  // units of the base unit, read when there is one
};

TUnitRow readUnitRow(TSouz& table, const QString& code) {
    TUnitRow row;
    // The whole code is sought: a seek takes any longer key that starts with it.
    const vcl::Field* kod = table.findField(u"KOD"_s);
    const QString key = kod && code.size() < kod->size() ? PadRight(code, kod->size(), u' ') : code;
    row.shortName = TrimSpaces(UnitShortName(table, key));
    if (row.shortName.isEmpty())
        return row;
    row.fullName = table.FieldAsTrimString(u"NAME"_s);
    row.baseUnitCode = TrimSpaces(fieldText(table, u"KOD_BAZ_ED"_s).left(3));
    if (!row.baseUnitCode.isEmpty())
        row.count = table.FieldAsFloat(u"KOLED"_s);
    return row;
}

// The book's row for a code; none when the book cannot be opened. Within a document's load the goods
// items ask for the same few units thousands of times: each is read once.
std::optional<TUnitRow> unitRow(const QString& code) {
    static TLoadKept<TUnitRow> kept;
    return kept.Get(code, [&]() -> std::optional<TUnitRow> {
        TSouz* table = OpenNsiTable(nsiUnits, false);
        if (!table || !table->active())
            return std::nullopt;
        return readUnitRow(*table, code);
    });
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
    const std::optional<TUnitRow> row = unitRow(code_->GetText());
    if (!row || row->shortName.isEmpty())
        return false;
    if (fillName) {
        name_->SetTextDirect(UseFullName ? row->fullName : row->shortName);
        if (QObject* form = GetForm())
            name_->BindControls(form);
    }
    BaseUnitCode = row->baseUnitCode;
    if (!BaseUnitCode.isEmpty())
        UnitFactor = row->count == 0 ? 1 : row->count;
    return true;
}
