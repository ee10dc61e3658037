/*
 * Checks and converts short texts: organisation codes, dates, decimal numbers and names. The code
 * and date routines test length and digits first, so digitAt and toInt meet only ASCII digits, and
 * a date that fails any test becomes the caller's default. Nothing is kept between calls.
 */
#include "core/base/CommonRoutines.h"

#include "platform/rtl/FloatText.h"

namespace {

int digitAt(const QString& s, int i) {
    return s[i].unicode() - '0';
}

// An empty text passes, so callers check the length themselves. Digits of other scripts are
// refused, because digitAt subtracts '0'.
bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Σ digit(i) × weight(i) mod 11 over the leading digits, i counted from 1.
template <typename Weight>
int remainder11(const QString& code, int count, Weight weight) {
    int sum = 0;
    for (int i = 1; i <= count; ++i)
        sum += digitAt(code, i - 1) * weight(i);
    return sum % 11;
}

// Day, month and year as written; false when the fields are no digits or no date.
bool encodeDigits(const QString& day, const QString& month, int year, rtl::DateTime& date) {
    if (!allDigits(day) || !allDigits(month))
        return false;
    return rtl::tryEncodeDate(year, month.toInt(), day.toInt(), date);
}

}  // namespace

bool CheckCodeMod11(const QString& text) {
    const QString code = text.trimmed().left(15);
    const int n = static_cast<int>(code.size());
    if ((n != 8 && n != 10) || !allDigits(code))
        return false;
    const int check = digitAt(code, n - 1);
    // With only zeros before it the sum is 0, so the formulas below would accept check digit 0
    // alone; this also lets 1 and 2 through, as in "00000002".
    if (code.left(n - 1).count(u'0') == n - 1 && check <= 2)
        return true;
    if (n == 10) {
        // Weights 1 to 9 first. A remainder of 10 is no digit, so the second pass uses weights 3
        // to 10 and then 1; if that gives 10 again, the check digit must be 0.
        int r = remainder11(code, 9, [](int i) { return i; });
        if (r <= 9)
            return r == check;
        r = remainder11(code, 9, [](int i) { return i <= 8 ? i + 2 : 1; });
        return (r == 10 && check == 0) || (r <= 9 && r == check);
    }
    // For "12345678" the sum is 1+4+9+16+25+36+49 = 140, and 140 mod 11 = 8, the check digit. Only
    // a remainder of 10 leads to the second pass, with weights 3 to 9.
    int r = remainder11(code, 7, [](int i) { return i; });
    if (r == 10)
        r = remainder11(code, 7, [](int i) { return i + 2; });
    return r % 10 == check;  // the last decimal digit of the remainder
}

QString NationalCurrencyCode() {
    return QStringLiteral("000");
}

bool IsNationalCurrency(const QString& code) {
    return code == NationalCurrencyCode();
}

rtl::DateTime DateFromYMD(const QString& text, rtl::DateTime def) {
    if (text.size() != 8 || !allDigits(text.left(4)))
        return def;
    rtl::DateTime date = 0;
    return encodeDigits(text.mid(6, 2), text.mid(4, 2), text.left(4).toInt(), date) ? date : def;
}

rtl::DateTime DateFromDocNumber(const QString& number, rtl::DateTime def) {
    const QString field = number.section(u'/', 1, 1);
    if (field.size() == 8)
        return DateFromYMD(field, def);
    if (field.size() != 6 || !allDigits(field.mid(4, 2)))
        return def;
    int year = 2000 + field.mid(4, 2).toInt();
    // "90" stays 2090, while "91" gives 2091 and becomes 1991.
    while (year > 2090)
        year -= 100;
    rtl::DateTime date = 0;
    return encodeDigits(field.left(2), field.mid(2, 2), year, date) ? date : def;
}

double TextToFloatDef(const QString& text, double def) {
    QString s = text.trimmed();
    int replaced = 0;
    // Stopping after two separators is enough: "1,5" becomes "1.5", while "1,234.5" becomes
    // "1.234.5", which is no number and gives def.
    for (qsizetype i = 0; i < s.size() && replaced < 2; ++i) {
        if (s[i] == u',' || s[i] == u'.') {
            s[i] = u'.';
            ++replaced;
        }
    }
    // A copy, so the decimal point set here does not change the settings of the whole program.
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.decimalSeparator = u'.';
    double value = 0;
    return rtl::tryStrToFloat(s, value, fs) ? value : def;
}

bool AlwaysTrue(const QString&) {
    return true;
}

bool SameLatinName(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    const auto fold = [](QChar c) { return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

void NoOp() {}

void AfterMainFormShow() {}
