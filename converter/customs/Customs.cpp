/*
 * Gives the customs functions their common ways to reach data and one another. A field read finds
 * the area's context, looks the field up by name and decodes it from the current record; the text
 * forms build on that read, so a closed area or an unknown field throws through them too. Run
 * flags and numbers come from memory variables, where a variable of another type counts as unset.
 * callNamed runs one registered function from inside another, so registerCustoms must come before
 * the expressions are evaluated.
 */
#include "converter/customs/Customs.h"

#include "converter/lib/Dict.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/ErrorObject.h"
#include "converter/runtime/AreaContext.h"
#include "platform/xbase/expr/DateText.h"
#include "platform/xbase/expr/FieldDecode.h"

namespace converter {
namespace {

// Being noreturn, it lets fieldValue use the found field straight after the test.
[[noreturn]] void noField(std::string_view area, std::string_view name) {
    throw xbase::FunctionError(xbase::ExprErrorKind::UnknownField,
                               "нет поля " + std::string(name) + (area.empty() ? "" : " в " + std::string(area)));
}

}  // namespace

xbase::Value fieldValue(const xbase::Value& area, std::string_view name) {
    AreaContext* ctx = nullptr;
    std::string shown;
    // A blank alias falls through to the last branch and means the selected area, as NIL does.
    if (area.type == xbase::ValueType::Character && !trimmed(area.text).empty()) {
        shown = trimmed(area.text);
        ctx = areaContextOfAlias(shown);
    } else if (area.type == xbase::ValueType::Numeric) {
        xbase::WorkArea* a = xbase::workAreas().find(static_cast<int>(area.number));
        shown = std::to_string(static_cast<int>(area.number));
        ctx = a ? &areaContext(*a) : nullptr;
    } else {
        ctx = currentAreaContext();
    }
    if (!ctx)
        throw xbase::FunctionError(xbase::ExprErrorKind::UnknownAlias, "нет открытой таблицы " + shown);
    const auto f = ctx->findField(name);
    if (!f)
        noField(shown, name);
    xbase::Value v;
    xbase::decodeField(*ctx, *f, v);
    return v;
}

xbase::Value fieldValue(std::string_view name) {
    return fieldValue(xbase::Value(), name);
}

// Only numbers are converted; other types go by their text member, so callers needing a date take
// fieldValue and its julian.
std::string valueText(const xbase::Value& v) {
    return v.type == xbase::ValueType::Numeric ? lstrim0(v.number) : trimmed(v.text);
}

std::string fieldText(std::string_view name) {
    return valueText(fieldValue(name));
}

// 37 to width 6 gives 000037; a text already that long comes back whole.
std::string zeroPadded(std::string s, size_t width) {
    if (s.size() < width)
        s.insert(0, width - s.size(), '0');
    return s;
}

bool runFlag(Library& lib, std::string_view name) {
    const xbase::Value* v = lib.runtime().memvars().find(name);
    return v && v->type == xbase::ValueType::Logical && v->logical;
}

double runNumber(Library& lib, std::string_view name) {
    const xbase::Value* v = lib.runtime().memvars().find(name);
    return v && v->type == xbase::ValueType::Numeric ? v->number : 0;
}

// Any text beginning with ДА counts, whatever follows it, but 1, T and Y must stand alone. The
// parameter hides the function oemText, hence the qualified call.
bool settingYes(const std::string& oemText) {
    const std::string t = rusUp(trimmed(oemText));
    return t.rfind(converter::oemText("ДА"), 0) == 0 || t == "1" || t == "T" || t == "Y";
}

xbase::Value extraParam(Library& lib, std::string_view key) {
    const xbase::Value* pars = lib.runtime().memvars().find("AEXTRAPARS");
    return pars ? getDict(*pars, xbase::Value::character(key), xbase::Value()) : xbase::Value();
}

void setExtraParam(Library& lib, std::string_view key, const xbase::Value& value) {
    xbase::Value& pars = lib.runtime().memvars().assign("AEXTRAPARS");
    pars = addDict(pars.type == xbase::ValueType::Array ? pars : xbase::Value(), xbase::Value::character(key), value);
}

xbase::Value callNamed(Library& lib, xbase::FunctionCall& c, const char* name, std::vector<xbase::Value> args) {
    const xbase::FunctionDef* f = lib.runtime().functions().find(name);
    std::vector<const xbase::Value*> argv;
    // argv points into args, which lives until the call is over; the loop variable must stay a
    // reference, as the address of a copy would dangle.
    for (const xbase::Value& a : args)
        argv.push_back(&a);
    xbase::Value result;
    // The inner call shares the caller's context, settings and page but writes to its own result,
    // not to the caller's.
    xbase::FunctionCall call{argv.data(), static_cast<int>(argv.size()), result, c.context, c.settings, c.page, name};
    f->impl(call);
    return result;
}

xbase::Value textAs(const std::string& text, const std::string& type, const xbase::ExprSettings& settings) {
    const std::string t = upperAscii(trimmed(type));
    if (t == "C" || t == "M")
        return xbase::Value::character(text);
    if (t == "N")
        return xbase::Value::numeric(xbase::parseNumber(trimmed(text)));
    if (t == "D")
        return xbase::Value::date(xbase::textToDate(trimmed(text), settings));
    // The text is not trimmed here, so a T after a leading blank reads as false.
    if (t == "L")
        return xbase::Value::boolean(!text.empty() && (text[0] == 'T' || text[0] == 't'));
    return xbase::Value();
}

void registerCustoms(Library& lib, CustomsState& state) {
    registerRegimeFunctions(lib);
    registerUnitFunctions(lib);
    // RUBCASE keeps a reference to state, so state must live as long as the registered functions
    // are used.
    registerCurrencyFunctions(lib, state);
    registerNumberTextFunctions(lib);
    registerRecordFunctions(lib);
    registerPaymentFunctions(lib);
    registerDocumentFunctions(lib);
    registerRowFunctions(lib);
    registerBoxFunctions(lib);
    registerRealGrFunctions(lib);
    registerBox47Functions(lib);
    registerGoodsTextFunctions(lib);
    registerPartyFunctions(lib);
    registerDtsFunctions(lib);
    registerInformationFunctions(lib);
    registerTransportFunctions(lib);
    registerRebuildFunctions(lib);
}

}  // namespace converter
