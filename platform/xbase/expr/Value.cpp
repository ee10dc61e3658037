/*
 * Formats, rounds, parses and compares the values of the expression language. Number output runs
 * from numberText through defaultNumberWidth to formatNumber, which rounds with roundDecimal on
 * decimal digits before laying the text out. Comparison goes through compareValues, which picks
 * the rule for the type and hands texts and numbers to compareText and compareNumbers. The
 * functions keep no state between calls.
 */
#include "platform/xbase/expr/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace xbase {

char typeLetter(ValueType t) {
    switch (t) {
        case ValueType::Character:
            return 'C';
        case ValueType::Numeric:
            return 'N';
        case ValueType::Date:
            return 'D';
        case ValueType::Logical:
            return 'L';
        case ValueType::Array:
            return 'A';
        case ValueType::Block:
            return 'B';
        case ValueType::Nil:
            break;
    }
    // Nil ends up here and is reported as U.
    return 'U';
}

// Takes 15 significant digits, keeps the first `keep`, and carries by hand. For 2.675 at 2
// decimals the exponent is 0 and keep is 3; the next digit 5 turns 267 into 268, read back as
// 268e-2. The sign is set aside first, so halves go away from zero: -2.5 gives -3.
double roundDecimal(double n, int decimals) {
    if (!std::isfinite(n) || n == 0)
        return n;
    if (decimals > 15)
        return n;
    // Round on the 15 significant digits the value stands for, not on its binary form, so that 2.675
    // (stored as 2.67499999...) rounds up as the user expects.
    // to_chars writes what printf's "%.14e" writes: d.dddddddddddddde[+-]xx.
    char buf[40];
    *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(n), std::chars_format::scientific, 14).ptr = '\0';
    char digits[16];
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, 14);
    // The text is a digit, the point, 14 digits and then 'e' at index 16, so the signed exponent
    // starts at 17.
    const int exp10 = std::atoi(buf + 17);
    // Number of digits to keep: those left of the point plus `decimals`.
    const int keep = exp10 + 1 + decimals;
    // Only digits[0] to digits[14] are filled, so there is no digit to round on from here up.
    if (keep >= 15)
        return n;
    // The first digit lies at least one place below the rounding digit: 0.04 at 0 decimals has
    // keep -1 and must be 0. With keep 0 the first digit still decides, so 0.5 becomes 1 and 0.4
    // becomes 0.
    if (keep < 0)
        return 0;
    int carry = digits[keep] >= '5' ? 1 : 0;
    char kept[17];
    int len = keep;
    std::memcpy(kept + 1, digits, keep);
    kept[0] = '0';
    for (int i = keep; i >= 1 && carry; --i) {
        if (kept[i] == '9') {
            kept[i] = '0';
        } else {
            ++kept[i];
            carry = 0;
        }
    }
    int start = 1;
    // A carry past the first digit uses the spare place in front: 9.99 at 1 decimal becomes 100
    // with scale -1, which is 10.
    if (carry) {
        kept[0] = '1';
        start = 0;
    }
    len = keep + 1 - start;
    if (len == 0)
        return 0;
    // kept[start..] times 10^(exp10 + 1 - keep) (the carry shifts the digits but not the scale), read
    // back to the nearest double.
    char text[48];
    std::memcpy(text, kept + start, size_t(len));
    text[len] = 'e';
    const char* end = std::to_chars(text + len + 1, text + sizeof text, exp10 + 1 - keep).ptr;
    double r = 0;
    std::from_chars(text, end, r);
    return n < 0 ? -r : r;
}

std::string formatNumber(double n, int width, int decimals) {
    if (width <= 0)
        return std::string();
    if (width > 255)
        width = 255;
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        decimals = 15;
    // Also bounds the fixed text below: 20 digits, sign, point and 15 decimals stay well within
    // buf.
    if (!std::isfinite(n) || std::fabs(n) >= 1e20)
        return std::string(width, '*');
    double r = roundDecimal(n, decimals);
    if (r == 0)
        r = 0;  // no "-0.00"
    // Fixed notation as printf's "%.*f" writes it; under 1e20 with at most 15 decimals it fits.
    char buf[64];
    const int len = int(std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, decimals).ptr - buf);
    // Decimals are not dropped to make room: 123.456 with 2 decimals needs 6 columns, so width 5
    // gives five asterisks.
    if (len > width)
        return std::string(width, '*');
    std::string s(width - len, ' ');
    s.append(buf, len);
    return s;
}

