/*
 * Converts text between UTF-8 and two single-byte code pages, and from one page straight into the
 * other. Tables are built on first use and only read afterwards: a Page maps bytes to characters
 * and back, and a Translation maps the bytes of one page to those of the other. UTF-8 input is
 * decoded to code points that pass through encodeChar, and the Translations are filled by the same
 * function, so both routes share one set of substitutions. Failures leave as CodePageError
 * carrying the code point.
 */
#include "platform/win/CodePage.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <unordered_map>

namespace win {
namespace {

// Characters that one or both pages lack, with the single character Windows' own conversions put in
// their place.
constexpr std::pair<char32_t, char> kBestFit[] = {
    {0x00A0, ' '},  {0x00AB, '"'},  {0x00BB, '"'},  {0x201C, '"'},  {0x201D, '"'},  {0x201E, '"'},
    {0x201F, '"'},  {0x2018, '\''}, {0x2019, '\''}, {0x201A, '\''}, {0x201B, '\''}, {0x2039, '<'},
    {0x203A, '>'},  {0x2010, '-'},  {0x2011, '-'},  {0x2012, '-'},  {0x2013, '-'},  {0x2014, '-'},
    {0x2015, '-'},  {0x2212, '-'},  {0x2026, '.'},  {0x2022, '.'},  {0x00B7, '.'},  {0x2219, '.'},
    {0x00A6, '|'},  {0x00A9, 'c'},  {0x00AE, 'R'},  {0x2122, 'T'},  {0x00B1, '+'},  {0x00AD, '-'},
    {0x0406, 'I'},  {0x0456, 'i'},  {0x2500, '-'},  {0x2550, '-'},  {0x2502, '|'},  {0x2551, '|'},
    {0x2116, 'N'},
};

// Box-drawing corners and junctions (U+250C..U+256C) that have no line of their own become '+'.
bool isBoxJunction(char32_t ch) { return ch >= 0x250C && ch <= 0x256C && ch != 0x2550 && ch != 0x2551; }

// decode has an entry for each of the 256 bytes; encode is its inverse and holds only exact
// matches, so substitutes never enter it.
struct Page {
    std::array<char32_t, 256> decode{};
    std::unordered_map<char32_t, unsigned char> encode;
};

Page buildPage(const char* name) {
    Page page;
    // UTF-32LE names its byte order, so iconv writes no byte order mark and the four output bytes
    // are the character itself.
    iconv_t cd = iconv_open("UTF-32LE", name);
    for (int b = 0; b < 256; ++b) {
        char32_t ch = static_cast<char32_t>(b);
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            char in = static_cast<char>(b);
            unsigned char out[4] = {0, 0, 0, 0};
            char* inp = &in;
            char* outp = reinterpret_cast<char*>(out);
            size_t inLeft = 1, outLeft = sizeof out;
            // Resets the converter, so a byte it refused leaves no state behind for the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Only a conversion that fills all four bytes counts; otherwise ch keeps the byte's
            // own value, as for 0x98 in CP1251, which becomes U+0098.
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && outLeft == 0)
                ch = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
        }
        page.decode[b] = ch;
        // emplace does not overwrite: if two bytes decoded to one character, the lower byte would
        // be the one written back.
        page.encode.emplace(ch, static_cast<unsigned char>(b));
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return page;
}

const Page& page(CodePage cp) {
    // Function-local statics are initialised once even when threads race here; the first call
    // builds both pages, whichever was asked for.
    static const Page p1251 = buildPage("CP1251");
    static const Page p866 = buildPage("CP866");
    return cp == CodePage::Cp1251 ? p1251 : p866;
}

int pageNumber(CodePage cp) { return cp == CodePage::Cp1251 ? 1251 : 866; }

[[noreturn]] void noBestFit(char32_t ch, CodePage cp) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "Символ U+%04X нельзя записать в кодовой странице %d",
                  static_cast<unsigned>(ch), pageNumber(cp));
    throw CodePageError(buf, ch);
}

// Writes one code point as one to four bytes. U+0416 takes the second branch: 0xC0 | 0x10 gives D0
// and 0x80 | 0x16 gives 96.
void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

