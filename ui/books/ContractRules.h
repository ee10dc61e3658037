// The rules of the broker's contract register that need no window: its filter by period and taxpayer
// number, its caption, and the next contract number proposed from the broker's licence number.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

// The register's filter: contracts in force during the period (DATAE from its start, DATAB up to its
// end) or concluded in it (DATAZ within it), either end open when 0, and of the taxpayer number when one
// is given. Empty without a period and a number.
QString ContractFilterText(rtl::DateTime start, rtl::DateTime end, const QString& inn);
// "Реестр договоров брокера (с … по …)" with the period's ends in the short date format.
QString ContractRegisterCaption(rtl::DateTime start, rtl::DateTime end);

// The contract number before the year: the licence's part before "/" and the one after it padded with
// "0" to five and four characters, or its first nine characters padded with blanks when it has no "/".
QString ContractNumberPrefix(const QString& licence);
// The proposed number as the number box's raw text (no literals): the prefix, the year's two digits and
// the serial, one more than the last contract's (lastNumber, "" for an empty register) when it is of this
// year, else 1.
QString ProposeContractNumber(const QString& licence, const QString& lastNumber, int year);
// The number box's template "XXXXX/XXXX-XX-XXX" and its blank text.
inline const QString kContractTemplate = QStringLiteral("XXXXX/XXXX-XX-XXX");
// Whether a stored number has the template's shape (its length, the template's literals in their places);
// its raw text (the characters at the "X" places) goes to raw then.
bool ContractNumberFitsTemplate(const QString& number, QString& raw);
// The raw text put into the template's places.
QString ContractNumberWithLiterals(const QString& raw);
