// The payment columns of the forms: a payment field by column and line (KTSPLATFLD), a box B line
// (GRAFAB) and all of box B (GRBALL), the rate times its currency-sign coefficient (STAVTOVAL) and
// regime 31's special rate (REG3147).
#include <cmath>

#include "converter/customs/Customs.h"
#include "converter/customs/KeptPosition.h"
#include "converter/lib/Dict.h"
#include "converter/lib/SettingsMirror.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"
#include "platform/win/PathResolver.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

// GRAFAB(kind, sum, rate code, rate, method, currency sum, currency, reference, date, coefficient,
// currency of the currency sum).
std::string boxBLine(const FunctionCall& c) {
    const std::string kind = given(c, 0) ? valueText(c.arg(0)) : std::string();
    if (kind.empty())
        return std::string();
    const auto num = [&](int i) { return given(c, i) && c.arg(i).type == ValueType::Numeric ? c.number(i) : 0.0; };
    const auto text = [&](int i) { return given(c, i) ? valueText(c.arg(i)) : std::string(); };
    std::vector<std::string> items{kind};
    const std::string rateCode = rusUp(text(2));
    const double currencySum = num(5);
    if (rateCode == "00" || rateCode == "OO" || rateCode == oemText("ОО")) {
        items.push_back("0.00");
    } else if (num(1) != 0 || currencySum == 0) {
        items.push_back(trimmed(xbase::formatNumber(num(1), 20, 2)));
        const std::string currency = text(6);
        items.push_back(isNationalCurrency(currency, true) ? "000" : currency);
        if (!isNationalCurrency(currency, true) && num(3) > 0)
            items.push_back(lstrim0(num(3)));
    }
    if (currencySum != 0) {
        items.push_back(trimmed(xbase::formatNumber(currencySum, 20, 2)));
        const std::string currency = text(10);
        items.push_back(isNationalCurrency(currency, true) ? "000" : currency);
        items.push_back(text(4));
        if (!isNationalCurrency(currency, true))
            items.push_back(lstrim0(num(9)));
    }
    if (!text(7).empty())
        items.push_back(text(7));
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "-" : "") + items[i];
    return out;
}

// Box B of the current document: the selected payments table limited to the document's key (the
// archive number that leads it), one GRAFAB line per record. The fields are those of the main
// program's box B table: the kind FVB, its rate code FVB_0, the sum FVB1, the currency code FVB3 and
// rate FVB4 with its coefficient FVB4_CF, the method FVB5, the sum in another currency FVB6 with that
// currency's code FVB7K, and the payment reference FVB8.
std::string boxB(Library& lib, FunctionCall& c) {
    KeptPosition kept(xbase::workAreas().selected());
    std::string out;
    for (kept.limitTo(sx_KeyData().substr(0, 6)); !sx_Eof(); sx_Skip(1)) {
        const Value line = callNamed(
            lib, c, "GRAFAB",
            {fieldValue("FVB"), fieldValue("FVB1"), fieldValue("FVB_0"), fieldValue("FVB4"), fieldValue("FVB5"),
             fieldValue("FVB6"), fieldValue("FVB3"), fieldValue("FVB8"), Value(), fieldValue("FVB4_CF"),
             fieldValue("FVB7K")});
        if (!line.text.empty())
            out += (out.empty() ? "" : "\r\n") + line.text;
    }
    return out;
}

// The currency signs and their coefficients, from PrizEuro of the reference folder, once per run.
struct SignTable {
    bool loaded = false;
    std::string signs;
    std::vector<double> coefficients;
};

void loadSigns(Library& lib, SignTable& table) {
    table.loaded = true;
    const Value* folder = lib.runtime().memvars().find("CNSIPATH");
    const std::string path = (folder && folder->type == ValueType::Character ? folder->text + "\\" : std::string()) +
                             "PrizEuro.dbf";
    const int before = xbase::workAreas().selected();
    const int area = lib.runtime().openTable(win::resolvePath(path), "PRIZEURO", xbase::kOpenReadOnly,
                                             xbase::kDriverCdx);
    if (area == 0)
        return;
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        const std::string sign = sx_GetString("KOD");
        table.signs += sign.empty() ? std::string(" ") : sign.substr(0, 1);
        table.coefficients.push_back(sx_GetDouble("KOLVAL"));
    }
    xbase::workAreas().close(area);
    xbase::workAreas().select(before);
}

