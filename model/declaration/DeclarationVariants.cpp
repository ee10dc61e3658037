/*
 * Supplies the behaviour in which several declaration kinds differ from the main one, and
 * registers a maker for each of four kinds with the document factory. Two kinds take their fill
 * rules from the stored type code, while the third derives them from the import flag. That third
 * kind also couples two box 44 lines in its change handler, which relies on the document state
 * that SaveHeader sets to stay quiet during a save.
 */
#include "model/declaration/DeclarationVariants.h"

#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/declaration/KtsMainInternal.h"
#include "model/documents/DocumentFactory.h"
#include "refdata/tariff/Ranges.h"

namespace {

int storedRulesOrOne(int code) {
    return code == 0 ? 1 : code;
}

bool infoLineFilled(const TInfoLine* line) {
    return !line->Number->GetText().trimmed().isEmpty() || !line->DateFrom->GetText().trimmed().isEmpty();
}

}  // namespace

int TTempMainInternal::DetermineFillRules(int16_t area, bool /*force*/) {
    return storedRulesOrOne(ReadTypeCode(area));
}

int TSTFMainInternal::DetermineFillRules(int16_t area, bool /*force*/) {
    return storedRulesOrOne(ReadTypeCode(area));
}

// IsImport() is fixed to true in this class, so the result is 1 unless a subclass overrides it.
int TZUVInternal::DetermineFillRules(int16_t /*area*/, bool /*force*/) {
    return IsImport() ? 1 : 2;
}

void TZUVInternal::SaveHeader(const TWorkAreaSet& areas) {
    if (areas[0] == 0)
        return;
    // Keeps the document in dsSaving while the base writes the header, so that ChildChanged
    // returns at its first test.
    const TDocStateScope saving(*this, dsSaving, dsIdle);
    TDclMainInternal::SaveHeader(areas);
}

void TZUVInternal::ChildChanged(TGraphParent* changed) {
    if (state_ == dsSaving || state_ == dsCreating)
        return;
    auto* first = dynamic_cast<TAdditionList*>(Item(1));
    TInfoDoc* docs = first ? first->Docs44() : nullptr;
    if (docs && docs->Line4 && docs->Line5 &&
        (changed == docs->Line4->Number || changed == docs->Line4->DateFrom ||
         changed == docs->Line5->Number || changed == docs->Line5->DateFrom)) {
        const bool four = infoLineFilled(docs->Line4);
        const bool five = infoLineFilled(docs->Line5);
        const uint8_t fourState = !four && !five ? fsEditable : four ? fsEditable : fsNotApplicable;
        const uint8_t fiveState = !four && !five            ? fsEditable
                                  : fourState == fsEditable ? fsNotApplicable
                                                            : fsEditable;
        docs->Line4->Number->SetState(fourState);
        docs->Line4->DateFrom->SetState(fourState);
        docs->Line5->Number->SetState(fiveState);
        docs->Line5->DateFrom->SetState(fiveState);
        rebind(docs->Line4);
        rebind(docs->Line5);
    }
    TDclMainInternal::ChildChanged(changed);
}

void TZUVInternal::LoadGoodsRates(bool checkDualUse) {
    auto* item = dynamic_cast<TAdditionList*>(CurrentItem());
    // Rates already present are left alone, and a current item of another type is ignored.
    if (!item || !item->Ranges().HasNoRates())
        return;
    const QString code = item->Good()->Code()->GetText().trimmed();
    const QString addCode = item->Good()->CodeAdd()->GetText().trimmed();
    const QString origin = item->Country34()->Code()->GetText();
    if (addCode.isEmpty())
        item->Ranges().Refresh(code, origin, checkDualUse, IsImport(), Country15Code());
    else
        item->Ranges().RefreshWithAddCodes(code, addCode, checkDualUse, IsImport(), Country15Code(), origin);
}

void RegisterDeclarationVariantModels() {
    SetDocumentKindMaker(14, [] { return new TKtsMainInternal(); });
    SetDocumentKindMaker(35, [] { return new TTempMainInternal(); });
    SetDocumentKindMaker(154, [] { return new TSTFMainInternal(); });
    SetDocumentKindMaker(182, [] { return new TZUVInternal(); });
}
