// Numbers of customs value and payment calculations: rounding through the decimal text (so that 2.675
// rounds to 2.68 although its stored value lies a hair below), number texts compared by value, and
// numeric texts laid out for numeric DBF fields.
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <QString>

#include <cstdint>
#include <variant>

// Settings with "." as the decimal separator, whatever the program's is, for the general and fixed
// number conversions, which read the separator only; made once.
const rtl::FormatSettings& PointNumberSettings();

// The integer part of the magnitude, plus 1 when its fraction is at least 0.5, with the number's sign.
int32_t RoundToInt(double x);
// x rounded half away from zero to places decimals on its decimal text. With oneForZero, a positive x
// that rounds to 0 at 0 places gives 1.
double RoundDecimals(int places, bool oneForZero, double x);
double RoundTo2(double x);
// x brought to a multiple of 0.05 by its (truncated) hundredths digit: 1 to 4 go down to 0, 6 to 9 up
// to the next tenth, 5 stays.
double Round2ByDigits(double x);
bool IsNearZero(double x);
// A blank text counts as 0; a text that is no number makes the texts differ.
bool NumTextsDiffer(const QString& a, const QString& b);
// A text that is no number (a blank one too) counts as 0.
bool NumTextsEqual(const QString& a, const QString& b);
// The first comma becomes a point, then all blanks go: '1 234,50' gives '1234.50'.
QString NormalizeNumberText(const QString& text);
// The text laid out for a numeric field of the width and decimals: ('12,5', 8, 2) gives '   12.5 ',
// ('', 6, 2) gives '  0.00', ('7', 5, 0) gives '    7'.
QString AlignNumberText(const QString& text, int width, int decimals);

// A variable ParseNumberInto can store into; its type must be the one its type letter names.
using NumberTarget = std::variant<int64_t*, int32_t*, int8_t*, double*, long double*, float*>;
// The longest valid numeric beginning of the text (0 when there is none) stored by the letter: "6"
// 64-bit integer, "I" and "L" 32-bit integer, "S" 8-bit integer (the low byte), "D" and "R" double, "E"
// extended, "F" single. Any other letter stores nothing; a target of another type than the letter's is
// a std::invalid_argument.
void ParseNumberInto(const QString& text, NumberTarget target, QChar typeLetter);
// Whether the text converts to an integer; with a stop character (not the null character) found after
// the first position, only the part before it.
bool IsIntText(const QString& text, QChar stop);
QString IntToStr2(int value);
// True for a text beginning with T, Y, t or y.
bool TextToBool(const QString& text);
QString BoolToText(bool value);
