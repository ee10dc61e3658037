// The rates report of the currency book: the book's rates on its date as an HTML page, either as a
// telegram to the heads of customs offices or as a plain rates list, written in Windows-1251 for the
// program's report window.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>
#include <QStringList>

class TSouz;

// One book record of the report.
struct TValRec {
    bool Highlight = false;  // PRINT "Выделить"
    bool Print = true;       // PRINT not "Не печатать"
    QString KOD;
    double KOEF = 0;
    QString KRNAIM;
    double KOM_RAT = 0;
};

// The records of the table's current view from its first record; the table is left on its first record.
QList<TValRec> ReadReportRecords(TSouz& table);
// The page's lines: head, body and tail. Names are escaped for HTML; the page's own texts stand as they
// are.
QStringList RatesReportLines(bool telegram, rtl::DateTime date, const QList<TValRec>& records);
// "11р 34,56к" for 11.3456.
QString RubleKopeckText(double rate);
// The page written in Windows-1251 into a new temporary file; its name. Raises rtl::Exception when the file
// cannot be written.
QString WriteRatesReport(const QStringList& lines);
// The report's document key in the report window.
QString RatesReportKey(rtl::DateTime date, bool telegram);
