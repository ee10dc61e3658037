/*
 * Formats one xBase value as text under a picture. transform has split cut the picture into
 * function letters and a layout, then picks the path by the value's type. Texts are walked from
 * left to right against the layout, while numbers are rounded, split at the decimal point and
 * filled in from that point outwards. Dates take no part of the picture, and logicals look only at
 * the first layout character. No state is kept between calls.
 */
#include "converter/runtime/Transform.h"

#include <cmath>

#include "platform/xbase/expr/CaseMap.h"
#include "platform/xbase/expr/DateText.h"

namespace converter {
namespace {

struct Picture {
    std::string functions;
    // A view into the caller's picture, so a Picture must not outlive that text.
    std::string_view layout;
    bool has(char f) const { return functions.find(f) != std::string::npos; }
};

// "@R 99-99" gives functions "R" and layout "99-99"; "@!" gives "!" and an empty layout. Only the
// first blank separates, so later ones belong to the layout.
Picture split(std::string_view picture) {
    Picture p;
    if (!picture.empty() && picture[0] == '@') {
        const size_t blank = picture.find(' ');
        const std::string_view f = picture.substr(1, blank == std::string_view::npos ? std::string_view::npos : blank - 1);
        for (char ch : f)
            p.functions += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        p.layout = blank == std::string_view::npos ? std::string_view() : picture.substr(blank + 1);
    } else {
        p.layout = picture;
    }
    return p;
}

// True for a slot that takes a byte of the text. The byte itself is not checked: a "9" slot
// accepts a letter too.
bool textSlot(char ch) {
    return ch == '9' || ch == '#' || ch == '!' || ch == 'A' || ch == 'N' || ch == 'X' || ch == 'L' ||
           ch == 'Y' || ch == 'a' || ch == 'n' || ch == 'x';
}

// With layout "99-99" the text "1234" gives "12-34" under R. Without R the "-" uses up the "3",
// and the last slot finds no byte, so the result is "12-4 ".
std::string transformText(const std::string& text, const Picture& p, xbase::TextPage page) {
    std::string out;
    if (p.layout.empty()) {
        out = text;
    } else {
        size_t i = 0;
        const bool insert = p.has('R');
        for (char slot : p.layout) {
            if (textSlot(slot)) {
                const char ch = i < text.size() ? text[i] : ' ';
                ++i;
                out += slot == '!' ? static_cast<char>(xbase::upperByte(static_cast<unsigned char>(ch), page)) : ch;
            } else {
                out += slot;
                if (!insert)
                    ++i;
            }
        }
    }
    // Runs after the layout is filled, so its literals are upper-cased as well.
    if (p.has('!')) {
        std::string up;
        xbase::upperText(out, page, up);
        out = up;
    }
    return out;
}

std::string transformNumber(const xbase::Value& v, const Picture& p) {
    const bool negative = v.number < 0;
    // Leaves before any slot is filled, so literals and the decimal point turn blank too.
    if (p.has('Z') && v.number == 0) {
        const size_t width = p.layout.empty() ? static_cast<size_t>(xbase::defaultNumberWidth(v)) : p.layout.size();
        return std::string(width, ' ');
    }
    std::string out;
    if (p.layout.empty()) {
        out = xbase::numberText(v);
    } else {
        const size_t point = p.layout.find('.');
        int decimals = 0;
        if (point != std::string_view::npos) {
            for (size_t i = point + 1; i < p.layout.size(); ++i)
                decimals += p.layout[i] == '9' || p.layout[i] == '#';
        }
        // Only the magnitude is formatted; the sign is placed by the slot loop or shown by
        // parentheses.
        const double rounded = xbase::roundDecimal(std::fabs(v.number), decimals);
        std::string digits = xbase::formatNumber(rounded, 40, decimals);
        digits.erase(0, digits.find_first_not_of(' '));
        const size_t dot = digits.find('.');
        std::string whole = digits.substr(0, dot);
        const std::string fraction = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
        // The integer part fills the slots before the point from the right; the sign takes a slot.
        const std::string_view before = p.layout.substr(0, point == std::string_view::npos ? p.layout.size() : point);
        std::string head(before.size(), ' ');
        // Index of the next digit to place; -1 means all are placed, hence the signed type.
        long w = static_cast<long>(whole.size()) - 1;
        bool overflow = false;
        for (long i = static_cast<long>(before.size()) - 1; i >= 0; --i) {
            const char slot = before[static_cast<size_t>(i)];
            if (slot == '9' || slot == '#') {
                if (w >= 0) {
                    head[static_cast<size_t>(i)] = whole[static_cast<size_t>(w--)];
                } else if (negative && !p.has('(')) {
                    // -1234 in "99,999" fills "1,234" from the right and puts the minus in the
                    // first slot: "-1,234".
                    head[static_cast<size_t>(i)] = '-';
                    break;
                }
            } else if (slot == ',') {
                head[static_cast<size_t>(i)] = w >= 0 ? ',' : ' ';
            } else {
                head[static_cast<size_t>(i)] = slot;
            }
        }
        // Digits left over or a minus without a slot: 1234 and -123 both turn "999" into "***".
        if (w >= 0 || (negative && !p.has('(') && head.find('-') == std::string::npos))
            overflow = true;
        out = head;
        if (point != std::string_view::npos) {
            out += '.';
            size_t f = 0;
            for (size_t i = point + 1; i < p.layout.size(); ++i) {
                const char slot = p.layout[i];
                out += slot == '9' || slot == '#' ? (f < fraction.size() ? fraction[f++] : '0') : slot;
            }
        }
        if (overflow)
            out.assign(out.size(), '*');
    }
    if (p.has('(') && negative) {
        out.erase(0, out.find_first_not_of(' '));
        if (out.size() > 0 && out[0] == '-')
            out.erase(0, 1);
        out = "(" + out + ")";
    }
    if (p.has('B')) {
        const size_t first = out.find_first_not_of(' ');
        // Leading blanks move to the end, so the width stays: "  12" becomes "12  ".
        out = first == std::string::npos ? out : out.substr(first) + std::string(first, ' ');
    }
    // Comes last because the steps above look for "." as the decimal point: "1,234.50" becomes
    // "1.234,50".
    if (p.has('E')) {
        for (char& ch : out)
            ch = ch == '.' ? ',' : ch == ',' ? '.' : ch;
    }
    return out;
}

}  // namespace

std::string transform(const xbase::Value& value, std::string_view picture, const xbase::FunctionCall& call) {
    const Picture p = split(picture);
    switch (value.type) {
        case xbase::ValueType::Character:
            return transformText(value.text, p, call.page);
        case xbase::ValueType::Numeric:
            return transformNumber(value, p);
        case xbase::ValueType::Date:
            return xbase::dateToText(value.julian, call.settings);
        case xbase::ValueType::Logical:
            if (!p.layout.empty() && (p.layout[0] == 'Y' || p.layout[0] == 'y'))
                return value.logical ? "Y" : "N";
            return value.logical ? "T" : "F";
        default:
            return std::string();
    }
}

}  // namespace converter
