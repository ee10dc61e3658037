#include "core/text/NumberText.h"

#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// A shortest text of digits, "-" and "." only (no exponent), and how many decimals it has.
bool isPlainNumber(const QString& s, int& decimals) {
    for (QChar c : s)
        if (!(c.isDigit() || c == u'-' || c == u'.'))
            return false;
    const qsizetype p = s.indexOf(u'.');
    decimals = p < 0 ? 0 : int(s.size() - p - 1);
    return true;
}

QString fixedText(double x, int decimals, const rtl::FormatSettings& fs) {
    return rtl::floatToStrF(x, rtl::FloatFormat::Fixed, 15, decimals, fs);
}

bool isDigitChar(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

}  // namespace

// The rounding routines work with "." whatever the program's separator is. They use settings of their
// own instead of switching the process-wide ones, so the separator is never seen changed, also when an
// error passes or another thread converts meanwhile. Of the settings, the general and fixed conversions
// read the decimal separator only, so one set made once serves every call: a copy of the process-wide
// set for each number written cost more than the rounding.
const rtl::FormatSettings& PointNumberSettings() {
    static const rtl::FormatSettings fs = [] {
        rtl::FormatSettings s;
        s.decimalSeparator = u'.';
        return s;
    }();
    return fs;
}

int32_t RoundToInt(double x) {
    const double mag = std::fabs(x);
    double whole = std::trunc(mag);
    if (mag - whole >= 0.5)
        whole += 1;
    const double r = std::copysign(whole, x);
    // Beyond the 32-bit range there is no answer; the nearest end is the least harm.
    return int32_t(std::clamp(r, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

double RoundDecimals(int places, bool oneForZero, double x) {
    const rtl::FormatSettings& fs = PointNumberSettings();
    places = std::max(places, 0);
    int decimals = 0;
    if (isPlainNumber(rtl::floatToStr(x, fs), decimals) && decimals <= places)
        return x;
    QString t = fixedText(x, places + 5, fs);
    t.chop(4);
    if (!t.isEmpty() && isDigitChar(t.back()) && t.back() >= u'5')
        t.back() = u'9';
    double r = rtl::strToFloat(fixedText(rtl::strToFloat(t, fs), places, fs), fs);
    if (oneForZero && places == 0 && r == 0 && x > 0)
        r = 1;
    return r;
}

double RoundTo2(double x) {
    return RoundDecimals(2, false, x);
}

double Round2ByDigits(double x) {
    const rtl::FormatSettings& fs = PointNumberSettings();
    int decimals = 0;
    if (isPlainNumber(rtl::floatToStr(x, fs), decimals) && decimals < 2)
        return x;
    QString t = fixedText(x, 7, fs);
    t.chop(5);
    if (t.isEmpty() || !isDigitChar(t.back()))
        return rtl::strToFloat(t, fs);  // raises the conversion error
    const char16_t d = t.back().unicode();
    if (d == u'5')
        return rtl::strToFloat(t, fs);
    if (d >= u'1' && d <= u'4')
        t.back() = u'0';
    else if (d >= u'6')
        t.back() = u'9';
    return rtl::strToFloat(fixedText(rtl::strToFloat(t, fs), 1, fs), fs);
}

bool IsNearZero(double x) {
    return x > -0.00001 && x < 0.00001;
}

bool NumTextsDiffer(const QString& a, const QString& b) {
    const QString ta = TrimSpaces(a), tb = TrimSpaces(b);
    double va = 0, vb = 0;
    if (!ta.isEmpty() && !rtl::tryStrToFloat(ta, va))
        return true;
    if (!tb.isEmpty() && !rtl::tryStrToFloat(tb, vb))
        return true;
    return va != vb;
}

bool NumTextsEqual(const QString& a, const QString& b) {
    return rtl::strToFloatDef(TrimSpaces(a), 0) == rtl::strToFloatDef(TrimSpaces(b), 0);
}

QString NormalizeNumberText(const QString& text) {
    QString r = text;
    const qsizetype comma = r.indexOf(u',');
    if (comma >= 0)
        r[comma] = u'.';
    r.remove(u' ');
    return r;
}

QString AlignNumberText(const QString& text, int width, int decimals) {
    QString t = TrimLeftSpaces(text);
    t.replace(u',', u'.');
    if (decimals > 0) {
        if (!t.contains(u'.'))
            t = TrimRightSpaces(t) + u'.';
        if (TrimRightSpaces(t).endsWith(u'.'))
            t = TrimRightSpaces(t) + QString(decimals, u'0');
    }
    if (t.isEmpty())
        t = u"0"_s;
    else if (t.startsWith(u'.'))
        t.prepend(u'0');
    t.remove(u' ');
    const qsizetype p = t.indexOf(u'.');
    if (p < 0)
        return PadLeft(t, width, u' ');
    return PadLeft(t.left(p), width - decimals - 1, u' ') + u'.' + PadRight(t.mid(p + 1), decimals, u' ');
}

namespace {

// The longest beginning of text that the check accepts. Only the leading run of characters that can
// belong to a number is tried.
template <typename Valid>
bool longestValidPrefix(const QString& text, Valid valid) {
    static const QString numberChars = u" +-.0123456789$xXeEabcdefABCDEF"_s;
    qsizetype n = 0;
    while (n < text.size() && numberChars.contains(text[n]))
        ++n;
    for (; n > 0; --n)
        if (valid(text.left(n)))
            return true;
    return false;
}

template <typename T>
T* targetOf(NumberTarget target) {
    T* const* p = std::get_if<T*>(&target);
    if (!p || !*p)
        throw std::invalid_argument("ParseNumberInto: the target does not fit the type letter");
    return *p;
}

template <typename T>
void parseInteger(const QString& text, NumberTarget target) {
    int64_t v = 0;
    longestValidPrefix(text, [&v](const QString& s) {
        if constexpr (std::is_same_v<T, int64_t>) {
            return rtl::tryStrToInt64(s, v);
        } else {
            int i = 0;
            const bool ok = rtl::tryStrToInt(s, i);
            if (ok)
                v = i;
            return ok;
        }
    });
    // An 8-bit target keeps the low byte.
    *targetOf<T>(target) = T(std::is_same_v<T, int8_t> ? int64_t(int8_t(uint8_t(v & 0xFF))) : v);
}

template <typename T>
void parseReal(const QString& text, NumberTarget target) {
    const rtl::FormatSettings& fs = PointNumberSettings();
    double v = 0;
    longestValidPrefix(text, [&](const QString& s) { return rtl::tryStrToFloat(s, v, fs); });
    *targetOf<T>(target) = T(v);
}

}  // namespace

void ParseNumberInto(const QString& text, NumberTarget target, QChar typeLetter) {
    switch (typeLetter.unicode()) {
        case u'6':
            parseInteger<int64_t>(text, target);
            break;
        case u'I':
        case u'L':
            parseInteger<int32_t>(text, target);
            break;
        case u'S':
            parseInteger<int8_t>(text, target);
            break;
        case u'D':
        case u'R':
            parseReal<double>(text, target);
            break;
        case u'E':
            parseReal<long double>(text, target);
            break;
        case u'F':
            parseReal<float>(text, target);
            break;
        default:
            break;
    }
}

bool IsIntText(const QString& text, QChar stop) {
    QString t = text;
    if (!stop.isNull()) {
        const qsizetype p = t.indexOf(stop);
        if (p > 0)
            t = t.left(p);
    }
    int v = 0;
    return rtl::tryStrToInt(t, v);
}

QString IntToStr2(int value) {
    return value < 10 ? u'0' + QString::number(value) : QString::number(value);
}

bool TextToBool(const QString& text) {
    return !text.isEmpty() && QStringView(u"TYty").contains(text[0]);
}

QString BoolToText(bool value) {
    return value ? u"True"_s : u"False"_s;
}
