// Functions callable from expressions, looked up by name (without regard to case) when an expression
// is compiled. The engine's own library is registered in every table; host programs add theirs by name
// to the global table (or to a table of their own) and compiled expressions call them like the rest.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/xbase/expr/EvalContext.h"
#include "platform/xbase/expr/ExprError.h"
#include "platform/xbase/expr/Value.h"

namespace xbase {

// One call: the evaluated arguments, the slot for the result (reused between calls: set it whole),
// and what the expression runs on.
struct FunctionCall {
    const Value* const* args = nullptr;
    int count = 0;
    Value& result;
    EvalContext* context = nullptr;  // nullptr when the expression runs on no table
    const ExprSettings& settings;
    TextPage page;

    const Value& arg(int i) const { return *args[i]; }
    bool has(int i) const { return i < count; }

    // Typed access that throws a type mismatch naming the argument.
    const std::string& text(int i) const;
    double number(int i) const;
    int64_t date(int i) const;
    bool logical(int i) const;
    // A numeric argument as a count or position, clamped to the int range.
    int integer(int i) const;

    // Function name, for messages.
    std::string_view name;
};

using FunctionImpl = std::function<void(FunctionCall&)>;

struct FunctionDef {
    std::string name;  // upper case
    int minArgs = 0;
    int maxArgs = 0;  // -1: any number
    // Static argument types, one letter per argument: C, N, D, L, or '*' for any. Missing letters
    // count as '*'. Checked at compile time where the argument's type is known then.
    std::string argTypes;
    // Static result type: C, N, D, L, '*' when only the call knows, '1' for the type of argument 1.
    char resultType = '*';
    FunctionImpl impl;
};

class FunctionTable {
  public:
    // A table holding the engine's own functions.
    FunctionTable();
    FunctionTable(const FunctionTable&) = delete;
    FunctionTable& operator=(const FunctionTable&) = delete;

    // The table every compile uses unless it is given another; host programs register here.
    static FunctionTable& global();

    // Adds a function, or replaces the one of that name: expressions compiled earlier call the new one.
    void add(FunctionDef def);
    void add(std::string name, int minArgs, int maxArgs, FunctionImpl impl, char resultType = '*',
             std::string argTypes = {});

    const FunctionDef* find(std::string_view name) const;

  private:
    std::deque<FunctionDef> defs_;  // stable addresses: compiled trees point into it
    std::map<std::string, FunctionDef*, std::less<>> byName_;
};

// Registers the engine's library into a table (used by the constructor).
void registerStandardFunctions(FunctionTable& table);

}  // namespace xbase
