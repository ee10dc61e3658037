// Letter case and comparison of texts as the class library does them on a Russian system. The plain
// routines know only the Latin letters a to z; the "ansi" routines also know every letter of code page
// 1251 (Cyrillic with Ё and the Ukrainian and Belarusian letters) and compare in dictionary order:
// symbols, then digits, then Latin, then Cyrillic letters, Ё next to Е, lower case before upper case.
#pragma once

#include <QString>

namespace rtl {

// Latin a to z only.
QString upperCase(const QString& s);
QString lowerCase(const QString& s);
// Every letter of code page 1251.
QChar ansiUpperChar(QChar c);
QChar ansiLowerChar(QChar c);
QString ansiUpperCase(const QString& s);
QString ansiLowerCase(const QString& s);

// Code-point order; the text variant ignores the case of a to z only.
int compareStr(const QString& a, const QString& b);
int compareText(const QString& a, const QString& b);
bool sameText(const QString& a, const QString& b);

// Dictionary order, with and without regard to case. Texts that differ only in case are equal to
// ansiCompareText; Е and Ё differ in both.
int ansiCompareStr(const QString& a, const QString& b);
int ansiCompareText(const QString& a, const QString& b);
bool ansiSameText(const QString& a, const QString& b);

}  // namespace rtl
