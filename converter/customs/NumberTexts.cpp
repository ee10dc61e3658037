// The customs functions that shape numbers and texts for the forms.
#include <algorithm>
#include <cmath>

#include "converter/customs/Customs.h"
#include "converter/lib/SettingsMirror.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;

// The number as STR(width, decimals) gives it, trailing zeros and then a trailing point removed.
std::string perText(double n, int width, int decimals) {
    std::string s = xbase::formatNumber(n, width, decimals);
    // Zeros go only when there is a point, or "100" would shrink to "1". "12.50" becomes "12.5"
    // and "12.00" becomes "12"; leading blanks from the width stay.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    return s;
}

// A number, or a numeric text, as text without trailing zeros.
std::string plainNumber(const Value& v) {
    return v.type == xbase::ValueType::Numeric ? lstrim0(v.number) : lstrim0(trimmed(v.text));
}

// The length is checked first, so the loop stays inside the text. The start must be at least 1, as
// it is lowered by one in an unsigned type.
bool digitsAt(const std::string& s, size_t from, size_t to) {  // 1-based, inclusive
    if (s.size() < to)
        return false;
    for (size_t i = from - 1; i < to; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
    }
    return true;
}

bool slashesAt(const std::string& s, std::initializer_list<size_t> at) {
    for (size_t p : at) {
        if (s.size() < p || s[p - 1] != '/')
            return false;
    }
    return true;
}

// VALIDPASNO: a document number fitted to the form.
std::string validPasNo(std::string s, size_t length) {
    // For a text of blanks alone the search gives npos, and the erase then empties it.
    s.erase(0, s.find_first_not_of(' '));
    bool prefixDropped = false;
    // Either a leading "9/" is dropped, or characters 11 and 12 are, which moves the slash from
    // place 13 to 11: "1/12345678  /123/45" becomes "1/12345678/123/45".
    if (s.rfind("9/", 0) == 0) {
        s.erase(0, 2);
        prefixDropped = true;
    } else if (s.size() >= 13 && s[12] == '/' && ((s[10] == ' ' && s[11] == ' ') || s.size() == 25) &&
               digitsAt(s, 3, 10)) {
        s.erase(10, 2);
    }
    // The slash positions are tested after the removal above, and the first layout that fits sets
    // the cut. "9/12345678/1234/1234/1/5" loses its prefix, has slashes at 9, 14, 19 and 21, and
    // keeps 22 characters.
    if (prefixDropped && slashesAt(s, {9, 14, 19, 21}))
        s = s.substr(0, 22);
    else if (slashesAt(s, {2, 11, 15}))
        s = s.substr(0, 25);
    else if (slashesAt(s, {2, 13, 14}))
        s = s.substr(0, 27);
    else
        s = rtrimmed(s);
    return s.size() > length ? s.substr(0, length) : s;
}

}  // namespace

void registerNumberTextFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    t.add("NOL_VYBOR", 1, 1, [&lib](FunctionCall& c) {
        // A number other than zero is passed on with its own type, while zero turns into text, so
        // the result's type depends on the value.
        if (c.number(0) != 0)
            c.result = c.arg(0);
        else
            c.result.setCharacter(runFlag(lib, "GR_NOL_VYB") ? "       00" : "");
    });
    // FORM_NSTR(number, width, with unit, unit, pad, prefix).
    t.add("FORM_NSTR", 2, 6, [](FunctionCall& c) {
        const std::string number = plainNumber(c.arg(0));
        // Zero gives an empty text even when a prefix or a unit was passed.
        if (number.empty() || number == "0") {
            c.result.setCharacter("");
            return;
        }
        std::string s = (given(c, 5) ? c.text(5) : std::string()) + number;
        if (given(c, 2) && c.logical(2))
            s += " " + (given(c, 3) ? trimmed(c.text(3)) : std::string());
        // A negative width is raised to 0 before the cast, which would otherwise make it a huge
        // unsigned number.
        const size_t width = static_cast<size_t>(std::max(c.integer(1), 0));
        // The cut is made on the right, so the unit goes before the digits. 12.5 with unit "kg" is
        // "12.5 kg"; width 5 leaves "12.5 ", and width 10 with padding puts three blanks in front.
        if (s.size() > width)
            s.resize(width);
        else if (given(c, 4) && c.logical(4))
            s.insert(0, width - s.size(), ' ');
        c.result.setCharacter(s);
    }, 'C');
    t.add("FORM_N_DKD", 1, 1, [](FunctionCall& c) {
        const std::string s = c.arg(0).type == xbase::ValueType::Numeric ? lstrim0(c.number(0)) : c.text(0);
        // Character 13 is left out and up to six after it are kept: "123456789012/345678" becomes
        // "123456789012345678". The size test keeps substr from starting past the end of a short
        // text.
        c.result.setCharacter(s.substr(0, 12) + (s.size() > 13 ? s.substr(13, 6) : std::string()));
    }, 'C');
    // SETSTRLEN(text, length, on the left, pad).
    t.add("SETSTRLEN", 2, 4, [](FunctionCall& c) {
        std::string s = c.text(0);
        const size_t n = static_cast<size_t>(std::max(c.integer(1), 0));
        const char pad = given(c, 3) && !c.text(3).empty() ? c.text(3)[0] : ' ';
        const bool left = given(c, 2) && c.logical(2);
        // Working on the left keeps the end of the text: "12345" at length 3 gives "345",
        // otherwise "123". Padding follows the same side, so "7" with pad "0" becomes "007".
        if (s.size() > n)
            s = left ? s.substr(s.size() - n) : s.substr(0, n);
        else if (left)
            s.insert(0, n - s.size(), pad);
        else
            s.append(n - s.size(), pad);
        c.result.setCharacter(s);
    }, 'C');
    t.add("NIL_DEL", 1, 1, [](FunctionCall& c) {
        const std::string s = lstrim0(c.number(0));
        const size_t point = s.find('.');
        // The value stays as it is; only its decimals are set, to the digits left after the point.
        // 2.50 is written "2.5" and gets one decimal.
        c.result.setNumeric(c.number(0), point == std::string::npos ? 0 : static_cast<int>(s.size() - point - 1));
    }, 'N');
    t.add("NIL_DEL1", 1, 1, [](FunctionCall& c) { c.result.setCharacter(lstrim0(c.number(0))); }, 'C');
    const struct {
        const char* name;
        int width, decimals;
    } pers[] = {{"PER", 15, 2}, {"PER1", 17, 2}, {"PER4", 16, 3}, {"PER2", 12, 3}, {"PER3", 14, 5}};
    for (const auto& p : pers) {
        // Copied into locals and captured by value, because the registered functions outlive this
        // loop and its table.
        const int width = p.width, decimals = p.decimals;
        t.add(p.name, 1, 1, [width, decimals](FunctionCall& c) {
            c.result.setCharacter(perText(c.number(0), width, decimals));
        }, 'C');
    }
    t.add("PER_LEN", 3, 3, [](FunctionCall& c) {
        c.result.setCharacter(perText(c.number(0), c.integer(1), c.integer(2)));
    }, 'C');
    // MKSL(number text, text): the last blank doubled when the evenness of the number's 2nd digit and
    // of the count of blanks differ.
    t.add("MKSL", 2, 2, [](FunctionCall& c) {
        std::string s = c.text(1);
        const std::string& number = c.text(0);
        const size_t blanks = static_cast<size_t>(std::count(s.begin(), s.end(), ' '));
        // For "14" and "A B" the digit 4 is even and one blank is odd, so the text becomes "A  B";
        // with "15" it stays. One added blank is enough to make the two agree. A number without a
        // digit in second place changes nothing.
        if (blanks > 0 && number.size() > 1 && number[1] >= '0' && number[1] <= '9' &&
            ((number[1] - '0') % 2) != static_cast<int>(blanks % 2))
            s.insert(s.rfind(' '), 1, ' ');
        c.result.setCharacter(s);
    }, 'C');
    t.add("VALIDPASNO", 1, 2, [](FunctionCall& c) {
        c.result.setCharacter(validPasNo(c.text(0), static_cast<size_t>(std::max(intArg(c, 1, 27), 0))));
    }, 'C');
    // PEH_OS_VR(value, currency, width, decimals).
    t.add("PEH_OS_VR", 1, 4, [&lib](FunctionCall& c) {
        const double v = c.number(0);
        if (v == 0) {
            c.result.setCharacter("");
            return;
        }
        const int decimals = intArg(c, 3, 2);
        // The value is rounded to the decimals here, before lstrim0 works on the text; a width
        // below 1 is raised to 1.
        std::string s = lstrim0(xbase::formatNumber(v, std::max(intArg(c, 2, 15), 1), decimals));
        if (settingYes(mirrorRecord(lib, 147)))
            s = lstrim0(s, 2);
        c.result.setCharacter(s);
    }, 'C');
    t.add("FORM_ST", 2, 2, [](FunctionCall& c) {
        std::string s = c.text(1);
        // Only a text containing "14 USD" is shortened, back to its last digit: "5 14 USD" becomes
        // "5 14". The digits of the match itself stop the loop at the latest.
        if (s.find("14 USD") != std::string::npos) {
            while (!s.empty() && (s.back() < '0' || s.back() > '9'))
                s.pop_back();
        }
        c.result.setCharacter(s);
    }, 'C');
    // These names answer an empty text whatever their arguments, which are not read.
    for (const char* empty : {"VTT_OBOR", "FORM_NDKTS", "OPDSTRING"})
        t.add(empty, 0, -1, [](FunctionCall& c) { c.result.setCharacter(""); }, 'C');
}

}  // namespace converter
