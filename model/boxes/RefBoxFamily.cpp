/*
 * Runs every operation of a box over one ordered member list, and adds helpers for reference
 * tables. Derived constructors fill the list through addValue and addMember; loading, saving and
 * clearing then go member by member, into an embedded box's own method or to the plain node. The
 * order of appending matters, since copying pairs members by position.
 */
#include "model/boxes/RefBoxFamily.h"

#include "core/data/NsiTables.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/Questions.h"

#include <typeinfo>

using namespace Qt::Literals::StringLiterals;

TRefBox::TRefBox(const QString& name, TGraphParent* parent) : TGraphParent(name, parent) {}

void TRefBox::append(TGraphParent* node, TRefBox* box) {
    // A box has a few members: room for eight at once spares most boxes the list's regrowths.
    if (members_.empty())
        members_.reserve(8);
    members_.push_back({node, box});
}

// The new value becomes a child of this box, and the null box marks it as a plain value for the
// loops below.
TSpravPart* TRefBox::addValue(const QString& valueName, const QString& fieldName) {
    auto* value = new TSpravPart(valueName, this, {fieldName});
    append(value, nullptr);
    return value;
}

void TRefBox::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    for (const TMember& m : members_) {
        if (m.box)
            m.box->LoadValues(workArea, descWorkArea, mode);
        else
            m.node->LoadFromArchive(workArea, descWorkArea, mode);
    }
}

void TRefBox::SaveValues(int16_t workArea) {
    for (const TMember& m : members_) {
        if (m.box)
            m.box->SaveValues(workArea);
        else
            m.node->SaveToArchive(workArea);
    }
}

void TRefBox::ClearValues() {
    for (const TMember& m : members_) {
        if (m.box)
            m.box->ClearValues();
        else
            m.node->Clear();
    }
}

void TRefBox::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TRefBox*>(source);
    // The exact class is compared, not just the base, because equal positions mean equal values
    // only within one class.
    if (!other || other == this || typeid(*other) != typeid(*this))
        return;
    for (size_t i = 0; i < members_.size() && i < other->members_.size(); ++i)
        members_[i].node->Assign(other->members_[i].node);
}

TGraphMain* TRefBox::FindValue(const QString& key, int kind) {
    for (const TMember& m : members_)
        if (TGraphMain* found = m.node->FindValue(key, kind))
            return found;
    return nullptr;
}

TSouz* ReferenceTableAsItStands(int index) {
    // The range is checked before the array is indexed; a bad number still goes on to the opening
    // call.
    TSouz* table = index >= 0 && index < NsiTableCount ? NsiBases[size_t(index)] : nullptr;
    // A table that is already active is returned untouched, with its current position. The second
    // test covers an opening that failed.
    if (!table || !table->active())
        table = OpenNsiTable(index, false);
    return table && table->active() ? table : nullptr;
}

QString DerivedFieldName(const QString& fieldName, const QString& suffix) {
    // "FV47K_1" with "ABCDEFG" gives "FV47K_1ABCD": the suffix loses its end, so long names with
    // similar suffixes can coincide.
    return (fieldName + suffix).left(11);
}

bool AskOverwriteReference() {
    const QStringList lines{
        u"В справочнике уже имеется данная информация. Клавиша \"Да\" позволяет перезаписать данные, "
        u"клавиша \"Нет\" отменяет запись."_s};
    return ShowMessageForm(u"Данные обнаружены !"_s, mtConfirmation, lines, mbmYesNo) ==
           ButtonKindResult(bkYes);
}
