// Text routines of the import: the order of day, month and year in a date text, the tokenizer that
// reads free-form dates (word characters are digits, Latin letters and the Windows-1251 codes 192..255,
// so Ё and ё separate), the month read from a number or a Russian month name, and the date itself.
#pragma once

#include <QString>

enum TDateOrder { doDMY, doMDY, doYMD };

// A text and a position in it, which the tokens advance.
struct TTextCursor {
    const QString& text;
    qsizetype pos = 0;
};

// Skips separators, then takes the run of word characters; empty at the end of the text.
QString NextWord(TTextCursor& cursor);
// Skips what is not a digit, then takes the run of digits; empty at the end of the text.
QString NextNumber(TTextCursor& cursor);
// 0..255: the first number in the text (modulo 256), else the month whose Russian name begins the text.
int MonthFromText(const QString& text);
// The date in the format ("DD", "MM", "YY", other characters copied); empty when the text holds no
// valid date in that order.
QString ParseDate(const QString& text, const QString& format, TDateOrder order);
// The number of characters in front of the last occurrence of sub in s; 0 when there is none, when sub
// is empty and when the last occurrence starts the text.
int LastPos(const QString& sub, const QString& s);
