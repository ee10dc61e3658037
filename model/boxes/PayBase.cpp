/*
 * Pairs a plain value with a currency box of its own. Each operation runs the value's version
 * first and then the box's, because the value's version knows nothing of the box; a new operation
 * has to pass itself on in the same way.
 */
#include "model/boxes/PayBase.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The tag the currency box of a payment base is made with.
constexpr uint8_t kBaseValuteTag = 6;

}  // namespace

TPayBase::TPayBase(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TValue(name, parent, {fieldNames.value(0)}) {
    // Only the code slot gets a field name; a list shorter than three leaves it blank.
    baseValute_ =
        new TValute(u"BaseValute"_s, this, {QString(), fieldNames.value(2), QString(), QString(), QString()},
                    kBaseValuteTag);
}

void TPayBase::Assign(TGraphParent* source) {
    TValue::Assign(source);
    // A source of another type gives its value only, and the currency stays as it was.
    if (auto* other = dynamic_cast<TPayBase*>(source))
        baseValute_->Assign(other->baseValute_);
}

void TPayBase::SaveToArchive(int16_t workArea) {
    TValue::SaveToArchive(workArea);
    baseValute_->SaveToArchive(workArea);
}

void TPayBase::Clear() {
    TValue::Clear();
    baseValute_->Clear();
}

TGraphMain* TPayBase::FindValue(const QString& key, int kind) {
    if (TGraphMain* found = TValue::FindValue(key, kind))
        return found;
    return baseValute_->FindValue(key, kind);
}

void TPayBase::LoadValue(int16_t workArea, int16_t descWorkArea, int mode, const QString& defaultText) {
    TValue::LoadValue(workArea, descWorkArea, mode, defaultText);
    baseValute_->LoadFromArchive(workArea, descWorkArea, mode);
}
