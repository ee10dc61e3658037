#include "platform/xbase/index/KeyCodec.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/xbase/dbf/Dates.h"

namespace xbase {

std::string characterKey(std::string_view bytes, int keyLength) {
    std::string key(bytes.substr(0, static_cast<size_t>(keyLength)));
    key.resize(static_cast<size_t>(keyLength), ' ');
    return key;
}

std::string logicalKey(bool value) {
    return value ? "T" : "F";
}

std::string cdxNumericKey(double value) {
    if (value == 0.0)
        value = 0.0;  // -0 sorts as +0
    uint64_t bits = std::bit_cast<uint64_t>(value);
    // Positive numbers get the sign bit set so they sort above negatives; negatives are inverted whole,
    // so the larger magnitude sorts lower.
    bits = (bits & 0x8000000000000000ULL) ? ~bits : (bits | 0x8000000000000000ULL);
    std::string key(8, '\0');
    for (int i = 0; i < 8; ++i)
        key[static_cast<size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
    return key;
}

double cdxNumericValue(std::string_view key) {
    if (key.size() < 8)
        return 0.0;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | static_cast<unsigned char>(key[static_cast<size_t>(i)]);
    bits = (bits & 0x8000000000000000ULL) ? (bits & ~0x8000000000000000ULL) : ~bits;
    return std::bit_cast<double>(bits);
}

std::string cdxDateKey(int64_t julianDay) {
    return cdxNumericKey(julianDay > 0 ? static_cast<double>(julianDay) : 0.0);
}

int64_t cdxDateValue(std::string_view key) {
    return static_cast<int64_t>(std::llround(cdxNumericValue(key)));
}

std::string ntxNumericKeyFromText(std::string_view strText) {
    std::string key(strText);
    bool negative = false;
    for (char& ch : key) {
        if (ch == ' ') {
            ch = '0';
        } else if (ch == '-') {
            ch = '0';
            negative = true;
        }
    }
    // Negatives: each digit d becomes 0x2C - d, which puts every negative below "0..." and reverses their
    // order, as the larger magnitude must sort lower.
    if (negative) {
        for (char& ch : key)
            if (ch >= '0' && ch <= '9')
                ch = static_cast<char>(0x2C - (ch - '0'));
    }
    return key;
}

std::string ntxNumericKey(double value, int width, int decimals) {
    char buf[400];
    const double rounded = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, rounded);
    std::string text(buf);
    if (text.size() > static_cast<size_t>(width))
        text.assign(static_cast<size_t>(width), '*');
    return ntxNumericKeyFromText(text);
}

double ntxNumericValue(std::string_view key) {
    std::string text(key);
    // A negative key starts with a mapped digit (0x23..0x2C); positives start with '0'..'9'.
    const bool negative = !text.empty() && text[0] >= 0x23 && text[0] <= 0x2C;
    if (negative) {
        for (char& ch : text)
            if (ch >= 0x23 && ch <= 0x2C)
                ch = static_cast<char>('0' + (0x2C - ch));
    }
    const double v = std::strtod(text.c_str(), nullptr);
    return negative ? -v : v;
}

std::string ntxDateKey(int64_t julianDay) {
    return dtosFromJulian(julianDay);
}

}  // namespace xbase
