/*
 * Keeps a declaration number as a customs-office box with two more values beside it. The base
 * class looks after the office, and the overrides add the same step for the two parts. With an
 * empty base none of the three gets a field name, so the number lives only in memory.
 */
#include "model/declaration/GtdNum.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Without a base the number is held in memory only: a digit alone is no field.
QString gtdNumField(const QString& base, const QString& suffix) {
    return base.isEmpty() ? QString() : DerivedFieldName(base, suffix);
}

}  // namespace

TGtdNum::TGtdNum(const QString& nodeName, TGraphParent* parent, const QString& base)
    : TCustom(nodeName + u"[1]"_s, parent, {QString(), gtdNumField(base, u"1"_s), QString()}) {
    part2_ = addValue(nodeName + u"[2]"_s, gtdNumField(base, u"2"_s));
    part3_ = addValue(nodeName + u"[3]"_s, gtdNumField(base, u"3"_s));
}

void TGtdNum::Assign(TGraphParent* source) {
    auto* office = dynamic_cast<TCustom*>(source);
    // The cast also fails for a null source, so null, a foreign box and the number itself all
    // leave the values unchanged.
    if (!office || office == this)
        return;
    NameValue()->Assign(office->NameValue());
    Code()->Assign(office->Code());
    Adress()->Assign(office->Adress());
    if (auto* other = dynamic_cast<TGtdNum*>(source)) {
        part2_->Assign(other->part2_);
        part3_->Assign(other->part3_);
    }
}

void TGtdNum::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    TCustom::LoadValues(workArea, descWorkArea, mode);
    part2_->LoadFromArchive(workArea, descWorkArea, mode);
    part3_->LoadFromArchive(workArea, descWorkArea, mode);
}

void TGtdNum::SetState(uint8_t state) {
    Code()->SetState(state);
    NameValue()->SetState(state);
    part2_->SetState(state);
    part3_->SetState(state);
}
