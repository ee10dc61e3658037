// The payment-kind book KOD_PLAT.DBF and the rate-sign book as the payment lines and tables read them:
// the group of a payment code (groups 0 and 1 are the declaration's own payments, 2 to 12 the goods
// item's fixed lines, 13 none), the payment feature and the name of a code, and the rate-sign record.
// The book is opened as a table of its own and filtered by the tariff edition in force.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class TGraphTable;
class TSouz;

inline constexpr int NoPaymentKindGroup = 13;

// The group (0 to 12) of a payment code (0 to 255); 13 when no group holds it or the book does not open.
// The groups are read on first use and kept for the run.
int PaymentKindGroup(int code);
// Forgets the groups; the next call reads the book again.
void ResetPaymentKindGroups();

// Opens KOD_PLAT.DBF of the reference folder shared and read-only into table, filtered by the tariff
// edition; false when it does not open.
bool OpenPaymentKindBook(TSouz& table);
// PR_PLAT of the code as stored; none when the book does not open or lacks the code.
std::optional<QString> PaymentFeatureOf(const QString& code);
// KRNAIM of the code without trailing blanks; "???" when the book lacks it, "Error" when it does not open.
QString PaymentKindNameOf(const QString& code);

// One record of the rate-sign book.
struct TRateSign {
    QString Code;  // 1 character
    QString Name;  // 25 characters
    QString Val;   // currency, 3
    double KolVal = 0;
    QString EdIzm;  // unit, 3
    double KolEd = 0;
    QString VisEd;  // shown unit, 3
    int VisKol = 0;
    QString NameOsn;  // 10
    bool Brutto = false;
};

// Seeks the code (an empty code is "%") in the open rate-sign table and fills the record; false, with
// the record left as it was, when the code is not there.
bool ReadRateSign(TSouz& table, const QString& code, TRateSign& sign);

// Puts the filled rows of a payment table in the order of their keys (compared without regard to case;
// equal keys keep their order); the blank row stays last.
void SortRowsByKey(TGraphTable& table, const std::function<QString(int row)>& key);