int defaultNumberWidth(const Value& v) {
    if (v.width > 0)
        return v.width;
    // A computed value with 2 decimals gets 10 + 2 + 1 = 13 columns, the extra one for the point.
    return 10 + (v.decimals > 0 ? v.decimals + 1 : 0);
}

std::string numberText(const Value& v) {
    return formatNumber(v.number, defaultNumberWidth(v), v.decimals);
}

// The scan itself sets where the number ends, so strtod sees no exponent or other notation: "1E5"
// reads as 1, "12abc" as 12.
double parseNumber(std::string_view s, int* decimals) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    const size_t start = i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    int dec = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++dec, ++digits;
    }
    if (decimals)
        *decimals = dec;
    // A lone sign or point has no digits and reads as 0.
    if (digits == 0)
        return 0;
    std::string text(s.substr(start, i - start));
    return std::strtod(text.c_str(), nullptr);
}

int compareNumbers(double a, double b) {
    if (a == b)
        return 0;
    const double scale = std::fmax(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger operand, so it works alike for large and small sums.
    // Against zero it has no effect: the difference is then the whole operand.
    if (std::fabs(a - b) <= scale * 1e-12)
        return 0;
    return a < b ? -1 : 1;
}

// Not symmetric when `exact` is off, because only the left side is cut: "ABC" against "AB" gives
// 0, "AB" against "ABC" gives -1.
int compareText(std::string_view left, std::string_view right, bool exact) {
    if (exact) {
        while (!left.empty() && left.back() == ' ')
            left.remove_suffix(1);
        while (!right.empty() && right.back() == ' ')
            right.remove_suffix(1);
    } else if (right.size() < left.size()) {
        left = left.substr(0, right.size());
    }
    const size_t n = left.size() < right.size() ? left.size() : right.size();
    // An empty view may hold a null pointer, which memcmp must not be given.
    if (n) {
        const int c = std::memcmp(left.data(), right.data(), n);
        if (c)
            return c < 0 ? -1 : 1;
    }
    if (left.size() == right.size())
        return 0;
    return left.size() < right.size() ? -1 : 1;
}

// Precondition: both values have the same type, as only a.type is looked at. Arrays and blocks
// give 0 or 1 and so have no order.
int compareValues(const Value& a, const Value& b, bool exact) {
    switch (a.type) {
        case ValueType::Character:
            return compareText(a.text, b.text, exact);
        case ValueType::Numeric:
            return compareNumbers(a.number, b.number);
        case ValueType::Date:
            return a.julian < b.julian ? -1 : a.julian > b.julian ? 1 : 0;
        case ValueType::Logical:
            return static_cast<int>(a.logical) - static_cast<int>(b.logical);
        case ValueType::Array:
        case ValueType::Block:
            // Only identity tells them apart.
            return a.array == b.array && a.block == b.block ? 0 : 1;
        case ValueType::Nil:
            break;
    }
    return 0;
}

// Tabs and line ends count as blank along with spaces. Zero is tested exactly, without the
// tolerance of compareNumbers, and a block is not empty whatever it holds.
bool isEmptyValue(const Value& v) {
    switch (v.type) {
        case ValueType::Character:
            for (char c : v.text) {
                if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                    return false;
            }
            return true;
        case ValueType::Numeric:
            return v.number == 0;
        case ValueType::Date:
            return v.julian == 0;
        case ValueType::Logical:
            return !v.logical;
        case ValueType::Array:
            return !v.array || v.array->items.empty();
        case ValueType::Block:
            return false;
        case ValueType::Nil:
            break;
    }
    return true;
}

}  // namespace xbase
