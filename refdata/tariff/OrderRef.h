// The legal order a tariff or measure row rests on: the row's order number looked up in the order book
// NAMEORD.DBF, with the row's appendix letter.
#pragma once

#include <QString>

class TSouz;

struct TOrderRef {
    int Number = 0;
    QString Name;       // 80
    QString Appendix;   // 1, the tariff row's PRIL
    QString ShortName;  // 8
    QString FileName;   // 5
};

// The order reference of the table's current row by its order-number column. The order book (reference
// table 23) must be open already; number 0, a number the book lacks or a deleted book row give the number
// with empty texts, no table or no such column an empty reference.
void ReadOrderRef(TSouz* table, const QString& column, TOrderRef& order);
