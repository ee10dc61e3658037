// The rate sign of a rate: what a rate is per, read from the rate-sign book PRIZEURO.DBF ("%" of the
// value, or an amount of a currency per a quantity of a unit), and the reading of a sign code from a
// tariff row's column.
#pragma once

#include <QString>

class TSouz;

struct TRateSign {
    QString Code;      // 1 character, "%" for a rate on value
    QString Name;      // 25, the name the setting StavType chooses
    QString Currency;  // 3, "000" the national currency
    double CurrencyQty = 0;
    QString ShownUnit;  // 3
    int ShownQty = 0;   // the quantity the rate is quoted per
    QString Unit;       // 3
    double UnitQty = 0;
    QString BaseName;  // 10
    bool Gross = false;
};

// A blank code counts as "%": both mean a rate on value.
bool IsPercentSign(const TRateSign& sign);
// The quantity a rate is quoted per; a book row that gives 0 counts as 1 rather than dividing by zero.
int QuotedQuantity(const TRateSign& sign);

// Seeks the code (a blank one is "%") in the open rate-sign table, ordered by KOD, and fills the record.
// Only the exact code counts: a code the book lacks gives an empty record that keeps the sought code and
// a quoted quantity of 1, and false, so that no neighbouring sign lends its currency or unit.
bool ReadRateSign(TSouz& signTable, const QString& code, TRateSign& sign);
// ReadRateSign of the column's text on the table's current row; of the column's name itself when the
// table has no such column, and of "%" when there is no table.
bool ReadRateSignOfColumn(TSouz* table, TSouz& signTable, const QString& column, TRateSign& sign);
// The rate sign of a code from the rate-sign reference table, opened when needed; without the table the
// empty record that keeps the code.
TRateSign RateSignOf(const QString& code);
