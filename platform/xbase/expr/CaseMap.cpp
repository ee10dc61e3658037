/*
 * Folds letter case one byte at a time through 256-entry tables, one pair of tables for each code
 * page. The public functions pick the tables of the page through tables(), and the text versions
 * run them over a whole string with mapText(). Both pages' tables are built on the first call and
 * shared, unchanged, by the later ones.
 */
#include "platform/xbase/expr/CaseMap.h"

#include <array>

namespace xbase {
namespace {

struct CaseTables {
    std::array<unsigned char, 256> upper;
    std::array<unsigned char, 256> lower;
};

// Links the two bytes in both directions; upper[up] and lower[low] are not touched and rely on the
// identity fill in makeTables().
void pair(CaseTables& t, int up, int low) {
    t.upper[low] = static_cast<unsigned char>(up);
    t.lower[up] = static_cast<unsigned char>(low);
}

CaseTables makeTables(TextPage page) {
    CaseTables t{};
    // The identity fill must come before the pairs: digits, signs and letters without a pair keep
    // their byte only through it.
    for (int i = 0; i < 256; ++i)
        t.upper[i] = t.lower[i] = static_cast<unsigned char>(i);
    for (int c = 'A'; c <= 'Z'; ++c)
        pair(t, c, c + 32);
    if (page == TextPage::Cp866) {
        for (int i = 0; i < 16; ++i)
            pair(t, 0x80 + i, 0xA0 + i);  // А-П / а-п
        for (int i = 0; i < 16; ++i)
            pair(t, 0x90 + i, 0xE0 + i);  // Р-Я / р-я
        // Ё, Є, Ї and Ў (0xF0..0xF7) keep their case: the other xBase writers of these files fold only
        // А-Я, so an index on UPPER() holds the same keys whoever updated it.
    } else {
        for (int i = 0; i < 32; ++i)
            pair(t, 0xC0 + i, 0xE0 + i);  // А-Я / а-я
        // The distance between the cases varies here (0x80 to 0x90 is 16, 0x81 to 0x83 is 2), so
        // no loop with a fixed offset would do.
        const int pairs[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
                                {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
                                {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
        for (const auto& p : pairs)
            pair(t, p[0], p[1]);
    }
    return t;
}

const CaseTables& tables(TextPage page) {
    static const CaseTables oem = makeTables(TextPage::Cp866);
    static const CaseTables ansi = makeTables(TextPage::Cp1251);
    return page == TextPage::Cp866 ? oem : ansi;
}

void mapText(std::string_view in, const std::array<unsigned char, 256>& map, std::string& out) {
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        // The cast to unsigned char matters where char is signed: byte 0xC0 would otherwise be a
        // negative index.
        out[i] = static_cast<char>(map[static_cast<unsigned char>(in[i])]);
    }
}

}  // namespace

unsigned char upperByte(unsigned char c, TextPage page) {
    return tables(page).upper[c];
}
unsigned char lowerByte(unsigned char c, TextPage page) {
    return tables(page).lower[c];
}

void upperText(std::string_view in, TextPage page, std::string& out) {
    mapText(in, tables(page).upper, out);
}
void lowerText(std::string_view in, TextPage page, std::string& out) {
    mapText(in, tables(page).lower, out);
}

}  // namespace xbase
