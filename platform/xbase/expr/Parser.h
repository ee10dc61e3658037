// Lexer and recursive-descent parser of the Clipper/FoxPro expression dialect: string literals in "",
// '' and [], numbers, .T./.F., fields with or without ALIAS->, function calls, and the operators in
// xBase precedence (unary sign; ** ^; * / %; + -; comparisons and $; .NOT.; .AND.; .OR.).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/xbase/expr/EvalContext.h"
#include "platform/xbase/expr/Macro.h"
#include "platform/xbase/expr/Node.h"

namespace xbase {

// Builds the unbound tree of `text`; throws ExprError (kind Syntax) naming the position. `page` is only
// used to show the text in messages.
std::unique_ptr<Node> parseExpression(std::string_view text, TextPage page);

// The macro dialect (Macro.h): `text` has its &name macros expanded in place first (the expansion is
// what the tree is made of); `frame` receives the values of the text's own parameters when it runs.
std::unique_ptr<Node> parseMacro(std::string& text, TextPage page, const MacroDialect& dialect,
                                 const FunctionTable& functions, std::shared_ptr<Frame>& frame);

// Deepest nesting of operators and calls the parser accepts; keeps evaluation's recursion bounded.
inline constexpr int kMaxExpressionDepth = 256;
// Deepest tree, counting chains of binary operators too.
inline constexpr int kMaxTreeDepth = 1000;

}  // namespace xbase
