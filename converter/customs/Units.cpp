// KODTONAME: the unit name of a rate sign, by the units tables of the payments.
#include <map>

#include "converter/customs/Customs.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"

namespace converter {
namespace {

using Units = std::map<std::string, std::string>;

// The tables by sign (a blank sign is " "), UTF-8 until they are turned into CP866 once.
Units oemUnits(std::initializer_list<std::pair<const char*, const char*>> rows) {
    Units u;
    for (const auto& [sign, unit] : rows)
        u[sign] = oemText(unit);
    return u;
}

const Units& currencyUnits() {
    static const Units u = oemUnits({{"T", "ЭКЮ"}, {" ", "ЭКЮ"}, {"L", "ЭКЮ"}, {"S", "ЭКЮ"}, {"K", "ЭКЮ"}, {"F", "ЭКЮ"},
                                     {"M", "ЭКЮ"}, {"C", "ЭКЮ"}, {"D", "т.руб"}, {"E", "т.руб"}, {"H", "т.руб"},
                                     {"I", "т.руб"}, {"J", "т.руб"}, {"G", "руб"}, {"R", "руб"}});
    return u;
}

const Units& perQuantityUnits() {
    static const Units u = oemUnits({{"T", "ЭКЮ/т"}, {" ", "ЭКЮ/т"}, {"L", "ЭКЮ/л"}, {"S", "ЭКЮ/шт"}, {"K", "ЭКЮ/кг"},
                                     {"F", "ЭКЮ/т.ш"}, {"M", "ЭКЮ/м2"}, {"C", "ЭКЮ/см3"}, {"D", "т.р/л 100%сп."},
                                     {"E", "т.р./л"}, {"G", "руб/л"}, {"H", "т.р./кг"}, {"I", "т.р./шт"},
                                     {"J", "т.р./1000 шт"}});
    return u;
}

const Units& quantityUnits() {
    static const Units u = oemUnits({{"T", "т"}, {" ", "т"}, {"L", "л"}, {"S", "шт"}, {"K", "кг"}, {"F", "т.ш"},
                                     {"M", "м2"}, {"C", "см3"}, {"D", "л"}, {"G", "л"}, {"E", "л"}, {"J", "т.ш."},
                                     {"I", "шт"}, {"H", "кг"}, {"R", "т"}});
    return u;
}

std::string lookup(const Units& units, const std::string& sign) {
    const auto it = units.find(sign);
    return it == units.end() ? std::string() : it->second;
}

}  // namespace

void registerUnitFunctions(Library& lib) {
    // KODTONAME(sign, mode, variant). The regime code SLKT and the flag ISWRONG31 are the run's.
    lib.runtime().functions().add("KODTONAME", 0, 3, [&lib](xbase::FunctionCall& c) {
        std::string sign = given(c, 0) ? rusUp(c.text(0)).substr(0, 1) : std::string("%");
        if (given(c, 0) && sign.empty())
            sign = " ";
        const std::string mode = given(c, 1) ? trimmed(c.text(1)) : std::string();
        const std::string variant = given(c, 2) ? trimmed(c.text(2)) : std::string();
        const int regime = static_cast<int>(runNumber(lib, "SLKT"));
        // Regime 31's signs (form codes 4 and 5) are percentages when the flag says so.
        const bool wrong31 = runFlag(lib, "ISWRONG31") && (regime == 4 || regime == 5);
        const bool percent = sign == "%" || sign == "P";
        if (!mode.empty() && regime != 6 && regime != 7) {
            if (percent || wrong31)
                c.result.setCharacter(mode == "0" ? std::string() : oemText("руб"));
            else
                c.result.setCharacter(lookup(quantityUnits(), sign));
            return;
        }
        if (percent || (wrong31 && variant.empty())) {
            c.result.setCharacter("%");
            return;
        }
        c.result.setCharacter(lookup(variant == "1" ? perQuantityUnits() : currencyUnits(), sign));
    }, 'C');
}

}  // namespace converter
