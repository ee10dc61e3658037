/*
 * Converts floating-point and integer values to text and back. On the way out decimalDigits
 * reduces a double to a sign, a digit string without trailing zeros and an exponent, and
 * floatToStrF arranges these in fixed or scientific notation. The digits stand after an imagined
 * point, so 1.5 is the digits 15 with exponent 1. On the way in each parser checks the whole text
 * itself and writes its result on success alone; the throwing and defaulting variants build on the
 * try functions.
 */
#include "platform/rtl/FloatText.h"

#include "platform/rtl/Exceptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace rtl {

namespace {

// Digits the conversion works from: a double written with 18 significant digits is exact enough that
// rounding those digits again gives the rounding of the stored value.
constexpr int kMaxDigits = 18;

// A value rounded away to nothing ends as no digits and exponent 0, the same form as zero. sign
// and scientific rely on empty digits meaning zero.
void stripTrailingZeros(DecimalDigits& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
}

// No minus for a zero: -0.001 with two decimals gives 0.00.
QString sign(const DecimalDigits& d) {
    return d.negative && !d.digits.empty() ? QStringLiteral("-") : QString();
}

QString specialText(const DecimalDigits& d) {
    if (d.nan)
        return QStringLiteral("NAN");
    return d.negative ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// The integer part: the digits before the point, "0" when there are none.
QString integerPart(const DecimalDigits& d, QChar thousands) {
    QString r;
    if (d.exponent <= 0)
        return QStringLiteral("0");
    for (int i = 0; i < d.exponent; ++i) {
        // A separator goes in where the digits still to come are a multiple of three: with
        // exponent 7, before positions 1 and 4, as in 1,234,567. A null thousands means no
        // grouping.
        if (!thousands.isNull() && i > 0 && (d.exponent - i) % 3 == 0)
            r += thousands;
        // Zeros stripped earlier are put back: 1200 is held as 12 with exponent 4.
        r += i < int(d.digits.size()) ? QChar(d.digits[i]) : QChar(u'0');
    }
    return r;
}

QString fractionPart(const DecimalDigits& d, int decimals) {
    QString r;
    for (int k = 0; k < decimals; ++k) {
        // A negative index is a zero between the point and the first digit: 0.05 is the digit 5
        // with exponent -1, so k = 0 gives 0 and k = 1 gives 5.
        const int i = d.exponent + k;
        r += i >= 0 && i < int(d.digits.size()) ? QChar(d.digits[i]) : QChar(u'0');
    }
    return r;
}

QString exponentText(int e, int minDigits, bool plusSign) {
    QString n = QString::number(std::abs(e)).rightJustified(minDigits, u'0');
    return QStringLiteral("E") +
           (e < 0      ? QStringLiteral("-")
            : plusSign ? QStringLiteral("+")
                       : QString()) +
           n;
}

// d.ddd with the digits as they are (General) or padded to `precision` (Exponent).
QString scientific(const DecimalDigits& d, int precision, bool pad, int expDigits, bool plusSign, QChar sep) {
    std::string digits = d.digits.empty() ? std::string("0") : d.digits;
    if (pad && int(digits.size()) < precision)
        digits.append(precision - digits.size(), '0');
    QString r = sign(d) + QChar(digits[0]);
    if (digits.size() > 1)
        r += sep + QString::fromLatin1(digits.data() + 1, qsizetype(digits.size() - 1));
    // One digit stands before the point here, so the exponent shown is one less than the stored
    // one.
    return r + exponentText(d.digits.empty() ? 0 : d.exponent - 1, expDigits, plusSign);
}

QString fixed(const DecimalDigits& d, int decimals, QChar sep, QChar thousands) {
    QString r = sign(d) + integerPart(d, thousands);
    if (decimals > 0)
        r += sep + fractionPart(d, decimals);
    return r;
}

bool isBlank(QChar c) {
    return c == u' ';
}

}  // namespace

// Rounds half up on the decimal digits, to precision digits in total and, when decimals is not
// negative, to that many places after the point. Zero, NaN and infinity return early without
// digits.
DecimalDigits decimalDigits(double v, int precision, int decimals) {
    DecimalDigits d;
    d.negative = std::signbit(v);
    if (std::isnan(v)) {
        d.nan = true;
        return d;
    }
    if (std::isinf(v)) {
        d.infinite = true;
        return d;
    }
    if (v == 0)
        return d;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", kMaxDigits - 1, std::fabs(v));
    // buf: "d.ddddddddddddddddde[+-]xx"
    d.digits.push_back(buf[0]);
    // Steps over the point at buf[1]. The exponent's sign then stands at index 20, after 18
    // digits, the point and the e.
    d.digits.append(buf + 2, kMaxDigits - 1);
    d.exponent = std::atoi(buf + kMaxDigits + 2) + 1;

    int keep = std::min(std::clamp(precision, 1, kMaxDigits), kMaxDigits);
    // 123.456 with two decimals has exponent 3, so five digits are kept and 12346 remains.
    if (decimals >= 0)
        keep = std::min(keep, d.exponent + decimals);
    // Below 0 the value is less than a tenth of the last place and becomes zero. At exactly 0 the
    // first digit still decides: 0.07 with one decimal rounds up to 0.1.
    if (keep < 0) {
        d.digits.clear();
    } else if (keep < int(d.digits.size())) {
        const bool up = d.digits[keep] >= '5';
        d.digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[i] == '9')
                d.digits[i--] = '0';
            if (i >= 0) {
                ++d.digits[i];
            } else {
                // The carry ran through every kept digit: 99.96 with one decimal turns 999 into
                // 1000 and exponent 2 into 3, which reads as 100.0.
                d.digits.insert(d.digits.begin(), '1');
                ++d.exponent;
            }
        }
    }
    stripTrailingZeros(d);
    return d;
}

