// Goods texts of the forms: the parts of box 31's description chosen by the excise check (PEH_65,
// PEH_67, PEH_69), the excise of crude oil and gas exported (PEH_NAH_AK, PROV_AKNEF) and a DTS rate
// (PRNKURS).
#include <cstdlib>

#include "converter/customs/Customs.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/Args.h"
#include "converter/runtime/ErrorObject.h"

namespace converter {
namespace {

using xbase::FunctionCall;
using xbase::Value;
using xbase::ValueType;

const Value kHead = Value::character("SRC1");
const Value kGoods = Value::character("SRC2");

// Marked excise goods: PROV_FORMS with the declaration's direction and the line's goods code.
bool markedExcise(Library& lib, FunctionCall& c) {
    return callNamed(lib, c, "PROV_FORMS", {fieldValue(kHead, "FV1A"), fieldValue("FV33")}).logical;
}

// Export of crude oil (goods codes 270900000 to 270900999) or of natural gas (271121000), by the
// goods code of the given area.
bool oilOrGasExport(const Value& goodsArea) {
    if (rusUp(trimmed(fieldValue(kHead, "FV1A").text)).rfind(oemText("ЭК"), 0) != 0)
        return false;
    const std::string code = trimmed(fieldValue(goodsArea, "FV33").text).substr(0, 9);
    if (code.size() != 9 || code.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long n = std::strtol(code.c_str(), nullptr, 10);
    return (n >= 270900000 && n <= 270900999) || n == 271121000;
}

std::string ltrimmed(const std::string& s) {
    const size_t from = s.find_first_not_of(' ');
    return from == std::string::npos ? std::string() : s.substr(from);
}

}  // namespace

void registerGoodsTextFunctions(Library& lib) {
    xbase::FunctionTable& t = lib.runtime().functions();
    t.add("PEH_65", 0, 0, [&lib](FunctionCall& c) {
        c.result.setCharacter(markedExcise(lib, c) ? fieldValue("FV31O").text : ltrimmed(fieldValue("FV31F").text));
    }, 'C');
    // PEH_67(variant): variant 1 keeps the whole of FV31O, any other its first 43 characters.
    t.add("PEH_67", 0, 1, [&lib](FunctionCall& c) {
        if (markedExcise(lib, c)) {
            c.result.setCharacter(fieldValue("FV31P").text);
            return;
        }
        const std::string text = fieldValue("FV31O").text;
        c.result.setCharacter(intArg(c, 0, 0) == 1 ? text : text.substr(0, 43));
    }, 'C');
    t.add("PEH_69", 0, 0, [&lib](FunctionCall& c) {
        const std::string places = trimmed(fieldValue("FV31G").text);
        std::string out = places.empty() ? std::string() : oemText("мест - ") + places;
        if (markedExcise(lib, c))
            out += " " + fieldValue("FV31F").text.substr(0, 19);
        c.result.setCharacter(out);
    }, 'C');
    t.add("PEH_NAH_AK", 0, 0, [&lib](FunctionCall& c) {
        const double excise = fieldValue("FV47B4").number;
        if (!(excise > 0)) {
            c.result.setCharacter("");
            return;
        }
        if (oilOrGasExport(Value()))
            c.result.setCharacter(lstrim0(excise) + callNamed(lib, c, "KODTONAME",
                                                              {fieldValue("FPRZN_47B4"), Value::character(""),
                                                               Value::character("4")})
                                                        .text);
        else
            c.result.setCharacter(xbase::formatNumber(excise, 16, 2));
    }, 'C');
    // PROV_AKNEF(column): payment 4 of the goods line for the oil and gas export, else blanks.
    t.add("PROV_AKNEF", 1, 1, [](FunctionCall& c) {
        const int column = c.integer(0);
        const bool oil = oilOrGasExport(kGoods);
        if (column == 2)
            c.result = oil ? fieldValue(kGoods, "FV47B4") : Value::numeric(0);
        else if (column == 1 || column == 5)
            c.result = oil ? fieldValue(kGoods, column == 1 ? "FV47A4" : "FV47E4") : Value::character("  ");
        else
            throw xbase::FunctionError(xbase::ExprErrorKind::Runtime, "нет графы акциза " + std::to_string(column));
    });
    // PRNKURS([rate]): without a rate the DTS's own, of column D with ISSD, else of column A.
    t.add("PRNKURS", 0, 1, [&lib](FunctionCall& c) {
        const double rate = given(c, 0) ? c.number(0) : fieldValue(runFlag(lib, "ISSD") ? "FSGD4" : "FSGA4").number;
        c.result.setCharacter(rate == 0 ? std::string() : lstrim0(rate));
    }, 'C');
}

}  // namespace converter
