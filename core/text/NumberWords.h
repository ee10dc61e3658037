// Amounts in Russian words, as payment and transit documents print them (сто двадцать три, две тысячи
// один). The gender of the last group is the caller's; the ending class tells which form the following
// currency or unit word takes: 0 the form after one, 1 after two to four, 2 after five and more, after
// eleven to nineteen and after zero.
#pragma once

#include <QString>

#include <cstdint>

// The words of one digit character for the gender (0 masculine, 1 feminine, 2 neuter), each followed by
// a blank; nothing for "0".
QString DigitToWords(QChar digit, int gender);
// The words of three digit characters; endingClass gets the class of the group.
QString HundredsToWords(const QString& digits, int gender, int& endingClass);
// number (0 or more) in words; 0 gives an empty text. endingClass is that of the units group.
void IntToWords(int32_t number, int gender, int& endingClass, QString& result);
// The integer part in words, then " и " and the fraction in words with its unit: 1.25 gives
// "один и двадцать пять сотых". A fraction of more than 9 digits, or an integer part beyond 32 bits,
// is an rtl::ConvertError.
void FloatToWords(int gender, int& endingClass, QString& result, double x);
