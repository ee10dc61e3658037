// The customs service's rate telegram: text files in the OEM code page whose lines name a currency, its
// units and its rate on a date stated in words. A coded line carries the currency's numeric code; any
// other line is recognised by words of the currency's name through the telegram rules ("F;AND;НЕМЕЦ;280
// 276": value-first flag, match mode, words, codes tried in turn). The rates go into the rate archive
// under the telegram's date, and codes the currency book lacks are added to it.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>
#include <QStringList>

class TSouz;

// One telegram rule.
struct TFindValute {
    bool ValueFirst = false;
    bool MatchAll = false;  // "AND": every word must occur in the line
    QStringList Words;
    QStringList Codes;
    // Whether the line holds all words (match all) or one of them.
    bool Matches(const QString& line) const;
};

// One recognised rate line: the code (empty when the line names none), the units and the rate of one
// unit.
struct TValRecord {
    QString Code;
    int Units = 0;
    double Rate = 0;
};

// The book's forty rules, in the order they are tried.
const QStringList& StandardRateRules();
// Fields cut at ";", words and codes at blanks; false for a rule of fewer than four fields.
bool ParseRateRule(const QString& line, TFindValute& rule);

// At least five words: a whole number of at least 0, a code of three characters, ..., the units (a
// whole number above 0) and the rate for them (a number of at least 0, "," or "." as separator).
bool ParseCodedRateLine(const QString& line, TValRecord& record);
// A coded line, else a value line or a rubles-and-kopecks line by the rule's value-first flag.
bool ParseNamedRateLine(const QString& line, bool valueFirst, TValRecord& record);
// The date of the first line holding a month name ("15 МАРТА 2004 ГОДА") or a word "DD.MM.YYYY"; 0 when
// none reads.
rtl::DateTime FindTelegramDate(const QStringList& lines);

// The key a rate file is imported by: "VALddmm" as "YYYYMMDD1", "ZAMVmm" as "YYYYMM010" (the year before
// when the date would lie more than 300 days after today), any other name upper-cased.
QString RateFileSortKey(const QString& fileName, rtl::DateTime today);
// The names in key order; of names with one key the first stays.
QStringList SortRateFiles(const QStringList& fileNames, rtl::DateTime today);

// Imports one telegram into the rate archive with the book table (which gets codes it lacks); the
// telegram's date, which also becomes the shared rate date, or 0 when the file gave none, could not be
// opened or the import was given up. Nothing is imported when minDate is above 0 and after the date.
// Interactive: a line that does not parse is put to the user.
rtl::DateTime ImportRateTelegram(const QString& fileName, const QStringList& rules, TSouz* table,
                                 rtl::DateTime minDate, bool interactive);
