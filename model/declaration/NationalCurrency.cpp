/*
 * Fills two callbacks through which an amount learns about the goods item around it. Both climb
 * from the price to its nearest goods item and accept it only when its document is a cargo
 * declaration; otherwise the answers are false and an empty list.
 */
#include "model/declaration/NationalCurrency.h"

#include "model/boxes/Box47Table.h"
#include "model/boxes/PaymentLines.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/documents/AmountValue.h"

namespace {

// The goods item of a cargo declaration that holds the price; none for a price anywhere else.
TAdditionList* declarationGoodsOf(const TCustomPrice& price) {
    // The nearest goods item decides: the climb ends there even when its document is of another
    // kind.
    for (TGraphParent* node = price.Parent(); node; node = node->Parent())
        if (auto* goods = dynamic_cast<TAdditionList*>(node))
            return dynamic_cast<TDclMainInternal*>(goods->Document()) ? goods : nullptr;
    return nullptr;
}

}  // namespace

void InstallNationalCurrencyHooks() {
    NationalCurrencyHooks.InCargoDeclaration = [](const TCustomPrice& price) {
        return declarationGoodsOf(price) != nullptr;
    };
    NationalCurrencyHooks.PaymentRowCurrencies = [](const TCustomPrice& price) {
        std::vector<TValute*> currencies;
        TAdditionList* goods = declarationGoodsOf(price);
        TGr47Table* table = goods ? goods->Box47() : nullptr;
        // Rows count from 1, and two rows in one currency give two entries.
        for (int r = 1; table && r <= table->RowCount(); ++r)
            if (auto* row = dynamic_cast<TGr47Row*>(table->RowAtPosition(r)); row && !row->IsEmptyRow() && row->Line())
                currencies.push_back(row->Line()->Valute());
        return currencies;
    };
}