QString floatToStrF(double v, FloatFormat format, int precision, int digits, const FormatSettings& fs) {
    const QChar sep = fs.decimalSeparator;
    switch (format) {
        case FloatFormat::General: {
            const DecimalDigits d = decimalDigits(v, precision);
            if (d.nan || d.infinite)
                return specialText(d);
            if (d.digits.empty())
                return QStringLiteral("0");
            // With precision 15, 1e14 is still written out and 1e15 becomes 1E15; 0.0001 stays
            // fixed and 0.00001 becomes 1E-5.
            if (d.exponent > precision || d.exponent < -3)
                return scientific(d, precision, false, 0, false, sep);
            // Just enough decimals for the digits held: 123.45 has five digits and exponent 3, so
            // two; 1200 needs none.
            const int decimals = std::max(0, int(d.digits.size()) - d.exponent);
            return fixed(d, decimals, sep, QChar());
        }
        case FloatFormat::Exponent: {
            const DecimalDigits d = decimalDigits(v, precision);
            if (d.nan || d.infinite)
                return specialText(d);
            return scientific(d, std::clamp(precision, 1, kMaxDigits), true, std::clamp(digits, 0, 4), true,
                              sep);
        }
        case FloatFormat::Fixed:
        case FloatFormat::Number: {
            // Fixed and Number ignore precision here and round by decimals from the full 18
            // digits.
            const DecimalDigits d = decimalDigits(v, kMaxDigits, std::clamp(digits, 0, kMaxDigits));
            if (d.nan || d.infinite)
                return specialText(d);
            // Too large for fixed notation with the digits at hand.
            if (d.exponent > kMaxDigits)
                return scientific(d, precision, false, 0, false, sep);
            return fixed(d, std::clamp(digits, 0, kMaxDigits), sep,
                         format == FloatFormat::Number ? fs.thousandSeparator : QChar());
        }
    }
    return QString();
}

QString floatToStr(double v, const FormatSettings& fs) {
    // 15 digits hide the binary remainder: 0.1 + 0.2 is written as 0.3.
    return floatToStrF(v, FloatFormat::General, 15, 0, fs);
}

