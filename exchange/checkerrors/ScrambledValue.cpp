#include "exchange/checkerrors/ScrambledValue.h"

#include "platform/win/CodePage.h"

#include <algorithm>
#include <array>

namespace {

// The engine's best-fit conversion refuses a character with no OEM counterpart; the checker's own
// conversion never refuses, so the table is made once with "?" in those places.
std::array<unsigned char, 256> makeAnsiToOem() {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char32_t ch = win::decodeByte(static_cast<unsigned char>(b), win::CodePage::Cp1251);
        try {
            table[size_t(b)] = win::encodeChar(ch, win::CodePage::Cp866);
        } catch (const win::CodePageError&) {
            table[size_t(b)] = '?';
        }
    }
    return table;
}

}  // namespace

unsigned char AnsiToOemByte(unsigned char ansi) {
    static const std::array<unsigned char, 256> table = makeAnsiToOem();
    return table[ansi];
}

std::string UnscrambleValue(std::string_view raw) {
    if (raw.size() < 2)
        return std::string(raw);
    const auto low = static_cast<unsigned char>(raw[0]);
    const auto high = static_cast<unsigned char>(raw[1]);
    if ((low == 0 && high == 0) || (low == ' ' && high == ' '))
        return std::string(raw);
    const size_t length = std::min<size_t>(low + 256u * high, raw.size() - 2);
    std::string value(raw.substr(2, length));
    for (char& c : value)
        c = static_cast<char>(static_cast<unsigned char>(AnsiToOemByte(static_cast<unsigned char>(c)) + 1));
    return value;
}
