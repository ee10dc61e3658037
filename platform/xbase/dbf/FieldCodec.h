// Values in their stored form: the text of N and F fields, T/F of logicals, YYYYMMDD dates, the binary
// B (double) and I (int32) fields and memo block pointers. Pure functions over bytes, no allocation on
// the read paths, so that scanning a table stays cheap.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace xbase {

struct FieldDef;

// The number in a stored N/F text: leading blanks, an optional sign, digits, "." and an optional
// exponent. Blanks read as 0; reading stops at the first character that cannot continue the number.
double parseNumber(std::string_view text);
// True when the text (blanks around it allowed) is a number and nothing else; the value goes to `out`.
bool parseNumberStrict(std::string_view text, double& out);

// The N/F text of `value` in `width` columns with `decimals` decimals, right-aligned, no "-0". Answers
// false, leaving `out` untouched, when the value does not fit (never a row of "*").
bool formatNumber(double value, int width, int decimals, char* out);
bool formatInteger(int64_t value, int width, int decimals, char* out);

// The bytes without their trailing blanks, as a padded text field is read and RTRIM cuts it. A padded
// field is mostly blanks: they are compared eight at a time. Inline, for the expressions too.
inline std::string_view withoutTrailingBlanks(std::string_view s) {
    constexpr uint64_t kBlanks = 0x2020202020202020ULL;
    size_t n = s.size();
    for (uint64_t word; n >= 8; n -= 8) {
        std::memcpy(&word, s.data() + n - 8, 8);
        if (word != kBlanks)
            break;
    }
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return s.substr(0, n);
}

// T, t, Y and y are true; everything else (F, N, "?", blank) is false.
inline bool parseLogical(char c) {
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}
// A logical from text: "T", ".T.", "Y", "TRUE" (any case, blanks around) are true; empty gives blank.
std::optional<bool> logicalFromText(std::string_view text);

double readDouble(const char* p);  // B field: little-endian IEEE double
void writeDouble(char* p, double value);
int32_t readInt32(const char* p);  // I field: little-endian int32
void writeInt32(char* p, int32_t value);

// A field's numeric value (N, F, B, I, and the text of C); 0 for other types.
double fieldNumber(const FieldDef& field, std::string_view bytes);

// The memo block of a pointer field: 10 ASCII digits (blank or NUL = none) or, in 4-byte fields, a
// little-endian number. Answers nullopt when the bytes are neither (a damaged pointer).
std::optional<uint32_t> memoBlock(std::string_view bytes);
void writeMemoBlock(char* p, int width, uint32_t block);

}  // namespace xbase
