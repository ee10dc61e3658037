// The string functions of the xBase tools library that the converter's texts call, with the library's
// own defaults:
// - TOKEN(s, [delims], [n], [skip]) and ATTOKEN(s, [delims], [n], [skip]): the n-th token (default the
//   last) and its 1-based position (0 when there is none). The default delimiters are the bytes 0, 9,
//   10, 13, 26, 32, 138, 141 and ,.;:!?/\<>()#&%+-* (138 and 141 are CP866 "К" and "Н": the library
//   was made for another code page, and the texts that call it live with that). skip 0 takes any run of
//   delimiters as one stop; skip k takes up to k and makes an empty token of each further stop. Nothing
//   after the last stop is no token.
// - NUMAT(sub, s, [ignore]): occurrences of sub, counted without overlap, after the first ignore bytes.
// - BEFORATNUM / AFTERATNUM(sub, s, [n], [ignore]): the text before / after the n-th occurrence
//   (default the last); "" when there are fewer.
// - CHARREPL(search, s, replace, [mode]): each byte of search replaced by the byte at its position in
//   replace (the last one when replace is shorter); mode .F. replaces search byte after search byte, so
//   a byte may be replaced again; .T. maps each byte of s once.
// - CHARONE([bytes], s): runs of one byte reduced to one, of the given bytes or of all.
// - POSRANGE(c1, c2, s, [mode], [ignore]): position of the first byte from c1 to c2 (mode .T.: the first
//   outside), 0 when none.
// - REMRIGHT(s, [c]): trailing bytes equal to the first byte of c (or to CHR(c) of a number; default a
//   blank) removed.
#include <algorithm>
#include <cmath>

#include "converter/runtime/Args.h"
#include "converter/runtime/Runtime.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

const std::string& defaultDelimiters() {
    // One literal, its NUL counted by its size: GCC 12 takes a string plus a literal for an overflow here.
    static constexpr char kDefault[] = "\x00\x09\x0A\x0D\x1A\x20\x8A\x8D,.;:!?/\\<>()#&%+-*";
    static const std::string d(kDefault, sizeof kDefault - 1);
    return d;
}

struct Token {
    size_t start;
    size_t end;
};

std::vector<Token> tokens(std::string_view s, std::string_view delims, int skip) {
    const auto isDelim = [&](char ch) { return delims.find(ch) != std::string_view::npos; };
    std::vector<Token> out;
    size_t i = 0;
    if (skip <= 0) {
        while (i < s.size()) {
            while (i < s.size() && isDelim(s[i]))
                ++i;
            if (i >= s.size())
                break;
            const size_t start = i;
            while (i < s.size() && !isDelim(s[i]))
                ++i;
            out.push_back({start, i});
        }
        return out;
    }
    while (i < s.size()) {
        const size_t start = i;
        while (i < s.size() && !isDelim(s[i]))
            ++i;
        out.push_back({start, i});
        // Up to `skip` delimiters make one stop; the next token starts after them.
        for (int k = 0; k < skip && i < s.size() && isDelim(s[i]); ++k)
            ++i;
    }
    return out;
}

// The token TOKEN and ATTOKEN pick: the n-th, or the last for no n or 0; nullptr when there is none.
const Token* pickToken(const std::vector<Token>& all, const FunctionCall& c) {
    const int n = intArg(c, 2, 0);
    if (all.empty() || n < 0 || n > static_cast<int>(all.size()))
        return nullptr;
    return &all[n == 0 ? all.size() - 1 : static_cast<size_t>(n) - 1];
}

std::vector<Token> tokensOf(const FunctionCall& c) {
    const std::string& s = c.text(0);
    const std::string_view delims =
        given(c, 1) && !c.text(1).empty() ? std::string_view(c.text(1)) : std::string_view(defaultDelimiters());
    return tokens(s, delims, intArg(c, 3, 0));
}

// Start positions of the occurrences of sub in s after `ignore` bytes, without overlap.
std::vector<size_t> occurrences(std::string_view sub, std::string_view s, int ignore) {
    std::vector<size_t> at;
    if (sub.empty())
        return at;
    size_t from = static_cast<size_t>(std::max(ignore, 0));
    while (from <= s.size()) {
        const size_t p = s.find(sub, from);
        if (p == std::string_view::npos)
            break;
        at.push_back(p);
        from = p + sub.size();
    }
    return at;
}

