/*
 * Ties the macro dialect to the engine's work areas and to the converter's variables. Texts are
 * compiled with this object as their host, so their variables, aliases, field stores and errors
 * come back through the overrides here. Engine errors pass through engineFailed and expression
 * errors through recover; both end at the one handler unless a quiet section is running. The
 * selected area is the engine's shared state, so code that changes it for a while has to put it
 * back.
 */
#include "converter/runtime/Runtime.h"
#include "converter/runtime/SelectedArea.h"

#include <filesystem>

#include "converter/runtime/AreaContext.h"
#include "platform/win/TempFiles.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Dates.h"

namespace converter {
namespace {

const std::vector<std::string>& textParams() {
    static const std::vector<std::string> names{"_1", "_2", "_3", "_4", "_5"};
    return names;
}

}  // namespace

Runtime::Runtime() {
    handler_ = [](const ErrorObject& e) -> xbase::Value { throw RunEnd{e}; };
    registerValueFunctions(*this);
    registerAreaFunctions(*this);
    registerToolsFunctions(functions_);
}

void Runtime::setErrorHandler(ErrorHandler handler) {
    handler_ = std::move(handler);
}

xbase::Value Runtime::handleError(const ErrorObject& error) {
    return handler_(error);
}

xbase::Expression Runtime::compile(std::string_view text) {
    xbase::MacroDialect dialect;
    dialect.host = this;
    dialect.params = textParams();
    return xbase::Expression::compile(text, currentAreaContext(), functions_, dialect);
}

// The context is looked up at each run, so a text compiled on one area is evaluated on whichever
// is selected now.
const xbase::Value& Runtime::run(xbase::Expression& text, const xbase::Value* args, int count) {
    return text.evaluate(currentAreaContext(), args, count);
}

void Runtime::engineFailed(const xbase::EngineError& e, const std::string& operation, xbase::Value& result,
                           bool appending) {
    // The error is rethrown as a function's error, so a quiet caller sees one family of
    // exceptions; the operation's name and the engine's code do not travel with it.
    if (quiet())
        throw xbase::FunctionError(xbase::ExprErrorKind::Runtime, e.what());
    result = handleError(errorFromEngine(e, operation, appending));
}

int Runtime::openTable(std::string_view file, std::string_view alias, int openMode, int driver) {
    try {
        const int area = sx_Use(file, alias, openMode, driver);
        return area;
    } catch (const xbase::EngineError& e) {
        // The handler's value has no place in an area number, so it is dropped. The 0 below is
        // reached only when the handler returned; RunEnd or a quiet section's error leaves from
        // engineFailed.
        xbase::Value ignored;
        engineFailed(e, "DBUSEAREA", ignored);
        return 0;
    }
}

bool Runtime::appendRecord() {
    try {
        sx_AppendBlank();
        return true;
    } catch (const xbase::EngineError& e) {
        xbase::Value ignored;
        engineFailed(e, "APPEND", ignored, true);
        return false;
    }
}

int Runtime::indexTemp(std::string_view folder, std::string_view keyExpression, std::string_view condition,
                       bool descending) {
    // A name of our own in the folder; the engine writes the index under it, and once the area holds
    // the open file the name goes, so nothing is left behind however the run ends.
    const std::string path =
        win::createTempFile(QString::fromStdString(std::string(folder)), QStringLiteral("IDX")).toStdString();
    std::error_code ec;
    // Only the unique name is wanted, so the file just created goes before the engine builds its
    // own there. With an error code passed, a failed removal is ignored rather than thrown.
    std::filesystem::remove(path, ec);
    int order = 0;
    try {
        order = sx_IndexTag(path, "TEMP", keyExpression, 0, descending, condition);
    } catch (...) {
        // A failed build may leave a partial file. The error then goes on to the caller as it is,
        // not to the handler.
        std::filesystem::remove(path, ec);
        throw;
    }
    std::filesystem::remove(path, ec);
    return order;
}

xbase::Value* Runtime::findVariable(std::string_view name) {
    return memvars_.find(name);
}

xbase::Value& Runtime::assignVariable(std::string_view name) {
    return memvars_.assign(name);
}

xbase::EvalContext* Runtime::currentContext() {
    return currentAreaContext();
}

xbase::EvalContext* Runtime::aliasContext(std::string_view alias) {
    return areaContextOfAlias(alias);
}

uint64_t Runtime::contextGeneration() const {
    return areaGeneration();
}

// For an unknown alias nothing is selected and `previous` is left unset, so leaveArea belongs only
// after a non-null answer.
xbase::EvalContext* Runtime::enterArea(std::string_view alias, int& previous) {
    AreaContext* ctx = areaContextOfAlias(alias);
    if (!ctx)
        return nullptr;
    previous = xbase::workAreas().select(ctx->area().number());
    return ctx;
}

void Runtime::leaveArea(int previous) {
    xbase::workAreas().select(previous);
}

void Runtime::storeField(xbase::EvalContext& context, const xbase::FieldInfo& field, std::string_view,
                         const xbase::Value& value) {
    // The cast is unchecked: the context has to be an AreaContext.
    auto& area = static_cast<AreaContext&>(context).area();
    try {
        // putFieldValue writes to the selected area, which need not be the one the field belongs
        // to. The guard lives inside the try, so the former area is selected again before the
        // handler is called.
        SelectedArea selected(area.number());
        putFieldValue(field.index, value);
    } catch (const xbase::EngineError& e) {
        xbase::Value ignored;
        engineFailed(e, "FIELDPUT", ignored);
    }
}

bool Runtime::recover(const xbase::ExprError& error, xbase::Value& result) {
    // False leaves the error to travel up to the quiet section's caller; true means `result` now
    // stands for the failed expression.
    if (quiet())
        return false;
    result = handleError(errorFromExpr(error));
    return true;
}

void applyRunSettings(int currentYear) {
    xbase::Environment& env = xbase::environment();
    env.expr.dateFormat = xbase::DateFormat::German;
    env.expr.century = true;
    // With 2025 the window starts at 1995. These settings go to the engine's environment, not to a
    // Runtime, so they reach beyond one object.
    env.expr.epoch = currentYear - 30;
    env.softSeek = true;
    env.hideDeleted = true;
}

void putFieldValue(int index, const xbase::Value& value) {
    using xbase::ValueType;
    // `index` counts from 0 and the engine's fields from 1: index 0 asks for field 1.
    const std::string name = sx_FieldName(index + 1);
    const std::string type = sx_FieldType(name);
    const char t = type.empty() ? 'C' : type[0];
    // Each case checks the field's type before sx_Replace, so a value of the wrong type throws
    // with the field still untouched.
    const auto wrong = [&] {
        throw xbase::EngineError(xbase::kErrDataType,
                                 "Значение типа " + std::string(1, xbase::typeLetter(value.type)) +
                                     " не годится для поля " + name + " типа " + type);
    };
    switch (value.type) {
        case ValueType::Character:
            if (t != 'C' && t != 'M')
                wrong();
            sx_Replace(name, xbase::kReplaceText, std::string_view(value.text));
            return;
        case ValueType::Numeric:
            if (t != 'N' && t != 'F' && t != 'I' && t != 'B' && t != 'Y')
                wrong();
            sx_Replace(name, xbase::kReplaceDouble, value.number);
            return;
        case ValueType::Date: {
            if (t != 'D')
                wrong();
            // Julian day 0 is the empty date and is stored as an empty text instead of being
            // converted.
            const std::string dtos = value.julian ? xbase::dtosFromJulian(value.julian) : std::string();
            sx_Replace(name, xbase::kReplaceText, std::string_view(dtos));
            return;
        }
        case ValueType::Logical:
            if (t != 'L')
                wrong();
            sx_Replace(name, xbase::kReplaceLogical, value.logical);
            return;
        default:
            // NIL and the other types without a case above fit no field, so storing one is an
            // error and does not blank the field.
            wrong();
    }
}

}  // namespace converter
