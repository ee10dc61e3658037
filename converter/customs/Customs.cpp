#include "converter/customs/Customs.h"

#include "converter/lib/Strings.h"
#include "converter/lib/Texts.h"
#include "converter/runtime/ErrorObject.h"
#include "converter/runtime/AreaContext.h"
#include "platform/xbase/expr/FieldDecode.h"

namespace converter {
namespace {

[[noreturn]] void noField(std::string_view area, std::string_view name) {
    throw xbase::FunctionError(xbase::ExprErrorKind::UnknownField,
                               "нет поля " + std::string(name) + (area.empty() ? "" : " в " + std::string(area)));
}

}  // namespace

xbase::Value fieldValue(const xbase::Value& area, std::string_view name) {
    AreaContext* ctx = nullptr;
    std::string shown;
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

std::string fieldText(std::string_view name) {
    const xbase::Value v = fieldValue(name);
    if (v.type == xbase::ValueType::Numeric)
        return lstrim0(v.number);
    return trimmed(v.text);
}

bool runFlag(Library& lib, std::string_view name) {
    const xbase::Value* v = lib.runtime().memvars().find(name);
    return v && v->type == xbase::ValueType::Logical && v->logical;
}

double runNumber(Library& lib, std::string_view name) {
    const xbase::Value* v = lib.runtime().memvars().find(name);
    return v && v->type == xbase::ValueType::Numeric ? v->number : 0;
}

bool settingYes(const std::string& oemText) {
    const std::string t = rusUp(trimmed(oemText));
    return t.rfind(converter::oemText("ДА"), 0) == 0 || t == "1" || t == "T" || t == "Y";
}

void registerCustoms(Library& lib, CustomsState& state) {
    registerRegimeFunctions(lib);
    registerUnitFunctions(lib);
    registerCurrencyFunctions(lib, state);
    registerNumberTextFunctions(lib);
    registerRecordFunctions(lib);
    registerPaymentFunctions(lib);
    registerDocumentFunctions(lib);
    registerRowFunctions(lib);
    registerBoxFunctions(lib);
    registerRealGrFunctions(lib);
    registerBox47Functions(lib);
}

}  // namespace converter
