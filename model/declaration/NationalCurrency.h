// What the amounts of a goods item ask of the cargo declaration when the national currency is applied to
// them: whether the item belongs to a cargo declaration, and the currencies of its filled box 47 rows.
#pragma once

// Puts the declaration's answers into the amounts' hooks (NationalCurrencyHooks).
void InstallNationalCurrencyHooks();