// Copies the number into c with a point as separator and leaves the value to strtod. Since the
// form is checked on the way, words such as inf or nan never get that far. Thousand separators are
// refused.
bool tryStrToFloat(const QString& s, double& value, const FormatSettings& fs) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && isBlank(s[i]))
        ++i;
    std::string c;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        c += char(s[i++].unicode());
    int mantissaDigits = 0;
    while (i < n && s[i].isDigit() && s[i].unicode() < 0x80)
        c += char(s[i++].unicode()), ++mantissaDigits;
    if (i < n && s[i] == fs.decimalSeparator) {
        c += '.';
        ++i;
        while (i < n && s[i].unicode() >= u'0' && s[i].unicode() <= u'9')
            c += char(s[i++].unicode()), ++mantissaDigits;
    }
    // Digits on either side of the separator are enough, but a sign or separator alone is not a
    // number.
    if (mantissaDigits == 0)
        return false;
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        c += 'e';
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            c += char(s[i++].unicode());
        int expDigits = 0;
        while (i < n && s[i].unicode() >= u'0' && s[i].unicode() <= u'9')
            c += char(s[i++].unicode()), ++expDigits;
        if (expDigits == 0)
            return false;
    }
    while (i < n && isBlank(s[i]))
        ++i;
    if (i != n)
        return false;
    const double v = std::strtod(c.c_str(), nullptr);
    // A number too large for a double is refused, not returned as infinity.
    if (std::isinf(v))
        return false;
    value = v;
    return true;
}

double strToFloat(const QString& s, const FormatSettings& fs) {
    return convertOrThrow<double>(s, "floating point value",
                                  [&](double& v) { return tryStrToFloat(s, v, fs); });
}

double strToFloatDef(const QString& s, double def, const FormatSettings& fs) {
    double v = 0;
    return tryStrToFloat(s, v, fs) ? v : def;
}

namespace {

// lo and hi are the limits of the target type, and hi also gives its width. Leading blanks are
// skipped, but a trailing blank fails as a character that is no digit.
bool parseInteger(const QString& s, int64_t lo, int64_t hi, int64_t& value) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && isBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    int base = 10;
    if (i < n && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == n)
        return false;
    // Accumulated as a magnitude. Hexadecimal may fill the whole unsigned range of the type and wraps,
    // as the class library reads "$FFFFFFFF" as -1.
    const uint64_t umax = uint64_t(hi) * 2 + 1;  // all ones of the type's width
    // A negative decimal may be one larger in magnitude, which admits -2147483648 for int.
    const uint64_t limit = base == 16 ? umax : uint64_t(hi) + (negative ? 1 : 0);
    uint64_t mag = 0;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        unsigned digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        // Tests before multiplying, so mag cannot overflow. With the limit 2147483647 and mag
        // 214748364, a next digit 7 passes and 8 fails.
        if (mag > (limit - digit) / base)
            return false;
        mag = mag * base + digit;
    }
    if (base == 16 && mag > uint64_t(hi))
        mag -= umax, --mag;  // two's complement of the type's width
    // Negated as unsigned, which is defined even for the magnitude of the smallest int64_t.
    if (negative)
        mag = ~mag + 1;
    const int64_t v = int64_t(mag);
    // Catches a signed hexadecimal that leaves the range: for int, -$80000000 wraps to -2147483648
    // and is negated to 2147483648, one above hi.
    if (v < lo || v > hi)
        return false;
    value = v;
    return true;
}

}  // namespace

bool tryStrToInt(const QString& s, int& value) {
    int64_t v = 0;
    if (!parseInteger(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
        return false;
    value = int(v);
    return true;
}

int strToInt(const QString& s) {
    return convertOrThrow<int>(s, "integer value", [&](int& v) { return tryStrToInt(s, v); });
}

int strToIntDef(const QString& s, int def) {
    int v = 0;
    return tryStrToInt(s, v) ? v : def;
}

bool tryStrToInt64(const QString& s, int64_t& value) {
    return parseInteger(s, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), value);
}

int64_t strToInt64(const QString& s) {
    return convertOrThrow<int64_t>(s, "integer value", [&](int64_t& v) { return tryStrToInt64(s, v); });
}

QString intToStr(int64_t v) {
    return QString::number(v);
}

}  // namespace rtl
