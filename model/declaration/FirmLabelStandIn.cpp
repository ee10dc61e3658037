/*
 * Keeps an organisation as two text values and hands loading, saving, clearing and searching on to
 * them or to the base node. The constructor and ChildChanged both hold Busy for their scope, so a
 * change notice that comes back meanwhile ends at this node. Assign refills the values only from
 * another block of the same class.
 */
#include "model/declaration/FirmLabelStandIn.h"

#include "model/tree/Value.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets the flag for the scope and clears it again, also when the scope ends by an exception.
class BusyFlag {
  public:
    // Not for nested use on one flag: the end of the inner scope stores false, not the earlier
    // value. ChildChanged therefore tests Busy first.
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

  private:
    bool& flag_;
};

}  // namespace

TFirmLabel::TFirmLabel(const QString& name, TGraphParent* parent, const QStringList& fieldNames, uint8_t role)
    : TGraphParent(name, parent), Role(role) {
    // Until both values exist, a notice reaching ChildChanged must go no further.
    const BusyFlag creating(Busy);
    name_ = new TValue(u"Name"_s, this, {fieldNames.value(2).left(11)});
    inn_ = new TValue(u"Inn"_s, this, {fieldNames.value(11).left(11)});
}

void TFirmLabel::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TFirmLabel*>(source);
    if (!other || other == this)
        return;
    Clear();
    inn_->SetText(other->inn_->GetText());
    name_->SetText(other->name_->GetText());
}

void TFirmLabel::ChildChanged(TGraphParent* changed) {
    if (Busy)
        return;
    const BusyFlag reacting(Busy);
    TGraphParent::ChildChanged(changed);
}

void TFirmLabel::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    name_->LoadFromArchive(workArea, descWorkArea, mode);
    inn_->LoadFromArchive(workArea, descWorkArea, mode);
    StatesApplied = true;
}

void TFirmLabel::SaveToArchive(int16_t workArea) {
    name_->SaveToArchive(workArea);
    inn_->SaveToArchive(workArea);
}

void TFirmLabel::Clear() {
    TGraphParent::Clear();
}

TGraphMain* TFirmLabel::FindItem(const QString& key, int kind) {
    return TGraphParent::FindValue(key, kind);
}

bool TFirmLabel::IsEmpty() const {
    return name_->IsEmpty() && inn_->IsEmpty();
}
