// A compiled xBase expression: parsed once into a tree whose fields and functions are bound to a
// table's layout and a function table, then evaluated on one record after another. Evaluation reuses
// the tree's value slots, so a filter over a million records allocates nothing per record; it is not
// reentrant (one expression, one evaluation at a time).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/xbase/expr/EvalContext.h"
#include "platform/xbase/expr/ExprError.h"
#include "platform/xbase/expr/Functions.h"
#include "platform/xbase/expr/Macro.h"
#include "platform/xbase/expr/Value.h"

namespace xbase {

struct Node;
using Frame = std::vector<Value>;

class Expression {
  public:
    Expression();
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // Parses `text` and binds its field names to `context`'s table (nullptr: an expression on no
    // table, where any field name is an error). Throws ExprError for a syntax error, an unknown field,
    // alias or function, a wrong argument count, or types that cannot go together.
    static Expression compile(std::string_view text, const EvalContext* context,
                              const FunctionTable& functions = FunctionTable::global());

    // The same in the macro dialect (Macro.h). Names that are not parameters are only looked up when
    // the text runs (a field of the current area, else a memory variable), and errors while it runs go
    // to the dialect's host first. text() is the text after &name expansion.
    static Expression compile(std::string_view text, const EvalContext* context,
                              const FunctionTable& functions, const MacroDialect& dialect);

    // Evaluates on the current record of `context` (a context over the same table layout as at
    // compile time). The reference stays valid until the next evaluation. Throws ExprError.
    const Value& evaluate(EvalContext* context);
    // With values for the text's own parameters (macro dialect); missing ones are NIL.
    const Value& evaluate(EvalContext* context, const Value* args, int count);

    // Evaluates a condition; a result that is not logical is a type mismatch.
    bool test(EvalContext* context);

    // Result type known from the tree alone; Nil when only evaluation tells (a host function).
    ValueType type() const;

    const std::string& text() const { return text_; }
    bool isNull() const { return root_ == nullptr; }

  private:
    std::string text_;
    TextPage page_ = TextPage::Cp1251;
    std::unique_ptr<Node> root_;
    MacroHost* host_ = nullptr;  // set in the macro dialect
    const FunctionTable* functions_ = nullptr;
    std::shared_ptr<Frame> frame_;
};

}  // namespace xbase
