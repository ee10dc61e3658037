// The converter's xBase run time: the macro dialect's host over the engine's work areas. It holds the
// memory variables, the converter's own function table (the engine's library with the dialect's
// functions added: none of them reaches the keys and filters of the main program, which compile with
// the engine's table), and the one error handler that every error of a text, a function or a table
// operation goes to as an ErrorObject. The converter is a single-threaded batch program: one Runtime
// serves one run.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "converter/runtime/ErrorObject.h"
#include "converter/runtime/Memvars.h"
#include "platform/xbase/expr/Expression.h"
#include "platform/xbase/expr/Functions.h"
#include "platform/xbase/expr/Macro.h"

namespace converter {

// The handler's way of ending the run: thrown through everything up to the run's driver. It is no
// std::exception, so that no function's error conversion swallows it.
struct RunEnd {
    ErrorObject error;
};

// Answers the value that stands for the failed operation's, or ends the run by throwing.
using ErrorHandler = std::function<xbase::Value(const ErrorObject&)>;

class Runtime final : public xbase::MacroHost {
  public:
    Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Memvars& memvars() { return memvars_; }
    xbase::FunctionTable& functions() { return functions_; }

    // The handler in force; the first one ends the run on every error (RunEnd).
    void setErrorHandler(ErrorHandler handler);
    // The handler in force, for one that stands in for a while and hands errors on to it.
    const ErrorHandler& errorHandler() const { return handler_; }
    // Hands an error to the handler and answers its value.
    xbase::Value handleError(const ErrorObject& error);

    // A text of the descriptions compiled as a block with the parameters _1 to _5, on the selected
    // area. Throws ExprError when it does not compile.
    xbase::Expression compile(std::string_view text);
    // Runs a compiled text on the selected area with values for _1 ...
    const xbase::Value& run(xbase::Expression& text, const xbase::Value* args = nullptr, int count = 0);

    // The table operations the run time performs itself, with their failures handed to the handler:
    // the open answers the new area, or 0 when the handler answered; the append answers whether a
    // record was added.
    int openTable(std::string_view file, std::string_view alias, int openMode, int driver);
    bool appendRecord();

    // An order for this run only whose file lies in `folder` (the engine's own go to the system's
    // temporary folder); nothing of it stays there. Answers the order's number.
    int indexTemp(std::string_view folder, std::string_view keyExpression, std::string_view condition,
                  bool descending = false);

    // While a quiet section runs (TYPE()), errors go up to its caller instead of to the handler.
    class Quiet {
      public:
        explicit Quiet(Runtime& rt) : rt_(rt) { ++rt_.quiet_; }
        ~Quiet() { --rt_.quiet_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

      private:
        Runtime& rt_;
    };
    bool quiet() const { return quiet_ > 0; }

    // An engine error met by a function: to the handler (its answer is the result), or, quiet, up as
    // the function's error.
    void engineFailed(const xbase::EngineError& e, const std::string& operation, xbase::Value& result,
                      bool appending = false);

    // MacroHost.
    xbase::Value* findVariable(std::string_view name) override;
    xbase::Value& assignVariable(std::string_view name) override;
    xbase::EvalContext* currentContext() override;
    xbase::EvalContext* aliasContext(std::string_view alias) override;
    uint64_t contextGeneration() const override;
    xbase::EvalContext* enterArea(std::string_view alias, int& previous) override;
    void leaveArea(int previous) override;
    void storeField(xbase::EvalContext& context, const xbase::FieldInfo& field, std::string_view name,
                    const xbase::Value& value) override;
    bool recover(const xbase::ExprError& error, xbase::Value& result) override;

  private:
    Memvars memvars_;
    xbase::FunctionTable functions_;
    ErrorHandler handler_;
    int quiet_ = 0;
};

// Part of the run's start: CDX tables, dates as dd.mm.yyyy with the century window starting 30 years
// before this year, soft seek on, deleted records hidden.
void applyRunSettings(int currentYear);

// Stores a value into field `index` of the selected area's current record, by the field's type. Throws
// EngineError when the value does not suit the field.
void putFieldValue(int index, const xbase::Value& value);

// A seek value as the engine takes it: the bytes of a text, a number's digits, a date as YYYYMMDD.
std::string seekText(const xbase::Value& key);

// Registers the dialect's functions into the runtime's table (one file each).
void registerValueFunctions(Runtime& rt);
void registerAreaFunctions(Runtime& rt);
void registerToolsFunctions(xbase::FunctionTable& table);

}  // namespace converter
