// The customs regime of the declaration: SLK's form code, the direction (T_D), and box 31's
// reference to another box (CM_GR_EXP).
#include <utility>

#include "converter/customs/Customs.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"
#include "converter/runtime/WildMask.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;

// A field of the area as trimmed, upper-cased text; numbers without trailing zeros.
std::string upperField(const Value& area, std::string_view name) {
    // An empty area value is passed on as it is, which is how SLK called without an argument reads
    // its fields.
    const Value v = fieldValue(area, name);
    // Numbers and text end up in one form, so the table can compare a code with the same literal
    // whichever type the field has.
    return rusUp(v.type == xbase::ValueType::Numeric ? lstrim0(v.number) : trimmed(v.text));
}

// The regime table, first match winning.
int regimeCode(const Value& area) {
    const std::string ek = oemText("ЭК"), im = oemText("ИМ"), ko = oemText("КО"), oez = oemText("ОЭЗ");
    // Only as many bytes as "ЭК" takes are kept, so text after the two direction letters does not
    // prevent a match.
    const std::string dir = upperField(area, "FV1A").substr(0, ek.size());
    const std::string reg = upperField(area, "FV1B");
    const std::string c = upperField(area, "FV1C");
    const std::string b37 = upperField(area, "FV37B");
    const std::string c37 = upperField(area, "FV37C");
    // Box 24's "80" does not pick a row; it changes the result of two of them, 1 to 45 for ЭК 10
    // and 8 to 44 for ИМ 40.
    const bool v80 = upperField(area, "FV24B") == "80";
    const bool isEk = dir == ek, isIm = dir == im, isKo = c == ko;
    const auto is = [&](bool d, const char* r) { return d && reg == r; };
    const bool ek10 = is(isEk, "10"), im40 = is(isIm, "40");
    // Conditions and codes in the order of the regime table.
    const std::pair<bool, int> rows[] = {
        {ek10 && isKo, 31},
        {im40 && isKo, 32},
        {im40 && c == oez, 29},
        {ek10 && c37 != "16" && b37 != "52", v80 ? 45 : 1},
        {ek10 && b37 == "52", 39},
        {is(isEk, "11"), 2},
        {is(isIm, "11"), 3},
        {is(isEk, "32"), 4},
        {is(isEk, "31") && b37 == "31", 6},
        {is(isIm, "31"), 5},
        {is(isIm, "32") && b37 == "32", 7},
        {im40 && c37 != "16", v80 ? 44 : 8},
        {is(isIm, "41"), 9},
        {is(isIm, "51"), 10},
        {is(isEk, "51"), 11},
        {is(isIm, "61") || (im40 && b37 == "61"), 13},
        {is(isIm, "52") || (im40 && b37 == "52"), 14},
        {is(isEk, "71"), 15},
        {is(isIm, "71"), 16},
        {is(isEk, "72"), 17},
        {is(isIm, "72"), 18},
        {is(isEk, "73"), 19},
        {is(isIm, "73"), 20},
        {is(isEk, "74"), 21},
        {is(isIm, "74"), 22},
        {is(isEk, "75"), 23},
        {is(isIm, "75"), 24},
        {is(isIm, "76"), 25},
        {is(isEk, "80"), 26},
        {is(isIm, "80"), 27},
        {is(isEk, "12"), 28},
        {is(isEk, "30"), 30},
        {is(isIm, "30"), 36},
        {isEk && isKo, 31},
        {isIm && isKo, 32},
        {is(isEk, "61"), 33},
        {ek10 && (c37 == "16" || c37 == "15"), 34},
        {im40 && (c37 == "16" || c37 == "15"), 35},
    };
    // Order matters because rows overlap. ЭК 10 with КО meets the first row and gives 31 before
    // the general ЭК 10 row can give 1. With FV37C "16", and neither КО nor FV37B "52", it passes
    // that general row and reaches 34. A new row must stand above any broader one.
    for (const auto& [holds, code] : rows) {
        if (holds)
            return code;
    }
    // No row holds, as when FV1A is empty or names another direction.
    return 12;
}

}  // namespace

void registerRegimeFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    t.add("SLK", 0, 1, [](FunctionCall& c) {
        const Value area = c.has(0) ? c.arg(0) : Value();
        const Value own = fieldValue(area, "FSLKT");
        // A non-zero FSLKT in the record overrides the table; zero leaves the choice to
        // regimeCode.
        const double set = own.type == xbase::ValueType::Numeric ? own.number : xbase::parseNumber(trimmed(own.text));
        c.result.setNumeric(set != 0 ? set : regimeCode(area));
    }, 'N');
    t.add("T_D", 0, 0, [](FunctionCall& c) {
        const std::string dir = trimmed(fieldValue("FV1A").text);
        // Anything not starting with "И" counts as export, an empty FV1A included; the party
        // functions choose their boxes by this answer.
        c.result.setLogical(dir.empty() || rusUp(dir.substr(0, 1)) != oemText("И"));
    }, 'L');
    // CM_GR_EXP(text, suffix, area, default).
    t.add("CM_GR_EXP", 1, 4, [&lib](FunctionCall& c) {
        const Value fallback = c.has(3) ? c.arg(3) : Value();
        const std::string text = rusUp(trimmed(c.text(0)));
        // With ISCM_GR set the reference is not followed and the caller gets the default.
        if (runFlag(lib, "ISCM_GR") || !matchesWildMask(oemText("СМ*ГР*"), text)) {
            c.result = fallback;
            return;
        }
        const size_t digit = text.find_first_of("0123456789");
        if (digit == std::string::npos) {
            c.result = fallback;
            return;
        }
        // The first run of digits is the box number. When it ends the text, the length is
        // oversized and substr stops at the end.
        std::string number = text.substr(digit, text.find_first_not_of("0123456789", digit) - digit);
        // Field names carry two digits: "СМ.ГР.8" gives "08" and reads G08 plus the suffix.
        if (number.size() < 2)
            number.insert(0, 2 - number.size(), '0');
        const Value v = fieldValue(c.has(2) ? c.arg(2) : Value(), "G" + number + (given(c, 1) ? trimmed(c.text(1)) : ""));
        // An empty field also yields the default.
        c.result = xbase::isEmptyValue(v) ? fallback : v;
    });
}

}  // namespace converter
