// The cargo declaration's goods item made from a goods item of another document: a declaration's item
// is taken whole; a customs value declaration's item gives its code, weight, price and costs; an annex
// or goods-list item its code, weight and description, with what its kind adds.
#include "model/declaration/AdditionList.h"

#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Units.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/Valute.h"
#include "model/tree/Value.h"

// A request without a source gives nullptr, and dynamic_cast passes nullptr on, so callers need a
// single check after their cast.
TArcAddition* TAdditionList::sourceItem(const TConvertRequest& request, int position) {
    return request.Source ? request.Source->Item(position) : nullptr;
}

// The whole copy happens here, and just for a source item that is itself a TAdditionList. Any
// other type fails the cast and gets its number alone, leaving its boxes to the ConvertItemFrom
// methods.
void TAdditionList::SetItemNumber(const TConvertRequest& request, int position) {
    if (request.Source)
        request.Source->SetCurrentItem(position);
    TArcAddition::SetItemNumber(request, position);
    if (auto* source = dynamic_cast<TAdditionList*>(sourceItem(request, position)))
        Assign(source);
}

// Code and gross weight come from any convertible item, while price and costs need a source
// document of kind 21.
void TAdditionList::ConvertItemFromKind21(const TConvertRequest& request, int position) {
    TArcAddition::ConvertItemFromKind21(request, position);
    const auto* source = dynamic_cast<const TConvertSourceItem*>(sourceItem(request, position));
    if (!source)
        return;
    good_->Code()->SetText(source->CommodityCode());
    gr35_->SetText(source->GrossWeight());
    good_->CommonGood()->SetAsBoolean(false);
    // Source needs no null check here, since sourceItem has already returned an item from it.
    if (request.Source->Kind() != 21)
        return;
    if (TLineSumma* price = source->PriceBox()) {
        gr42_->SetText(price->SummaVal()->GetText());
        CopyCurrencyCode(gr42Val_, price->Valuta());
        // The amount goes to both box 42 and box 45, the currency to box 42 alone. Without a
        // price, all three keep their values.
        gr45_->Current()->SummaVal()->SetText(price->SummaVal()->GetText());
    }
    // The source's lines 17A, 17B, 17C and 20; it has no line 99.
    for (int i = 0; i < 4; ++i)
        if (TLineSumma* line = source->CostLine(i))
            costLines_[size_t(i)]->Assign(line);
    costLines_[4]->Clear();
}

// Common step of the annex and goods-list kinds. It returns silently when the item is not
// convertible, so callers repeat the cast before reading more.
void TAdditionList::convertFromAnnex(const TConvertRequest& request, int position) {
    const auto* source = dynamic_cast<const TConvertSourceItem*>(sourceItem(request, position));
    if (!source)
        return;
    SetNumber(position);
    good_->Code()->SetText(source->CommodityCode());
    gr35_->SetText(source->GrossWeight());
    // The text is cut into three pieces of 50 characters: 120 characters give 50, 50 and 20.
    // Anything past 150 is dropped, and a short text blanks the remaining lines.
    const QString text = source->DescriptionText();
    for (int i = 1; i <= 3; ++i)
        gr31_->OldLine(i)->SetText(text.mid((i - 1) * 50, 50));
}

void TAdditionList::ConvertItemReserved(const TConvertRequest& request, int position) {
    TArcAddition::ConvertItemReserved(request, position);
    convertFromAnnex(request, position);
}

void TAdditionList::ConvertItemFromKind70(const TConvertRequest& request, int position) {
    TArcAddition::ConvertItemFromKind70(request, position);
    convertFromAnnex(request, position);
    if (const auto* source = dynamic_cast<const TConvertSourceItem*>(sourceItem(request, position))) {
        const QString procedure = source->ProcedureText();
        // Parts count from 1 and characters from 0, so "ABC" gives A, B and C; a missing character
        // empties its part.
        for (int part = 1; part <= 3; ++part)
            gr37_->SubSection(part)->SetText(procedure.mid(part - 1, 1));
    }
}

void TAdditionList::ConvertItemFromKind63(const TConvertRequest& request, int position) {
    TArcAddition::ConvertItemFromKind63(request, position);
    convertFromAnnex(request, position);
    const auto* source = dynamic_cast<const TConvertSourceItem*>(sourceItem(request, position));
    if (!source)
        return;
    if (TEdIzm* unit = source->AdditionalUnit())
        gr31_->AddEdIzm()->Assign(unit);
    // Only the amount is taken; unlike kind 21, the currency and box 45 stay untouched.
    if (TLineSumma* price = source->PriceBox())
        gr42_->SetText(price->SummaVal()->GetText());
    // Written unconditionally, so a kind without containers clears the box.
    gr31_->ContNumbers()->SetText(source->ContainerNumbers());
}

// The base class's kind 63 step runs here, not its kind 56 step.
void TAdditionList::ConvertItemFromKind56(const TConvertRequest& request, int position) {
    ConvertItemFromKind63(request, position);
}

void TAdditionList::ConvertItemFromKind49(const TConvertRequest& request, int position) {
    ConvertItemFromKind63(request, position);
}

void TAdditionList::ConvertItemFromKind182(const TConvertRequest& request, int position) {
    TArcAddition::ConvertItemFromKind182(request, position);
}
