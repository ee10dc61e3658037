// The macro dialect of the expression language, in which the batch converter's rule texts are written.
// Beyond the key dialect: memory variables, := into variables, fields (ALIAS->F := x) and array items,
// ALIAS->(expr) run in that area, comma lists, NIL, arrays {...} indexed from 1 and shared by reference,
// code blocks {|a, b| ...}, &name expanded when the text is compiled and &(expr) compiled when it runs.
// It is off unless a compile asks for it, so index keys and filters keep the key dialect. What the
// dialect needs of its program (the variables, the areas, field stores, the error handler) it asks of a
// MacroHost.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/expr/EvalContext.h"
#include "platform/xbase/expr/ExprError.h"
#include "platform/xbase/expr/Value.h"

namespace xbase {

class MacroHost {
  public:
    virtual ~MacroHost() = default;

    // The visible memory variable of that name (upper case); nullptr when there is none.
    virtual Value* findVariable(std::string_view name) = 0;
    // The variable an assignment writes: the visible one, else a new private of the running routine.
    virtual Value& assignVariable(std::string_view name) = 0;

    // The context of the selected area, asked afresh each time a text needs it: a text may select,
    // open and close areas while it runs. nullptr when the selected area holds no table.
    virtual EvalContext* currentContext() = 0;
    // The context of the open table with that alias; nullptr when none has it.
    virtual EvalContext* aliasContext(std::string_view alias) = 0;
    // Changes whenever a table is opened: a context given out before may since have been closed and
    // its address given to another table, so fields looked up in it must be looked up again.
    virtual uint64_t contextGeneration() const { return 0; }
    // ALIAS->(expr): selects the area of the alias for the time the expression runs and answers its
    // context (nullptr when no table has the alias); `previous` is handed back to leaveArea.
    virtual EvalContext* enterArea(std::string_view alias, int& previous) = 0;
    virtual void leaveArea(int previous) = 0;

    // Stores a value into a field of the current record of `context` (a context this host gave out).
    virtual void storeField(EvalContext& context, const FieldInfo& field, std::string_view name,
                            const Value& value) = 0;

    // An error while the text runs: true, with `result` set, to go on with that value in place of the
    // failed operation's; false to let the error go up. It may also end the run by throwing.
    virtual bool recover(const ExprError& error, Value& result) = 0;
};

struct MacroDialect {
    MacroHost* host = nullptr;
    std::vector<std::string> params;  // the text's own parameters, upper case (the converter's _1 .. _5)
    TextPage page = TextPage::Cp866;  // the text's code page when it is compiled on no table
};

// Evaluates a code block with the arguments (missing ones are NIL, extra ones are dropped) on `context`
// as the current area. Throws FunctionError (a host function calls it) when the value is not a block,
// or when the block is called again from inside itself.
void callBlock(const Value& block, const Value* args, int count, EvalContext* context, Value& result);

}  // namespace xbase
