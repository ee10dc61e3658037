/*
 * Spreads one procedure code over three child values that are loaded, saved and cleared together,
 * in a fixed order. The values are created once in the constructor, and the other methods rely on
 * that.
 */
#include "model/boxes/Procs.h"

#include "model/tree/SpravValue.h"

TProcs::TProcs(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TGraphParent(name, parent) {
    // Parts a declaration's rules may set without telling anybody, as the halves of a reference pair.
    for (size_t i = 0; i < parts_.size(); ++i)
        parts_[i] = new TSpravPart(QStringLiteral("SubSection%1").arg(i + 1), this, {fieldNames.value(int(i))});
}

// A source of another type, or null, fails the cast and leaves the parts as they were.
void TProcs::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TProcs*>(source);
    if (!other)
        return;
    for (size_t i = 0; i < parts_.size(); ++i)
        parts_[i]->SetText(other->parts_[i]->GetText());
}

void TProcs::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    for (TValue* part : parts_)
        part->LoadFromArchive(workArea, descWorkArea, mode);
}

void TProcs::SaveValues(int16_t workArea) {
    for (TValue* part : parts_)
        part->SaveToArchive(workArea);
}

void TProcs::ClearValues() {
    for (TValue* part : parts_)
        part->Clear();
}

// "4000000" gives "40", "00" and "00", its seventh character being dropped; "407" gives "40", "7"
// and an empty part.
void TProcs::SetFromCode(const QString& code) {
    for (size_t i = 0; i < parts_.size(); ++i)
        parts_[i]->SetText(code.mid(qsizetype(i) * 2, 2));
}
