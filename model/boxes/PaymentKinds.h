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
#include <utility>

class TGraphTable;

// PR_PLAT of the code as stored; none when the book does not open or lacks the code.
std::optional<QString> PaymentFeatureOf(const QString& code);
// KRNAIM of the code without trailing blanks; "???" when the book lacks it, "Error" when it does not open.
QString PaymentKindNameOf(const QString& code);

// The book "Выбор вида платежа" on a payment kind code: the chosen code and its KRNAIM, nullopt when
// nothing was chosen.
std::optional<std::pair<QString, QString>> PickPaymentKindCode(const QString& code);
// The same book over the budget classes (BUDKLAS.DBF) on an income code; for a payment-kind group of 12
// or less only the classes whose STROKA holds the group + 1 as two digits. Empty when nothing was chosen.
QString PickIncomeCode(const QString& code, int group);
// The editor window's currency book in choice mode on a code; empty when nothing was chosen or the form
// is no editor window.
QString PickCurrencyCode(const TGraphTable& table, const QString& code);

// Puts the filled rows of a payment table in the order of their keys (compared without regard to case;
// equal keys keep their order); the blank row stays last.
void SortRowsByKey(TGraphTable& table, const std::function<QString(int row)>& key);
