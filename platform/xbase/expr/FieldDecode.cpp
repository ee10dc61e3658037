/*
 * Turns the raw bytes of one table field into an expression value, choosing the decoding by the
 * field's type letter. Memo types take their text from the context's memo data and the others
 * start from the record bytes. ASCII numbers then go through numberFromField and binary integers,
 * doubles and day numbers through littleEndian. fieldValueType gives the result type from the
 * layout alone, with no record read, so its cases must stay in step with those of decodeField.
 */
#include "platform/xbase/expr/FieldDecode.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/xbase/dbf/Dates.h"

namespace xbase {
namespace {

// The sign bit is looked for in byte n, so the two bytes FE FF with n = 2 give 0xFFFE and then -2.
// If b is shorter than n, the missing high bytes count as zero. Eight bytes need no extension, and
// shifting by 64 would be undefined.
int64_t littleEndian(std::string_view b, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n && i < b.size(); ++i)
        v |= static_cast<uint64_t>(static_cast<unsigned char>(b[i])) << (8 * i);
    // Sign-extend from n bytes.
    if (n > 0 && n < 8 && (v >> (8 * n - 1)) & 1)
        v |= ~uint64_t{0} << (8 * n);
    return static_cast<int64_t>(v);
}

// Indexed by the count of decimals, which the 18-digit limit in numberFromField keeps within the
// table.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                             1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

}  // namespace

ValueType fieldValueType(const FieldInfo& f) {
    if (f.type == 'B' && f.width == 10)
        return ValueType::Character;
    switch (f.type) {
        case 'N':
        case 'F':
        case 'I':
        case 'B':
        case 'Y':
        case '+':
        case '^':
        case '2':
        case '4':
            return ValueType::Numeric;
        case 'D':
        case 'T':
        case '@':
        case '=':
            return ValueType::Date;
        case 'L':
            return ValueType::Logical;
        default:
            return ValueType::Character;
    }
}

double numberFromField(std::string_view s) {
    // Fast path for the usual "   -123.45": at most 18 digits, read exactly as an integer and scaled once.
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    uint64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            // May wrap on a long digit run; harmless, since more than 18 digits discards the
            // mantissa below.
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            ++digits;
            if (point)
                ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i < s.size() || digits > 18) {
        // An exponent, trailing garbage or too many digits: let the library read what it can.
        std::string text(s);
        return std::strtod(text.c_str(), nullptr);
    }
    // " -12.50" arrives here as mantissa 1250 with 2 decimals and gives -12.5; an all-blank field
    // arrives as 0.
    double v = static_cast<double>(mantissa);
    if (decimals)
        v /= kPow10[decimals];
    return negative ? -v : v;
}

void decodeField(const EvalContext& ctx, const FieldInfo& f, Value& out) {
    // B of width 10 is the binary memo of dBase tables, not a double.
    if (f.type == 'M' || f.type == 'G' || f.type == 'P' || f.type == 'W' ||
        (f.type == 'B' && f.width == 10)) {
        out.type = ValueType::Character;
        out.text = ctx.memoData(f.index);
        return;
    }
    const std::string_view b = ctx.fieldData(f.index);
    switch (f.type) {
        case 'N':
        case 'F':
            out.setNumeric(numberFromField(b), f.decimals, f.width);
            return;
        case 'I':
        case '+':
        case '2':
        case '4':
            out.setNumeric(static_cast<double>(littleEndian(b, std::min<size_t>(b.size(), 8))), 0, 0);
            return;
        case '^':
            out.setNumeric(static_cast<double>(littleEndian(b, 8)), 0, 0);
            return;
        // A 64-bit count of ten-thousandths: 12345 becomes 1.2345.
        case 'Y':
            out.setNumeric(static_cast<double>(littleEndian(b, 8)) / 10000.0, 4, 0);
            return;
        case 'B': {
            // The integer only carries the bit pattern, which memcpy reinterprets as a double;
            // fewer than 8 bytes leave 0.
            double d = 0;
            if (b.size() >= 8) {
                uint64_t bits = static_cast<uint64_t>(littleEndian(b, 8));
                std::memcpy(&d, &bits, sizeof d);
            }
            out.setNumeric(d, f.decimals, 0);
            return;
        }
        case 'D':
            // The width decides the format: eight bytes are date text, any other length a binary
            // day number.
            if (b.size() == 8) {
                out.setDate(julianFromDtos(b));
            } else {
                out.setDate(littleEndian(b, std::min<size_t>(b.size(), 4)));
            }
            return;
        case 'T':
        case '@':
        case '=':
            // Only the first four bytes, the day number, count; whatever follows them is ignored.
            out.setDate(littleEndian(b, std::min<size_t>(b.size(), 4)));
            return;
        case 'L':
            // Blank, '?' and any other letter read as false.
            out.setLogical(!b.empty() && (b[0] == 'T' || b[0] == 't' || b[0] == 'Y' || b[0] == 'y'));
            return;
        default:
            out.setCharacter(b);
            return;
    }
}

}  // namespace xbase
