// Numbers as text and back, as the class library writes and reads them: a number has at most 15
// significant digits in its shortest form and 18 in fixed notation, and rounding goes half away from
// zero on the decimal digits, so 2.675 written with two decimals is "2.68" when its stored value is
// a hair below. The separators come from the format settings.
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <QString>

#include <cstdint>
#include <string>

namespace rtl {

enum class FloatFormat {
    General,   // shortest text, fixed notation unless the exponent is out of range
    Exponent,  // d.dddE+ddd
    Fixed,     // ddd.dd
    Number,    // d ddd.dd, with the thousands separator
};

// The decimal digits of a number, without leading or trailing zeros: value = 0.digits x 10^exponent.
struct DecimalDigits {
    bool negative = false;
    bool nan = false;
    bool infinite = false;
    std::string digits;  // empty for zero
    int exponent = 0;
};

// The digits of v rounded half away from zero to at most `precision` significant digits and, when
// decimals >= 0, to that many places after the point.
DecimalDigits decimalDigits(double v, int precision, int decimals = -1);

// precision: significant digits (General, Exponent) ; digits: decimals (Fixed, Number) or the least
// number of exponent digits (Exponent).
QString floatToStrF(double v, FloatFormat format, int precision, int digits,
                    const FormatSettings& fs = formatSettings());
// The shortest text with 15 significant digits: "0.1", "1E-5", "123456789012345", "1E15".
QString floatToStr(double v, const FormatSettings& fs = formatSettings());
// A picture of sections "positive;negative;zero": digit places 0 (always written) and # (written when
// there is a digit), the point, "," anywhere for thousands separators, E+ E- e+ e- for an exponent,
// quoted texts and other characters as they are. An empty picture gives floatToStr.
QString formatFloat(const QString& picture, double v, const FormatSettings& fs = formatSettings());

// [blanks][sign]digits[separator digits][E[sign]digits][blanks], the decimal separator of the settings;
// anything else is a ConvertError "'text' is not a valid floating point value".
double strToFloat(const QString& s, const FormatSettings& fs = formatSettings());
bool tryStrToFloat(const QString& s, double& value, const FormatSettings& fs = formatSettings());
double strToFloatDef(const QString& s, double def, const FormatSettings& fs = formatSettings());

// [leading blanks][sign]digits, or hexadecimal after "$" or "0x"; nothing may follow. Out of range or
// malformed: ConvertError "'text' is not a valid integer value".
int strToInt(const QString& s);
bool tryStrToInt(const QString& s, int& value);
int strToIntDef(const QString& s, int def);
int64_t strToInt64(const QString& s);
bool tryStrToInt64(const QString& s, int64_t& value);
QString intToStr(int64_t v);

}  // namespace rtl
