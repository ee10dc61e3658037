// Errors of compiling and evaluating an expression. Each one names the expression and the position
// (1-based, in bytes of the text) where it went wrong, so that a bad filter or key can be found.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/xbase/expr/EvalContext.h"

namespace xbase {

enum class ExprErrorKind {
    Syntax,
    UnknownField,
    UnknownAlias,
    UnknownFunction,
    ArgumentCount,
    TypeMismatch,
    Runtime,          // division by zero, a text grown too long, a failing host function
    UnknownVariable,  // macro dialect: a memory variable that does not exist
};

// What went wrong at run time, where the kind alone does not tell (a host's error codes need it).
enum class ExprCause : uint8_t {
    Other,
    ZeroDivide,  // / or % by zero
    Bound,       // an array index out of range
};

class ExprError : public std::runtime_error {
  public:
    // `expression` is in the bytes of `page`; the message (what()) is UTF-8.
    ExprError(ExprErrorKind kind, std::string expression, int position, std::string detail,
              TextPage page = TextPage::Cp1251, ExprCause cause = ExprCause::Other);

    ExprErrorKind kind() const { return kind_; }
    ExprCause cause() const { return cause_; }
    int position() const { return position_; }
    const std::string& expression() const { return expression_; }
    const std::string& detail() const { return detail_; }

  private:
    ExprErrorKind kind_;
    ExprCause cause_;
    std::string expression_;
    int position_;
    std::string detail_;
};

// Thrown by function implementations (which do not know the expression); the evaluator turns it into
// an ExprError at the call's position. `detail` is UTF-8.
class FunctionError : public std::runtime_error {
  public:
    FunctionError(ExprErrorKind kind, const std::string& detail, ExprCause cause = ExprCause::Other)
        : std::runtime_error(detail), kind_(kind), cause_(cause) {}
    ExprErrorKind kind() const { return kind_; }
    ExprCause cause() const { return cause_; }

  private:
    ExprErrorKind kind_;
    ExprCause cause_;
};

}  // namespace xbase
