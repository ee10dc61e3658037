/*
 * Finds the column once, as a child position under the first goods item, then reads that position
 * in each item, so the items must build their children in the same order.
 */
#include "model/accompanying/SumItemColumn.h"

#include "core/text/NumberText.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"

bool SumItemColumn(TArcDocument* document, const QString& name, TValue* total) {
    TArcAddition* first = document && total ? document->Item(1) : nullptr;
    if (!first)
        return false;
    auto* value = dynamic_cast<TGraphParent*>(first->FindValue(name, 0));
    const int position = value ? first->IndexOfChild(value) : -1;
    if (position < 0)
        return false;
    double sum = 0;
    for (int i = 1; i <= document->ItemCount(); ++i) {
        TArcAddition* item = document->Item(i);
        // An item with too few children, or another kind of node at that place, adds nothing.
        if (!item || position >= item->ChildCount())
            continue;
        if (auto* number = dynamic_cast<TValue*>(item->Child(position)))
            sum += number->GetAsFloat();
    }
    if (IsNearZero(sum - total->GetAsFloat()))
        return false;
    total->SetAsFloat(sum);
    return true;
}
