/*
 * Keeps a certificate value beside a reference-bound code and name, so that the three are copied,
 * searched, loaded, saved and cleared together. Loading, saving and clearing run the base pair
 * first and then the certificate. A reported change goes through the pair's own rule and then up
 * to a parent that is a firm box.
 */
#include "model/boxes/RegTamNo.h"

#include "model/boxes/RefBoxFamily.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// An empty stem stores nothing, so it derives no field.
QString derived(const QString& stem, const QString& suffix) {
    return stem.isEmpty() ? QString() : DerivedFieldName(stem, suffix);
}

}  // namespace

TRegTamNo::TRegTamNo(const QString& name, TGraphParent* parent, const QString& stem)
    : TSpravValue(name, parent, {derived(stem, u"4T"_s), derived(stem, u"4TN"_s)}, true, true) {
    akkredSv_ = new TValue(u"AkkredSv"_s, this, {derived(stem, u"4U"_s)});
}

void TRegTamNo::Assign(TGraphParent* source) {
    // A source that is not reference-bound changes nothing; one that is, but is no registration
    // number, leaves the certificate here as it was.
    if (!dynamic_cast<TSpravValue*>(source))
        return;
    TSpravValue::Assign(source);
    if (auto* other = dynamic_cast<TRegTamNo*>(source))
        akkredSv_->Assign(other->akkredSv_);
}

void TRegTamNo::ChildChanged(TGraphParent* changed) {
    LookupChanged(changed);
    if (TGraphParent* firm = Parent(); firm && dynamic_cast<TFirmBoxNode*>(firm))
        firm->ChildChanged(changed);
}

TGraphMain* TRegTamNo::FindValue(const QString& key, int kind) {
    // The pair is searched first, so its match wins over the certificate's.
    if (TGraphMain* found = TSpravValue::FindValue(key, kind))
        return found;
    return akkredSv_->FindValue(key, kind);
}

void TRegTamNo::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    TSpravValue::LoadValues(workArea, descWorkArea, mode);
    akkredSv_->LoadFromArchive(workArea, descWorkArea, mode);
}

void TRegTamNo::SaveValues(int16_t workArea) {
    TSpravValue::SaveValues(workArea);
    akkredSv_->SaveToArchive(workArea);
}

void TRegTamNo::ClearValues() {
    TSpravValue::ClearValues();
    akkredSv_->Clear();
}
