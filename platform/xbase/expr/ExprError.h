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
    Runtime,  // division by zero, a text grown too long, a failing host function
};

class ExprError : public std::runtime_error {
  public:
    // `expression` is in the bytes of `page`; the message (what()) is UTF-8.
    ExprError(ExprErrorKind kind, std::string expression, int position, std::string detail,
              TextPage page = TextPage::Cp1251);

    ExprErrorKind kind() const { return kind_; }
    int position() const { return position_; }
    const std::string& expression() const { return expression_; }
    const std::string& detail() const { return detail_; }

  private:
    ExprErrorKind kind_;
    std::string expression_;
    int position_;
    std::string detail_;
};

// Thrown by function implementations (which do not know the expression); the evaluator turns it into
// an ExprError at the call's position. `detail` is UTF-8.
class FunctionError : public std::runtime_error {
  public:
    FunctionError(ExprErrorKind kind, const std::string& detail) : std::runtime_error(detail), kind_(kind) {}
    ExprErrorKind kind() const { return kind_; }

  private:
    ExprErrorKind kind_;
};

}  // namespace xbase
