// The value, currency, transport and other boxes of the declaration window (boxes 15 to 23, 25 to 31, 35,
// 37, 38, 42 to 45), the payment orders and the customs value split, and the box 47 totals, the duty
// preference, the power unit, box 33's sign and box 42's currency.
#pragma once

#include <functional>

class QString;
class TFormDclView;

// Fills the window's slots of these boxes; the window's constructor calls it.
void InstallValuesHandlers(TFormDclView& form);

// The invoice value of every goods item carried into box 45 in box 45's currency, asking once per run
// under "AutoFill" whether a filled box 45 is replaced; box 47 marked for every item.
void TransferInvoiceValues(TFormDclView& form);

// What the duty preference handler does with a typed letter: accepted (as it now stands in text) or not.
bool CheckDutyPreference(TFormDclView& form, const QString& oldText, QString& text);

// The payment-order link window as these boxes open it; the program's own unless a test puts another in
// place: given the box B rows, answers its modal result, whether links changed, and saves them on Yes.
struct TPaymentLinkRun {
    int Result = 0;
    bool Changed = false;
};
std::function<TPaymentLinkRun(TFormDclView& form)>& DclPaymentLinkWindow();
