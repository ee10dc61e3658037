// The payment-kind book KOD_PLAT.DBF as the payment lines and tables read it: the payment feature and
// the name of a code beside the kind groups and rate signs of the tariff layer (groups 0 and 1 are the
// declaration's own payments, 2 to 12 the goods item's fixed lines, 13 none). The book is opened as a
// table of its own and filtered by the tariff edition in force.
#pragma once

#include "refdata/tariff/PaymentKindGroups.h"
#include "refdata/tariff/RateSign.h"

#include <QString>

#include <functional>
#include <optional>

class TGraphTable;
class TSpravPart;

// PR_PLAT of the code as stored; none when the book does not open or lacks the code.
std::optional<QString> PaymentFeatureOf(const QString& code);
// KRNAIM of the code without trailing blanks; "???" when the book lacks it, "Error" when it does not open.
QString PaymentKindNameOf(const QString& code);

// The book "Выбор вида платежа" on a payment kind code: the chosen code, empty when nothing was chosen.
QString PickPaymentKindCode(const QString& code);
// The same book over the budget classes (BUDKLAS.DBF) on an income code; for a payment-kind group of 12
// or less only the classes whose STROKA holds the group + 1 as two digits. Empty when nothing was chosen.
QString PickIncomeCode(const QString& code, int group);
// Whether a payment table's cell may be edited as far as the row's payment kind code goes: the code
// column always, the others only after a code was given (kind, nullptr for no row); else the warning
// "Сначала надо указать вид платежа!".
bool PaymentKindGivenFor(int column, const TSpravPart* kind);
// The editor window's currency book in choice mode on a code; empty when nothing was chosen or the form
// is no editor window.
QString PickCurrencyCode(const TGraphTable& table, const QString& code);

// Puts the filled rows of a payment table in the order of their keys (compared without regard to case;
// equal keys keep their order); the blank row stays last.
void SortRowsByKey(TGraphTable& table, const std::function<QString(int row)>& key);
