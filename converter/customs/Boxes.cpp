// Single boxes of the forms built from fields of the current record: the DTS column of a code
// (VYBOR_DTS), box 54 (GRA_54), the rate of payment 3 (FORMSTPOSH), the date of box 28's reference
// (IS_DBART) and the address with the telephone (IS_TELEF).
#include "converter/customs/Customs.h"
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

// Another function of the table, called with values (the customs functions build on each other).
Value callNamed(Library& lib, FunctionCall& c, const char* name, std::vector<Value> args) {
    const xbase::FunctionDef* f = lib.runtime().functions().find(name);
    std::vector<const Value*> argv;
    for (const Value& a : args)
        argv.push_back(&a);
    Value result;
    FunctionCall call{argv.data(), static_cast<int>(argv.size()), result, c.context, c.settings, c.page, name};
    f->impl(call);
    return result;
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
            const std::string text = own.type == ValueType::Numeric ? lstrim0(own.number) : trimmed(own.text);
            if (text.empty() || text != code)
                continue;
            c.result = fieldValue(goods, std::string("FSG") + column + (kind == 1 ? "2" : kind == 2 ? "5" : "4"));
            return;
        }
        if (kind == 2)
            c.result.setCharacter("   ");
        else
            c.result.setNumeric(0);
    });
    t.add("GRA_54", 0, 0, [&lib](FunctionCall& c) {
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
        for (size_t i = 0; i < parts.size(); ++i)
            out += (i ? "," : "") + parts[i];
        c.result.setCharacter(out);
    }, 'C');
    t.add("FORMSTPOSH", 0, 0, [&lib](FunctionCall& c) {
        std::string s = fieldText("FV47C3") + callNamed(lib, c, "KODTONAME", {fieldValue("FPRZN_47B3")}).text;
        const std::string plus = fieldText("FV47CPLUS3");
        if (!plus.empty() && plus != "0")
            s += "+" + plus + oemText("ЭКЮ/пар");
        c.result.setCharacter(s);
    }, 'C');
    t.add("IS_DBART", 0, 0, [&lib](FunctionCall& c) {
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
            const std::string phone = fieldText("FV" + lstrim0(c.number(0)) + "G");
            if (!phone.empty())
                s += (s.empty() ? "" : ", ") + phone;
        }
        c.result.setCharacter(s);
    }, 'C');
}

}  // namespace converter
