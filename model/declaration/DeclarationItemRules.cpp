// The main declaration's goods-item rules: the current goods item, the refresh of the goods items'
// currencies and the replacement of a preference letter over all goods items.
#include "model/declaration/DclMainInternal.h"

#include "model/boxes/PaymentLines.h"
#include "model/boxes/RefBoxes.h"
#include "model/declaration/AdditionList.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"

// Item changes go through here, the loop and the guard in ReplacePreferenceLetter included. Asking
// again for the index that is already current does nothing, provided that an item exists there.
void TDclMainInternal::SetCurrentItem(int index) {
    if (index == CurrentItemIndex() && CurrentItem())
        return;
    TArcAddition* target = Item(index);
    // An index past the last item, or an item whose number is still 0, is switched to under
    // dsLoading; any other switch keeps the present state.
    const bool numbering = index > ItemCount() || (target && target->Number() == 0);
    TDocStateScope scope(*this, numbering ? dsLoading : state_, state_);
    TDclTypeDocument::SetCurrentItem(index);
}

void TDclMainInternal::RefreshReferences() {
    TDclTypeDocument::RefreshReferences();
    tzGR12VAL->LookupCurrency(TValute::lmByCode);
    for (int n = 1; n <= ItemCount(); ++n) {
        auto* item = dynamic_cast<TAdditionList*>(Item(n));
        if (!item)
            continue;
        // A goods item may lack some of these boxes, so null entries are skipped.
        for (TValute* box : {item->Price42Val(), item->CustomsPrice()->Current()->Valuta(),
                             item->CustomsPrice()->Last()->Valuta(), item->Stat46Val()})
            if (box)
                box->LookupCurrency(TValute::lmByCode);
        for (int kind = 2; kind <= 12; ++kind)
            if (TPenalty* line = item->ItemPayment(kind)) {
                line->Valute()->LookupCurrency(TValute::lmByCode);
                line->Add()->Valute()->LookupCurrency(TValute::lmByCode);
                line->SetHighlight(1);
            }
        // The new currency data makes the earlier calculation stale, so the item counts as not
        // calculated.
        item->Counted()->SetAsBoolean(false);
    }
}

void TDclMainInternal::ReplacePreferenceLetter(QChar letter, const QList<int>& positions, QChar newLetter) {
    const int remembered = CurrentItemIndex();
    struct RestoreCurrent {
        TDclMainInternal* doc;
        int item;
        // The loop below moves the current item; the destructor puts the user's item back on every
        // way out.
        ~RestoreCurrent() { doc->SetCurrentItem(item); }
    } restore{this, remembered};
    // Positions are 1 for Procs, 2 for Tax and 3 for Akciz. An empty list means all three, and
    // other numbers are ignored below.
    const QList<int> chosen = positions.isEmpty() ? QList<int>{1, 2, 3} : positions;
    for (int n = 1; n <= ItemCount(); ++n) {
        SetCurrentItem(n);
        auto* item = dynamic_cast<TAdditionList*>(Item(n));
        if (!item)
            continue;
        TPrefer* prefer = item->Prefer();
        const std::array<TValue*, 3> letters{prefer->Procs, prefer->Tax, prefer->Akciz};
        bool changed = false;
        // Only the first character is compared, yet the whole text is replaced by the new letter.
        for (int p : chosen)
            if (p >= 1 && p <= 3 && letters.at(size_t(p - 1))->GetFirstChar() == letter) {
                letters.at(size_t(p - 1))->SetText(QString(newLetter));
                changed = true;
            }
        if (!changed)
            continue;
        // Reached only when a letter really changed, so untouched items keep their calculated
        // mark.
        KeyGR47Counted->SetAsBoolean(false);
        item->Counted()->SetAsBoolean(false);
        SetPaymentsHighlight(GetBoundForm(), 1);
    }
}
