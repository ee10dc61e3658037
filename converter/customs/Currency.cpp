// The national currency: its code "000", the mode of settings record 218 and the rate of settings
// record 1.
#include "converter/customs/Customs.h"
#include "converter/lib/SettingsMirror.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"

namespace converter {
namespace {

using xbase::FunctionCall;

constexpr const char* kNational = "000";

// RUBCASE of a settings text: digits as they are; empty 2; "НЕТ" at the start 0; "ДА " with "НЕТ"
// at the 5th position 1; anything else 2.
int rubCaseOf(const std::string& setting) {
    const std::string t = rusUp(trimmed(setting));
    if (t.empty())
        return 2;
    if (t.find_first_not_of("0123456789") == std::string::npos)
        return std::stoi(t);
    const std::string no = oemText("НЕТ");
    if (t.rfind(no, 0) == 0)
        return 0;
    if (t.rfind(oemText("ДА "), 0) == 0 && t.compare(4, no.size(), no) == 0)
        return 1;
    return 2;
}

}  // namespace

bool isNationalCurrency(const std::string& code, bool emptyCounts) {
    const std::string c = trimmed(code);
    return c == kNational || (emptyCounts && c.empty());
}

void registerCurrencyFunctions(Library& lib, CustomsState& state) {
    xbase::FunctionTable& t = lib.runtime().functions();
    t.add("RUBCASE", 0, 0, [&lib, &state](FunctionCall& c) {
        if (state.rubCase < 0)
            state.rubCase = rubCaseOf(mirrorRecord(lib, 218));
        c.result.setNumeric(state.rubCase);
    }, 'N');
    t.add("RUBCODE", 0, 2, [](FunctionCall& c) {
        const std::string currency = given(c, 1) ? trimmed(c.text(1)) : std::string();
        c.result.setCharacter(isNationalCurrency(currency, true) ? kNational : currency);
    }, 'C');
    t.add("RUBKURS", 2, 2, [&lib](FunctionCall& c) {
        if (isNationalCurrency(given(c, 0) ? c.text(0) : std::string(), true))
            c.result.setNumeric(settingYes(mirrorRecord(lib, 1)) ? 1 : 0);
        else
            c.result = c.arg(1);
    });
    t.add("ISRUB", 1, 2, [](FunctionCall& c) {
        c.result.setLogical(isNationalCurrency(given(c, 0) ? c.text(0) : std::string(), given(c, 1) && c.logical(1)));
    }, 'L');
}

}  // namespace converter
