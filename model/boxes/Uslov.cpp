/*
 * Holds the delivery terms and settlement codes of a declaration and derives its two deal-kind
 * texts. When the document reports a change, the box looks up the nature of the deal and the
 * export and import flags among the named conditions, passes them to a pure function and keeps the
 * two texts it returns. The deal kinds are plain strings beside the tree values: they are copied
 * and cleared with the box, but loading and saving do not touch them.
 */
#include "model/boxes/Uslov.h"

#include "core/base/CommonRoutines.h"
#include "model/tree/GraphMain.h"
#include "platform/rtl/FloatText.h"

#include <span>

using namespace Qt::Literals::StringLiterals;

namespace {

const TDocCondition* findCondition(const TDocConditions& conditions, int lastIndex, const QString& name) {
    // The search gets lastIndex as its bound; a negative result means the name was not found and
    // becomes null.
    const int at = IndexOfNamedItem(std::span<const TDocCondition>(conditions), lastIndex, name);
    return at < 0 ? nullptr : &conditions[size_t(at)];
}

}  // namespace

TDealKinds DealKindsFor(bool exportFlag, bool importFlag, const QString& natureOfDeal) {
    // Text that is not a number counts as 0, which matches none of the codes tested below.
    const int n = rtl::strToIntDef(natureOfDeal.trimmed(), 0);
    // The export flag is tested first and wins when both flags are set: nature "51" then gives
    // Export and Barter, nature "10" gives Export and Imp_Exp.
    if (exportFlag)
        return {u"Export"_s, n == 51 || n == 52 ? u"Barter"_s : u"Imp_Exp"_s};
    if (!importFlag)
        return {u"Export"_s, u"Imp_Exp"_s};
    if (n == 1)
        return {u"Export"_s, u"Imp_Exp"_s};
    if (n == 51 || n == 52 || n == 54 || n == 55 || n == 56)
        return {u"Barter"_s, u"Barter"_s};
    // A position test within the code 80: "8", "0" and "80" are in it, an empty text is not.
    if (!natureOfDeal.isEmpty() && u"80"_s.contains(natureOfDeal))
        return {};
    // What remains is an import with an ordinary nature: "10" is 10, is in no list above and is
    // not part of "80", so it gives Import and Imp_Exp.
    return {u"Import"_s, u"Imp_Exp"_s};
}

TUslov::TUslov(const QString& name, TGraphParent* parent, const QStringList& fieldNames)
    : TGraphParent(name, parent) {
    codeNum_ = new TValue(u"CodeNum"_s, this, {fieldNames.value(0)});
    codeAlf_ = new TValue(u"CodeAlf"_s, this, {fieldNames.value(1)});
    punkt_ = new TValue(u"Punkt"_s, this, {fieldNames.value(2)});
    codeVal_ = new TSpravValue(u"CodeVal"_s, this, {fieldNames.value(3)}, false, true);
    codeForm_ = new TSpravValue(u"CodeForm"_s, this, {fieldNames.value(4)}, false, true);
}

void TUslov::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TUslov*>(source);
    if (!other)
        return;
    codeNum_->Assign(other->codeNum_);
    codeAlf_->Assign(other->codeAlf_);
    punkt_->Assign(other->punkt_);
    codeVal_->Assign(other->codeVal_);
    codeForm_->Assign(other->codeForm_);
    DealKind = other->DealKind;
    DealKind2 = other->DealKind2;
}

void TUslov::AdjustToDocument(int conditionSet, const TDocConditions& conditions, int lastIndex) {
    // A numeric code that cannot be edited stops the whole adjustment, so the deal kinds keep
    // their earlier texts as well.
    if (!codeNum_->GetEditable())
        return;
    if (conditionSet == 1 || conditionSet == 24) {
        QString nature;
        if (const TDocCondition* c = findCondition(conditions, lastIndex, u"tzGR24"_s))
            if (const auto* value = dynamic_cast<const TValue*>(c->Node))
                nature = value->GetText();
        // A condition that is not in the list counts as a flag that is off, so with both missing
        // the result is Export and Imp_Exp.
        const TDocCondition* exportEntry = findCondition(conditions, lastIndex, u"CExport"_s);
        const TDocCondition* importEntry = findCondition(conditions, lastIndex, u"ReOrImport"_s);
        const TDealKinds kinds =
            DealKindsFor(exportEntry && exportEntry->Flag, importEntry && importEntry->Flag, nature);
        DealKind = kinds.Kind.left(11);
        DealKind2 = kinds.Kind2.left(11);
    }
    // Straight to the state byte: the settlement codes take no visibility or editability rules here.
    SetStateAll(codeVal_, fsEditable);
    SetStateAll(codeForm_, fsEditable);
}

void TUslov::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    codeNum_->LoadFromArchive(workArea, descWorkArea, mode);
    codeAlf_->LoadFromArchive(workArea, descWorkArea, mode);
    punkt_->LoadFromArchive(workArea, descWorkArea, mode);
    codeVal_->LoadValues(workArea, descWorkArea, mode);
    codeForm_->LoadValues(workArea, descWorkArea, mode);
}

void TUslov::SaveValues(int16_t workArea) {
    codeNum_->SaveToArchive(workArea);
    codeAlf_->SaveToArchive(workArea);
    punkt_->SaveToArchive(workArea);
    codeVal_->SaveValues(workArea);
    codeForm_->SaveValues(workArea);
}

void TUslov::ClearValues() {
    codeNum_->Clear();
    codeAlf_->Clear();
    punkt_->Clear();
    codeVal_->ClearValues();
    codeForm_->ClearValues();
    DealKind.clear();
    DealKind2.clear();
}
