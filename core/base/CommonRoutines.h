// Small checks and conversions every part of the program shares: the organisation code's check digit,
// dates from DBF texts and from declaration numbers, numbers typed with either decimal separator, the
// national currency, and the look-up of an entry by name in an array of named entries. The parsing
// routines never raise: a text they cannot read gives the default.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

#include <span>

// An organisation code of 8 or 10 digits whose last digit is its modulus-11 check digit.
bool CheckCodeMod11(const QString& code);

QString NationalCurrencyCode();  // "000"
bool IsNationalCurrency(const QString& code);

// "YYYYMMDD" as a date; def when it is no valid date.
rtl::DateTime DateFromYMD(const QString& text, rtl::DateTime def);
// The date of a declaration number "office/date/serial": a middle field DDMMYY in the 2000s (years
// above 2090 a century earlier), or YYYYMMDD; def for any other middle field or a date that does not
// exist.
rtl::DateTime DateFromDocNumber(const QString& number, rtl::DateTime def);
// A number with "," or "." as its decimal separator (blanks around it allowed); def for anything else,
// a text holding both separators included.
double TextToFloatDef(const QString& text, double def);

// A validation callback that accepts every text.
bool AlwaysTrue(const QString& text);

// Whether two names are equal with the case of the Latin letters a to z ignored (other letters must
// match exactly).
bool SameLatinName(const QString& a, const QString& b);
// The index (0 .. highIndex) of the first entry whose Name equals name as SameLatinName compares; -1
// when none does.
template <typename Entry>
int IndexOfNamedItem(std::span<const Entry> entries, int highIndex, const QString& name) {
    for (int i = 0; i <= highIndex && i < static_cast<int>(entries.size()); ++i)
        if (SameLatinName(entries[size_t(i)].Name, name))
            return i;
    return -1;
}

// Hooks the main window calls when it is shown and when it closes; nothing to do in this program.
void NoOp();
void AfterMainFormShow();
