// The documents an inventory collects before they become rows: each entry a set of named texts (RAZDEL,
// KOD, NAME, NUMBER, COPY, LCOUNT, DFROM, VIEWTYPE), one per document, found again by its name and number
// so that a document named twice (in box 44 of two goods items, or by the declaration and by the user's
// standard list) gives one row. Also the small rules of the fill: the macro date, the payment documents of
// a box B text and the sheet counts.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

class TOpisDocTable;

using TOpisEntry = QMap<QString, QString>;

class TOpisEntryList {
  public:
    // The offer joins the entry of its key or makes a new one at the end; bound is the highlight bound
    // (0 for what the declaration names, 1 for the user's list).
    void AddDocEntry(const TOpisEntry& offer, int bound);
    const QList<TOpisEntry>& Entries() const { return entries_; }
    static QString KeyOf(const TOpisEntry& entry);

  private:
    QList<TOpisEntry> entries_;
};

// Section I to III as 0 to 2 for RAZDEL (2 when not a number; outside 1 to 3: section II).
int OpisSectionOf(const QString& razdel);
// Every entry as a row of its section's table, after the table's last filled row.
void PutOpisEntries(const TOpisEntryList& list, const std::array<TOpisDocTable*, 3>& tables);

// The macro list "№_ГТД|Арх_№|Дата|Арх№_ГТД", in the order the macros are expanded.
QStringList OpisMacroNames();
// "5 марта 04 г.": the day, the month's name as a date names it, the two-digit year.
QString OpisMacroDate(rtl::DateTime date);
// The payment documents of a box B text: each number followed by "от" and a date, with that date.
QList<QPair<QString, QString>> OpisPaymentDocuments(const QString& text);
// Sheets of the declaration by its goods count, and of a value declaration by its goods count.
int OpisDeclarationSheets(int goods);
int OpisValueDeclarationSheets(int goods);