// REG3147's mode from settings record 71: "нет" or "1" 1, "да" or "2" 2, "3" 3.
int specialMode(Library& lib) {
    const std::string t = rusUp(trimmed(mirrorRecord(lib, 71)));
    if (t == "3")
        return 3;
    if (t == "2" || t.rfind(oemText("ДА"), 0) == 0)
        return 2;
    return 1;
}

}  // namespace

void registerPaymentFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    t.add("KTSPLATFLD", 2, 2, [](FunctionCall& c) {
        static const char* const columns[14][2] = {
            {"FV47A", ""},    {"FV47B", ""},    {"FV47C", ""},   {"FV47D", ""},   {"FV47E", ""},
            {"FV47G", ""},    {"FV47H", ""},    {"FV47B", "K"},  {"FV47C0", "KV"}, {"FV47C0", "KE"},
            {"FV47C0", ""},   {"FVV47D0", ""},  {"FV47KB", ""},  {"FV47A", "VC"}};
        const int column = c.integer(0), line = c.integer(1);
        if (column < 1 || column > 14)
            throw xbase::FunctionError(xbase::ExprErrorKind::Runtime, "нет графы платежа " + std::to_string(column));
        const std::string name =
            std::string(columns[column - 1][0]) + std::to_string(line) + columns[column - 1][1];
        Value v = fieldValue(Value::character(line <= 2 ? "SRC1" : "SRC2"), name);
        if (column == 3 && v.type == ValueType::Character)
            v.setNumeric(xbase::parseNumber(trimmed(v.text)));
        c.result = v;
    });
    t.add("GRAFAB", 1, 11, [](FunctionCall& c) { c.result.setCharacter(boxBLine(c)); }, 'C');
    t.add("GRBALL", 0, 0, [&lib](FunctionCall& c) { c.result.setCharacter(boxB(lib, c)); }, 'C');
    auto signs = std::make_shared<SignTable>();
    t.add("STAVTOVAL", 1, 2, [&lib, signs](FunctionCall& c) {
        double rate = 0;
        std::string sign;
        if (c.count == 1) {
            const int n = c.integer(0);
            rate = fieldValue("FV47C" + std::to_string(n)).number;
            const auto parts = splitText(fieldValue("FV47K" + std::to_string(n)).text, "|");
            sign = parts.size() > 2 ? parts[2] : std::string();
        } else {
            rate = c.number(0);
            sign = given(c, 1) ? c.text(1) : std::string();
        }
        sign = trimmed(sign).substr(0, 1);
        if (!signs->loaded)
            loadSigns(lib, *signs);
        if (!sign.empty() && sign != "%") {
            const size_t at = signs->signs.find(sign);
            if (at != std::string::npos && signs->coefficients[at] > 0)
                rate *= signs->coefficients[at];
        }
        c.result.setNumeric(rate);
    }, 'N');
    // REG3147(rate text, sum, unit kind).
    t.add("REG3147", 1, 3, [&lib](FunctionCall& c) {
        const std::string rate = trimmed(c.text(0));
        const int mode = specialMode(lib);
        if (mode == 1 || !settingYes(mirrorRecord(lib, 45)) || trimmed(fieldValue("FV1B").text) != "31") {
            c.result.setCharacter(rate);
            return;
        }
        const size_t cut = rate.find_first_not_of("0123456789.");
        const double number = xbase::parseNumber(rate.substr(0, cut));
        const std::string unit = cut == std::string::npos ? std::string() : rate.substr(cut);
        const std::string third = std::to_string(static_cast<long long>(std::trunc(number / 3)));
        if (mode == 2) {
            c.result.setCharacter(third + "x3" + unit);
            return;
        }
        const std::string whole = third.rfind('0', 0) == 0 ? std::string() : third;
        const double sum = given(c, 1) ? c.number(1) : 0;
        if (sum == 0) {
            c.result.setCharacter(whole);
            return;
        }
        const bool ecu = given(c, 2) && rusLow(trimmed(c.text(2))) == "k";
        const std::string head = lstrim0(sum) + (ecu ? oemText("ЭКЮ") : std::string("%")) + "x3" + unit + "x";
        c.result.setCharacter(head.size() + whole.size() < 13 ? head + whole : lstrim0(sum) + "x3x" + whole);
    }, 'C');
}

}  // namespace converter
