// The tree an expression text is compiled into. The parser builds it with names unresolved; binding
// (Expression.cpp) resolves fields and functions, works out the static types and leaves each node a
// value slot that evaluation fills again for every record without allocating.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/xbase/expr/EvalContext.h"
#include "platform/xbase/expr/Value.h"

namespace xbase {

struct FunctionDef;
class FunctionTable;
class MacroHost;

enum class NodeKind : uint8_t {
    Constant,
    Field,  // NAME or ALIAS->NAME
    Call,
    Iif,
    And,
    Or,
    Not,
    Negate,
    UnaryPlus,
    Add,
    Subtract,
    Multiply,
    Divide,
    Modulo,
    Power,
    Contains,    // $
    Equal,       // =
    ExactEqual,  // ==
    NotEqual,    // != <> #
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    // The macro dialect's own.
    Assign,     // kids: target, value
    List,       // a, b, c: each in turn, the last one's value
    ArrayMake,  // {a, b}
    Index,      // kids: array, index
    BlockMake,  // {|a| ...}: `block`
    Param,      // a parameter of the text or of a block: `frame`[`paramIndex`]
    Variable,   // M->NAME
    InArea,     // ALIAS->(kid)
    MacroRun,   // &(kid)
};

// The parameters' values of a text or of a code block, shared with the blocks inside it.
using Frame = std::vector<Value>;

struct Node {
    NodeKind kind = NodeKind::Constant;
    int pos = 0;                      // 1-based byte position of the operator, name or literal in the text
    ValueType type = ValueType::Nil;  // static type; Nil while it is only known when evaluated
    int depth = 1;                    // height of the subtree
    std::vector<std::unique_ptr<Node>> kids;
    std::string name;    // field or function name, upper case
    std::string alias;   // field alias, upper case; empty for the current table
    std::string opText;  // the operator as written, for messages

    // Bound state.
    FieldInfo field;
    bool fieldBound = false;
    const EvalContext* boundContext = nullptr;  // the alias context the field was looked up in
    const FunctionDef* function = nullptr;
    std::vector<const Value*> argv;

    // Macro dialect.
    bool dynamicName = false;  // a name resolved when it runs: a field of the current area, else a variable
    uint64_t boundGeneration = 0;  // the host's context generation when the field was looked up
    std::shared_ptr<Frame> frame;
    int paramIndex = 0;
    std::shared_ptr<BlockCode> block;

    Value value;  // the constant, or the slot evaluation writes into
};

// A compiled code block: its body owns its tree, so the block outlives the text it was written in.
class BlockCode {
  public:
    std::string text;  // the text it is part of, for messages
    TextPage page = TextPage::Cp866;
    std::unique_ptr<Node> body;
    std::shared_ptr<Frame> frame;
    size_t paramCount = 0;
    MacroHost* host = nullptr;
    const FunctionTable* functions = nullptr;
    bool busy = false;
};

}  // namespace xbase
