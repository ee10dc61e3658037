#include "platform/xbase/dbf/FieldCodec.h"

#include "platform/xbase/dbf/DbfFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace xbase {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\0' || c == '\t';
}

// Length of the number that starts at text[0]: sign, digits, point, digits, exponent.
size_t numberSpan(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    size_t digits = 0;
    while (i < t.size() && isDigit(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '-' || t[j] == '+'))
            ++j;
        if (j < t.size() && isDigit(t[j])) {
            while (j < t.size() && isDigit(t[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

double convert(std::string_view t) {
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    double v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

void placeRight(const char* text, size_t len, int width, char* out) {
    std::memset(out, ' ', static_cast<size_t>(width) - len);
    std::memcpy(out + width - len, text, len);
}

}  // namespace

double parseNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    text.remove_prefix(i);
    const size_t n = numberSpan(text);
    return n == 0 ? 0.0 : convert(text.substr(0, n));
}

bool parseNumberStrict(std::string_view text, double& out) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    const size_t n = numberSpan(text);
    if (n == 0 || n != text.size())
        return false;
    out = convert(text);
    return true;
}

bool formatNumber(double value, int width, int decimals, char* out) {
    if (!std::isfinite(value) || width <= 0 || decimals < 0)
        return false;
    // The fixed notation of to_chars is printf's "%.*f" in the C locale, digit for digit, without the
    // cost of the formatted output.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return false;
    int len = static_cast<int>(res.ptr - buf);
    if (buf[0] == '-') {  // "-0.00" is written as "0.00"
        bool zero = true;
        for (int i = 1; i < len && zero; ++i)
            zero = buf[i] == '0' || buf[i] == '.';
        if (zero) {
            std::memmove(buf, buf + 1, static_cast<size_t>(len - 1));
            --len;
        }
    }
    if (len > width)
        return false;
    placeRight(buf, static_cast<size_t>(len), width, out);
    return true;
}

bool formatInteger(int64_t value, int width, int decimals, char* out) {
    if (decimals > 0)
        return formatNumber(static_cast<double>(value), width, decimals, out);
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    const size_t len = static_cast<size_t>(res.ptr - buf);
    if (static_cast<int>(len) > width)
        return false;
    placeRight(buf, len, width, out);
    return true;
}

std::optional<bool> logicalFromText(std::string_view t) {
    while (!t.empty() && isBlank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && isBlank(t.back()))
        t.remove_suffix(1);
    if (t.empty())
        return std::nullopt;
    if (t.size() >= 3 && t.front() == '.' && t.back() == '.')
        t = t.substr(1, t.size() - 2);
    return parseLogical(t[0]);
}

double readDouble(const char* p) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<uint8_t>(p[i]);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void writeDouble(char* p, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<char>(bits >> (8 * i));
}

int32_t readInt32(const char* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(p[i]);
    return static_cast<int32_t>(v);
}

void writeInt32(char* p, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(v >> (8 * i));
}

double fieldNumber(const FieldDef& field, std::string_view bytes) {
    switch (field.type) {
        case 'N':
        case 'F':
        case 'C':
            return parseNumber(bytes);
        case 'B':
            return field.width == 8 ? readDouble(bytes.data()) : 0.0;
        case 'I':
            if (field.width == 4)
                return readInt32(bytes.data());
            return 0.0;
        case 'Y':
            if (field.width == 8) {
                int64_t v = 0;
                for (int i = 7; i >= 0; --i)
                    v = (v << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
                return static_cast<double>(v) / 10000.0;
            }
            return 0.0;
        default:
            return 0.0;
    }
}

std::optional<uint32_t> memoBlock(std::string_view b) {
    if (b.size() == 4)
        return static_cast<uint32_t>(readInt32(b.data()));
    uint64_t block = 0;
    bool digits = false;
    size_t i = 0;
    while (i < b.size() && isBlank(b[i]))
        ++i;
    for (; i < b.size() && isDigit(b[i]); ++i) {
        block = block * 10 + static_cast<uint64_t>(b[i] - '0');
        digits = true;
        if (block > 0xFFFFFFFFu)
            return std::nullopt;
    }
    while (i < b.size() && isBlank(b[i]))
        ++i;
    if (i != b.size())
        return std::nullopt;
    return digits ? static_cast<uint32_t>(block) : 0u;
}

void writeMemoBlock(char* p, int width, uint32_t block) {
    if (width == 4) {
        writeInt32(p, static_cast<int32_t>(block));
        return;
    }
    if (block == 0) {
        std::memset(p, ' ', static_cast<size_t>(width));
        return;
    }
    formatInteger(block, width, 0, p);
}

}  // namespace xbase