[[noreturn]] void badUtf8() { throw CodePageError("Текст не в кодировке UTF-8", 0xFFFD); }

}  // namespace

char32_t decodeByte(unsigned char byte, CodePage cp) { return page(cp).decode[byte]; }

unsigned char encodeChar(char32_t ch, CodePage cp) {
    const Page& p = page(cp);
    // The exact match must come first: U+00AB stays a guillemet in 1251, which has it, and becomes
    // '"' only in 866, which does not.
    if (auto it = p.encode.find(ch); it != p.encode.end()) return it->second;
    for (const auto& [from, to] : kBestFit)
        if (from == ch) return static_cast<unsigned char>(to);
    if (isBoxJunction(ch)) return '+';
    noBestFit(ch, cp);
}

std::string toUtf8(std::string_view bytes, CodePage cp) {
    const Page& p = page(cp);
    std::string out;
    // Cyrillic letters take two bytes in UTF-8; text with longer characters just makes the string
    // grow.
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        if (b < 0x80)
            out += static_cast<char>(b);
        else
            appendUtf8(out, p.decode[b]);
    }
    return out;
}

std::string fromUtf8(std::string_view utf8, CodePage cp) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes; -1 marks a continuation byte
        // standing where a character should start.
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        // Besides stray bytes this refuses leads above F4, which would pass U+10FFFF, and a
        // sequence cut off by the end of the text, so the loop below stays inside it.
        if (extra < 0 || b > 0xF4 || i + static_cast<size_t>(extra) >= utf8.size()) badUtf8();
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three extra
        // bytes. For D0 96 that leaves 0x10, and the loop makes it 0x10 << 6 | 0x16 = 0x416.
        char32_t ch = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) badUtf8();
            ch = (ch << 6) | (c & 0x3F);
        }
        i += extra + 1;
        out += static_cast<char>(encodeChar(ch, cp));
    }
    return out;
}

namespace {

// Byte-for-byte translation between the pages, -1 where a byte has no best fit in the target page.
using Translation = std::array<int, 256>;

Translation buildTranslation(CodePage from, CodePage to) {
    Translation t{};
    for (int b = 0; b < 256; ++b) {
        try {
            t[b] = encodeChar(decodeByte(static_cast<unsigned char>(b), from), to);
        } catch (const CodePageError&) {
            // The failure is only recorded here, so a page with untranslatable bytes still gets
            // its table; recodeInto throws when such a byte really occurs in a text.
            t[b] = -1;
        }
    }
    return t;
}

// From one page into the other: with two pages the source names the direction.
const Translation& translationFrom(CodePage from) {
    static const Translation oemToAnsi = buildTranslation(CodePage::Cp866, CodePage::Cp1251);
    static const Translation ansiToOem = buildTranslation(CodePage::Cp1251, CodePage::Cp866);
    return from == CodePage::Cp866 ? oemToAnsi : ansiToOem;
}

}  // namespace

std::string recode(std::string_view bytes, CodePage from, CodePage to) {
    std::string out;
    recodeInto(bytes, from, to, out);
    return out;
}

void recodeInto(std::string_view bytes, CodePage from, CodePage to, std::string& out) {
    if (from == to) {
        out.assign(bytes);
        return;
    }
    const Translation& t = translationFrom(from);
    // One byte always gives one byte, so the size is known beforehand. If a byte has no
    // counterpart, the exception leaves out at this length and only partly filled.
    out.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Both pages keep ASCII as it is: a stretch of it is copied eight bytes at a time.
        if (i + 8 <= bytes.size()) {
            uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            // Tests the top bits of eight bytes at once, so the machine's byte order does not
            // matter.
            if ((word & 0x8080808080808080ull) == 0) {
                std::memcpy(out.data() + i, &word, 8);
                // The loop's own ++i adds the eighth.
                i += 7;
                continue;
            }
        }
        const int v = t[static_cast<unsigned char>(bytes[i])];
        if (v < 0) noBestFit(decodeByte(static_cast<unsigned char>(bytes[i]), from), to);
        out[i] = static_cast<char>(v);
    }
}

}  // namespace win
