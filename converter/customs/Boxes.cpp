// Single boxes of the forms built from fields of the current record: the DTS column of a code
// (VYBOR_DTS), box 54 (GRA_54), the rate of payment 3 (FORMSTPOSH), the date of box 28's reference
// (IS_DBART), the address with the telephone (IS_TELEF), box 7's reference (PAR_GR7) and box 50
// (CONV_50).
#include "converter/customs/Customs.h"
#include "converter/customs/KeptPosition.h"
#include "converter/lib/SettingsMirror.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"
#include "platform/xbase/expr/DateText.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

// The trimmed texts that are not empty, joined.
std::string joined(const std::vector<const char*>& fields, const char* separator) {
    std::string out;
    // The separator goes only between texts that are there: with a comma, B, an empty C and D give
    // B,D.
    for (const char* name : fields) {
        const std::string text = fieldText(name);
        if (!text.empty())
            out += (out.empty() ? "" : separator) + text;
    }
    return out;
}

// The order of the tests is their precedence: regimes 26 and 27 leave the box empty before the
// goods are looked at, and a single goods line with FV448C filled in outranks regimes 29, 30 and
// 9. An unset SLKT counts as 0 and reaches the last line.
std::string box50(Library& lib) {
    const int regime = static_cast<int>(runNumber(lib, "SLKT"));
    if (regime == 26 || regime == 27)
        return std::string();
    bool transit = false;
    forEachGoodsLine([&] { transit = transit || !fieldText("FV448C").empty(); });
    if (transit)
        return joined({"FV50A", "FV50B", "FV50C", "FV50D", "FV50E"}, " ");
    if (regime == 29 || regime == 30)
        return joined({"FV50B", "FV50C", "FV50D"}, ",");
    if (regime == 9)
        return fieldText("FV50A");
    return joined({"FV50C", "FV50D"}, " ");
}

}  // namespace

void registerBoxFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    // VYBOR_DTS(code, kind): of the DTS column A..D of SRC2 whose code FSG<c>1 is the code, field 2
    // (kind 1), 5 (kind 2) or 4 (kind 3); no such column: 0, three blanks, 0.
    t.add("VYBOR_DTS", 2, 2, [](FunctionCall& c) {
        const int kind = c.integer(1);
        const std::string code = trimmed(c.text(0));
        const Value goods = Value::character("SRC2");
        for (const char* column : {"A", "B", "C", "D"}) {
            const Value own = fieldValue(goods, std::string("FSG") + column + "1");
            // The column's code may be stored as a number or a text; both become text to compare
            // with the trimmed argument.
            const std::string text = own.type == ValueType::Numeric ? lstrim0(own.number) : trimmed(own.text);
            // An empty column is passed over, so a blank code matches nothing and gets the default
            // below. The first match from A to D wins.
            if (text.empty() || text != code)
                continue;
            // A code found in FSGB1 gives FSGB2 for kind 1, FSGB5 for kind 2 and FSGB4 for any
            // other kind.
            c.result = fieldValue(goods, std::string("FSG") + column + (kind == 1 ? "2" : kind == 2 ? "5" : "4"));
            return;
        }
        if (kind == 2)
            c.result.setCharacter("   ");
        else
            c.result.setNumeric(0);
    });
    t.add("GRA_54", 0, 0, [&lib](FunctionCall& c) {
        // Settings record 91 lists the parts as digits, put out in the order written: 31 gives
        // FV54C, then G142 of DST1. When it is blank, parts 1 and 2 are used.
        const std::string choice = trimmed(mirrorRecord(lib, 91));
        const auto part = [](char digit) -> std::string {
            switch (digit) {
                case '1':
                    return trimmed(fieldValue(Value::character("DST1"), "G142").text);
                case '2':
                    return fieldText("FV54B");
                case '3':
                    return fieldText("FV54C");
                case '4':
                    return fieldText("FV54D");
                case '5':
                    return fieldText("FV54E");
                default:
                    return std::string();
            }
        };
        std::vector<std::string> parts;
        if (settingYes(mirrorRecord(lib, 92)))
            parts.push_back(fieldText("FV54F"));
        if (choice.empty()) {
            parts.push_back(part('1'));
            parts.push_back(part('2'));
        } else {
            for (char digit : choice)
                parts.push_back(part(digit));
        }
        std::string out;
        // Unlike in joined, empty parts keep their commas, so the later parts hold their places; a
        // character that is no part's digit leaves an empty place as well.
        for (size_t i = 0; i < parts.size(); ++i)
            out += (i ? "," : "") + parts[i];
        c.result.setCharacter(out);
    }, 'C');
    t.add("FORMSTPOSH", 0, 0, [&lib](FunctionCall& c) {
        std::string s = fieldText("FV47C3") + callNamed(lib, c, "KODTONAME", {fieldValue("FPRZN_47B3")}).text;
        const std::string plus = fieldText("FV47CPLUS3");
        // An addition of 0 is left out like an empty one, while 5 puts +5 and the unit after the
        // rate.
        if (!plus.empty() && plus != "0")
            s += "+" + plus + oemText("ЭКЮ/пар");
        c.result.setCharacter(s);
    }, 'C');
    t.add("IS_DBART", 0, 0, [&lib](FunctionCall& c) {
        // Two sources are tried and the later one wins: VYBOR44's date for a reference in FV28B
        // that starts with 3/, then FV28AD when record 123 says yes and FV28A starts the same way.
        // A zero day number means no date, so an empty FV28AD leaves the first result standing.
        int64_t date = 0;
        const std::string ref = fieldText("FV28B");
        if (ref.rfind("3/", 0) == 0) {
            const Value text = callNamed(lib, c, "VYBOR44", {Value::character(ref), Value::numeric(2)});
            date = xbase::textToDate(text.text, c.settings);
        }
        if (settingYes(mirrorRecord(lib, 123)) && fieldText("FV28A").rfind("3/", 0) == 0) {
            const Value own = fieldValue("FV28AD");
            if (own.type == ValueType::Date && own.julian)
                date = own.julian;
        }
        c.result.setDate(date);
    }, 'D');
    t.add("IS_TELEF", 1, 1, [&lib](FunctionCall& c) {
        std::string s = callNamed(lib, c, "GRAF_2_8_DOP", {c.arg(0)}).text;
        if (settingYes(mirrorRecord(lib, 124))) {
            // The argument makes the field name: 2 reads FV2G. The field is looked up only when
            // record 124 says yes, so otherwise a table without it raises no error.
            const std::string phone = fieldText("FV" + lstrim0(c.number(0)) + "G");
            if (!phone.empty())
                s += (s.empty() ? "" : ", ") + phone;
        }
        c.result.setCharacter(s);
    }, 'C');
    // PAR_GR7: the reference the program makes for box 7 (office code / date / archive number) while box
    // 14's code is short, else FV7 as typed.
    t.add("PAR_GR7", 0, 0, [](FunctionCall& c) {
        const std::string code = fieldText("FV14K");
        if (code.size() >= 16) {
            c.result.setCharacter(fieldText("FV7"));
            return;
        }
        const Value date = fieldValue("FV54A");
        // FMESTO stands above the five digits left for the archive number: 2 and 37 give 200037,
        // while 0 and 37 give 37, padded to 000037 below.
        const long long number = static_cast<long long>(fieldValue("FMESTO").number) * 100000 +
                                 static_cast<long long>(xbase::parseNumber(fieldText("FKOD_ARC")));
        const std::string day =
            date.type == ValueType::Date ? xbase::dateToText(date.julian, c.settings) : std::string();
        // A code without a slash is taken whole, since substr then runs to the end; 123/4 gives
        // 00123. Padding does not cut, so a number over six digits stays complete. When FV54A is
        // no date, nothing stands between the slashes.
        c.result.setCharacter(zeroPadded(trimmed(code.substr(0, code.find('/'))), 5) + "/" + day + "/" +
                              zeroPadded(std::to_string(number), 6));
    }, 'C');
    t.add("CONV_50", 0, 0, [&lib](FunctionCall& c) { c.result.setCharacter(box50(lib)); }, 'C');
}

}  // namespace converter