// The occurrence BEFORATNUM and AFTERATNUM cut at; npos when there are fewer.
size_t nthOccurrence(const FunctionCall& c) {
    const auto at = occurrences(c.text(0), c.text(1), intArg(c, 3, 0));
    const int n = intArg(c, 2, 0);
    if (at.empty() || n < 0 || n > static_cast<int>(at.size()))
        return std::string::npos;
    return at[n == 0 ? at.size() - 1 : static_cast<size_t>(n) - 1];
}

void charRepl(FunctionCall& c) {
    const std::string& search = c.text(0);
    std::string s = c.text(1);
    const std::string& repl = c.text(2);
    const bool eachOnce = given(c, 3) && c.logical(3);
    if (!repl.empty()) {
        const auto replacement = [&](size_t k) { return repl[std::min(k, repl.size() - 1)]; };
        if (eachOnce) {
            for (char& ch : s) {
                const size_t k = search.find(ch);
                if (k != std::string::npos)
                    ch = replacement(k);
            }
        } else {
            for (size_t k = 0; k < search.size(); ++k) {
                for (char& ch : s) {
                    if (ch == search[k])
                        ch = replacement(k);
                }
            }
        }
    }
    c.result.setCharacter(s);
}

void charOne(FunctionCall& c) {
    const bool onlySome = c.count > 1;
    const std::string& s = c.text(onlySome ? 1 : 0);
    const std::string* some = onlySome ? &c.text(0) : nullptr;
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        const bool reduces = !some || some->find(ch) != std::string::npos;
        if (reduces && !out.empty() && out.back() == ch)
            continue;
        out += ch;
    }
    c.result.setCharacter(out);
}

void posRange(FunctionCall& c) {
    const std::string& a = c.text(0);
    const std::string& b = c.text(1);
    const std::string& s = c.text(2);
    const bool outside = given(c, 3) && c.logical(3);
    const int ignore = std::max(intArg(c, 4, 0), 0);
    int at = 0;
    if (!a.empty() && !b.empty()) {
        const auto lo = static_cast<unsigned char>(a[0]);
        const auto hi = static_cast<unsigned char>(b[0]);
        for (size_t i = static_cast<size_t>(ignore); i < s.size(); ++i) {
            const auto ch = static_cast<unsigned char>(s[i]);
            if ((lo <= ch && ch <= hi) != outside) {
                at = static_cast<int>(i) + 1;
                break;
            }
        }
    }
    c.result.setNumeric(at);
}

void remRight(FunctionCall& c) {
    std::string s = c.text(0);
    char drop = ' ';
    if (given(c, 1)) {
        const Value& v = c.arg(1);
        if (v.type == ValueType::Numeric)
            drop = static_cast<char>(static_cast<long long>(v.number) % 256);
        else if (!c.text(1).empty())
            drop = c.text(1)[0];
    }
    while (!s.empty() && s.back() == drop)
        s.pop_back();
    c.result.setCharacter(s);
}

}  // namespace

void registerToolsFunctions(xbase::FunctionTable& table) {
    table.add("TOKEN", 1, 6, [](FunctionCall& c) {
        const auto all = tokensOf(c);
        const Token* t = pickToken(all, c);
        c.result.setCharacter(t ? std::string_view(c.text(0)).substr(t->start, t->end - t->start) : "");
    }, 'C');
    table.add("ATTOKEN", 1, 4, [](FunctionCall& c) {
        const auto all = tokensOf(c);
        const Token* t = pickToken(all, c);
        c.result.setNumeric(t ? static_cast<double>(t->start + 1) : 0);
    }, 'N');
    table.add("NUMAT", 2, 3, [](FunctionCall& c) {
        c.result.setNumeric(static_cast<double>(occurrences(c.text(0), c.text(1), intArg(c, 2, 0)).size()));
    }, 'N');
    table.add("BEFORATNUM", 2, 4, [](FunctionCall& c) {
        const size_t at = nthOccurrence(c);
        c.result.setCharacter(at == std::string::npos ? "" : std::string_view(c.text(1)).substr(0, at));
    }, 'C');
    table.add("AFTERATNUM", 2, 4, [](FunctionCall& c) {
        const size_t at = nthOccurrence(c);
        c.result.setCharacter(at == std::string::npos ? ""
                                                      : std::string_view(c.text(1)).substr(at + c.text(0).size()));
    }, 'C');
    table.add("CHARREPL", 3, 4, charRepl, 'C');
    table.add("CHARONE", 1, 2, charOne, 'C');
    table.add("POSRANGE", 3, 5, posRange, 'N');
    table.add("REMRIGHT", 1, 2, remRight, 'C');
}

}  // namespace converter
