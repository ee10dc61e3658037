// The thirteen payment kinds (0 to 12) by which the tariff ranges, the rate calculation and box 47
// address duties and taxes, and the group of a payment-kind code. The groups come from the payment-kind
// book KOD_PLAT.DBF, filtered by the tariff edition in force: a row's code belongs to the kind of its
// box row STROKA minus 1.
#pragma once

class TSouz;

inline constexpr int NoPaymentKindGroup = 13;

// The kind (0 to 12) of a payment code (0 to 255); 13 when no kind holds it. The groups are read on first
// use and kept for the run; while they are all empty (the book did not open) each call tries again.
int PaymentKindGroup(int code);
// Forgets the groups; the next call reads the book again.
void ResetPaymentKindGroups();

// Opens KOD_PLAT.DBF of the reference folder shared and read-only into table, filtered by the tariff
// edition; false when it does not open.
bool OpenPaymentKindBook(TSouz& table);
