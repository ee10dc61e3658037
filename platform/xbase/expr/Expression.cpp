/*
 * Compiles xBase expression text into a node tree and runs it against the current record.
 * compile() parses the text, then Binder settles types, functions and, without a macro host,
 * fields. evaluate() walks the bound tree with a short-lived Evaluator. Results live in the nodes'
 * value slots, so a returned reference points into the tree and the next run overwrites it. With a
 * macro host, names are resolved at run time and the host may answer an error with a value;
 * without one, errors are thrown. Code blocks own a body that callBlock() runs later.
 */
#include "platform/xbase/expr/Expression.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/xbase/dbf/Dates.h"
#include "platform/xbase/expr/FieldDecode.h"
#include "platform/xbase/expr/Node.h"
#include "platform/xbase/expr/Parser.h"

namespace xbase {
namespace {

// Used when there is no context. The object is static because Evaluator keeps a reference to the
// settings, not a copy.
const ExprSettings& defaultSettings() {
    static const ExprSettings s;
    return s;
}

// Nil stands for "not known before the run": a letter other than C, N, D and L switches the
// compile-time check off for that argument or result.
ValueType typeOfLetter(char c) {
    switch (c) {
        case 'C':
            return ValueType::Character;
        case 'N':
            return ValueType::Numeric;
        case 'D':
            return ValueType::Date;
        case 'L':
            return ValueType::Logical;
        default:
            return ValueType::Nil;
    }
}

const char* operatorName(const Node& n) {
    return n.opText.c_str();
}

// --- binding ---

class Binder {
  public:
    Binder(const std::string& text, TextPage page, const EvalContext* ctx, const FunctionTable& fns,
           bool macro = false)
        : text_(text), page_(page), ctx_(ctx), fns_(fns), macro_(macro) {}

    // Children are bound first, because a node's type and checks are worked out from theirs. A Nil
    // type passes the checks here and leaves the decision to Evaluator, which tests the actual
    // values again.
    void bind(Node& n) {
        for (auto& k : n.kids)
            bind(*k);
        switch (n.kind) {
            case NodeKind::Constant:
                return;
            case NodeKind::Field:
                // In the macro dialect areas open and close while a compiled text lives: names are
                // looked up when it runs.
                if (macro_)
                    return;
                return bindField(n);
            // An assignment has the type of its right side, kids[1]; kids[0] is the target.
            case NodeKind::Assign:
                n.type = n.kids[1]->type;
                return;
            case NodeKind::List:
                n.type = n.kids.back()->type;
                return;
            case NodeKind::InArea:
                n.type = n.kids[0]->type;
                return;
            case NodeKind::BlockMake:
                // The body hangs on the block and not among the kids, so the loop above does not
                // reach it. Without this call its functions would have no definition and no
                // argument slots when the block runs.
                bind(*n.block->body);
                return;
            case NodeKind::ArrayMake:
            case NodeKind::Index:
            case NodeKind::Param:
            case NodeKind::Variable:
            case NodeKind::MacroRun:
                return;
            case NodeKind::Call:
                return bindCall(n);
            case NodeKind::Iif:
                // IIF has a node kind of its own and does not pass through bindCall(), so its
                // argument count is checked here. The branches in eval() index kids 1 and 2
                // without a further test.
                if (n.kids.size() != 3) {
                    fail(ExprErrorKind::ArgumentCount, n.pos, "неверное число аргументов функции " + n.name);
                }
                expect(*n.kids[0], ValueType::Logical,
                       "условие функции " + n.name + " должно быть логическим");
                // Branches of different types, as in a number and a text, are allowed; the type is
                // then Nil and whatever uses the result checks it at run time.
                n.type = n.kids[1]->type == n.kids[2]->type ? n.kids[1]->type : ValueType::Nil;
                return;
            case NodeKind::And:
            case NodeKind::Or:
            case NodeKind::Not:
                for (auto& k : n.kids) {
                    expect(*k, ValueType::Logical,
                           std::string("операция ") + operatorName(n) + " требует логических значений");
                }
                n.type = ValueType::Logical;
                return;
            case NodeKind::Negate:
            case NodeKind::UnaryPlus:
                expect(*n.kids[0], ValueType::Numeric,
                       std::string("операция ") + operatorName(n) + " требует числа");
                n.type = ValueType::Numeric;
                return;
            default:
                return bindBinary(n);
        }
    }

  private:
    [[noreturn]] void fail(ExprErrorKind kind, int pos, const std::string& detail) const {
        throw ExprError(kind, text_, pos, detail, page_);
    }

    // Shows the mismatch at the operand itself, unlike operands(), which points at the operator.
    // An operand of unknown type passes.
    void expect(const Node& k, ValueType t, const std::string& detail) const {
        if (k.type != ValueType::Nil && k.type != t)
            fail(ExprErrorKind::TypeMismatch, k.pos, detail);
    }

    // Both operands of a binary operator must be of type t; a mismatch is shown at the operator.
    void operands(const Node& n, ValueType t, const std::string& detail) const {
        for (const auto& k : n.kids) {
            if (k->type != ValueType::Nil && k->type != t)
                fail(ExprErrorKind::TypeMismatch, n.pos, detail);
        }
    }

    void bindField(Node& n) {
        const EvalContext* src = ctx_;
        if (!n.alias.empty()) {
            // Compiling without a context makes every alias unknown here, and every bare field
            // name unknown below.
            src = ctx_ ? ctx_->aliasContext(n.alias) : nullptr;
            if (!src)
                fail(ExprErrorKind::UnknownAlias, n.pos, "неизвестный псевдоним " + n.alias);
            // Remembered so that readField() can notice when the alias leads to another table. A
            // bare name has no such check: its field number is used as it is, so the context given
            // to evaluate() must number its fields like the one used for compiling.
            n.boundContext = src;
        }
        std::optional<FieldInfo> info = src ? src->findField(n.name) : std::nullopt;
        if (!info)
            fail(ExprErrorKind::UnknownField, n.pos, "неизвестное поле " + n.name);
        n.field = *info;
        n.fieldBound = true;
        n.type = fieldValueType(*info);
    }

    void bindCall(Node& n) {
        const FunctionDef* fn = fns_.find(n.name);
        if (!fn)
            fail(ExprErrorKind::UnknownFunction, n.pos, "неизвестная функция " + n.name);
        const int count = static_cast<int>(n.kids.size());
        // A negative maxArgs means no upper limit. With minArgs 1 and maxArgs 3, calls with none
        // or with four arguments fail here.
        if (count < fn->minArgs || (fn->maxArgs >= 0 && count > fn->maxArgs)) {
            fail(ExprErrorKind::ArgumentCount, n.pos, "неверное число аргументов функции " + n.name);
        }
        // argTypes may be shorter than the argument list. With "CN" the first argument must be
        // text and the second a number, while a third is not checked.
        for (int i = 0; i < count && i < static_cast<int>(fn->argTypes.size()); ++i) {
            const ValueType want = typeOfLetter(fn->argTypes[i]);
            if (want == ValueType::Nil)
                continue;
            expect(*n.kids[i], want,
                   "неверный тип аргумента " + std::to_string(i + 1) + " функции " + n.name);
        }
        // The node keeps a pointer to the definition, so the function table must outlive the
        // compiled expression.
        n.function = fn;
        // Sized once here; call() writes into these slots by index and does not resize them.
        n.argv.assign(n.kids.size(), nullptr);
        // The mark '1' gives the call the type of its first argument, or an unknown type when it
        // has none.
        if (fn->resultType == '1') {
            n.type = count > 0 ? n.kids[0]->type : ValueType::Nil;
        } else {
            n.type = typeOfLetter(fn->resultType);
        }
    }

    void bindBinary(Node& n) {
        const ValueType a = n.kids[0]->type;
        const ValueType b = n.kids[1]->type;
        // Both types must be known before a pair can be refused; otherwise the result stays open
        // or, for comparisons, is still logical.
        const bool known = a != ValueType::Nil && b != ValueType::Nil;
        const std::string mismatch = std::string("несовместимые типы в операции ") + operatorName(n);
        using VT = ValueType;
        switch (n.kind) {
            case NodeKind::Add:
            case NodeKind::Subtract: {
                // Allowed pairs are text with text, number with number, date with number, and
                // number + date. Date - date gives a number of days. Number - date is refused,
                // though number + date is not. addOrSubtract() applies the same pairs to the
                // actual values, so a change here belongs there too.
                VT r = VT::Nil;
                if (known) {
                    const bool sub = n.kind == NodeKind::Subtract;
                    if (a == VT::Character && b == VT::Character) {
                        r = VT::Character;
                    } else if (a == VT::Numeric && b == VT::Numeric) {
                        r = VT::Numeric;
                    } else if (a == VT::Date && b == VT::Numeric) {
                        r = VT::Date;
                    } else if (!sub && a == VT::Numeric && b == VT::Date) {
                        r = VT::Date;
                    } else if (sub && a == VT::Date && b == VT::Date) {
                        r = VT::Numeric;
                    } else {
                        fail(ExprErrorKind::TypeMismatch, n.pos, mismatch);
                    }
                }
                n.type = r;
                return;
            }
            case NodeKind::Multiply:
            case NodeKind::Divide:
            case NodeKind::Modulo:
            case NodeKind::Power:
                operands(n, VT::Numeric, mismatch);
                n.type = VT::Numeric;
                return;
            case NodeKind::Contains:
                operands(n, VT::Character, mismatch);
                n.type = VT::Logical;
                return;
            default:  // comparisons
                if (known && a != b)
                    fail(ExprErrorKind::TypeMismatch, n.pos, mismatch);
                n.type = VT::Logical;
                return;
        }
    }

    const std::string& text_;
    TextPage page_;
    const EvalContext* ctx_;
    const FunctionTable& fns_;
    bool macro_;
};

// --- evaluation ---

class Evaluator {
  public:
    // Keeps references to the text and the settings, so both must outlive the evaluation. The
    // settings are those of the starting context and stay in force even when the macro dialect
    // moves to another area.
    Evaluator(const std::string& text, TextPage page, EvalContext* ctx, MacroHost* host = nullptr,
              const FunctionTable* functions = nullptr)
        : text_(text),
          page_(page),
          ctx_(ctx),
          settings_(ctx ? ctx->settings() : defaultSettings()),
          host_(host),
          functions_(functions) {}

    // Returns a reference into the tree, valid until the node it belongs to is evaluated again or
    // the tree is destroyed. Operands have separate slots, which is why a caller can hold the left
    // value while it evaluates the right one.
    const Value& eval(Node& n) {
        switch (n.kind) {
            case NodeKind::Constant:
                return n.value;
            case NodeKind::Field:
                // The presence of a host is what tells the dialects apart: with one, the name may
                // be a field or a memory variable and is resolved now.
                if (host_)
                    return readName(n);
                readField(n);
                return n.value;
            case NodeKind::Call:
                return call(n);
            case NodeKind::Iif:
                // Just the chosen branch runs, so IIF(B = 0, 0, A / B) does not divide by zero.
                return eval(*n.kids[logical(n, 0) ? 1 : 2]);
            case NodeKind::And:
                // The C++ operator stops at a false left side, so the right operand is then
                // neither evaluated nor type-checked. OR does the same at a true left side.
                n.value.setLogical(logical(n, 0) && logical(n, 1));
                return n.value;
            case NodeKind::Or:
                n.value.setLogical(logical(n, 0) || logical(n, 1));
                return n.value;
            case NodeKind::Not:
                n.value.setLogical(!logical(n, 0));
                return n.value;
            case NodeKind::Negate:
            case NodeKind::UnaryPlus: {
                const Value& v = eval(*n.kids[0]);
                if (v.type != ValueType::Numeric)
                    return mismatch(n);
                // The sign changes nothing about the format: decimals and width pass through,
                // whereas addition and the other arithmetic set no width.
                n.value.setNumeric(n.kind == NodeKind::Negate ? -v.number : v.number, v.decimals, v.width);
                return n.value;
            }
            case NodeKind::Add:
            case NodeKind::Subtract:
                return addOrSubtract(n);
            case NodeKind::Multiply:
            case NodeKind::Divide:
            case NodeKind::Modulo:
            case NodeKind::Power:
                return arithmetic(n);
            case NodeKind::Contains: {
                const Value& a = eval(*n.kids[0]);
                const Value& b = eval(*n.kids[1]);
                if (a.type != ValueType::Character || b.type != ValueType::Character)
                    return mismatch(n);
                // An empty search text is tested apart, because find() would report it at position
                // 0 and make the result true. "AB" in "CABD" is true.
                n.value.setLogical(!a.text.empty() && b.text.find(a.text) != std::string::npos);
                return n.value;
            }
            case NodeKind::Assign:
                return assign(n);
            case NodeKind::List:
                // The items before the last run for their effects and their values are dropped.
                for (size_t i = 0; i + 1 < n.kids.size(); ++i)
                    eval(*n.kids[i]);
                return eval(*n.kids.back());
            case NodeKind::ArrayMake: {
                // A new ArrayData for each evaluation, so that running the same text twice does
                // not give two results sharing their items.
                auto items = std::make_shared<ArrayData>();
                items->items.reserve(n.kids.size());
                for (auto& k : n.kids)
                    items->items.push_back(eval(*k));
                n.value.setArray(std::move(items));
                return n.value;
            }
            case NodeKind::Index: {
                // On nullptr the host has already put its answer into n.value through raise(), so
                // that slot is returned as it is.
                Value* item = element(n);
                if (!item)
                    return n.value;
                n.value = *item;
                return n.value;
            }
            case NodeKind::BlockMake:
                n.value.setNil();
                n.value.type = ValueType::Block;
                // Makes the value without running the body. Each value from this node refers to
                // the same BlockCode, and so to the same parameter frame and busy flag.
                n.value.block = n.block;
                return n.value;
            // Variables and parameters are copied, so that an assignment later in the same text does not
            // change a value already taken.
            case NodeKind::Param:
                // The frame is filled by setFrame() before the body or the expression starts.
                n.value = (*n.frame)[static_cast<size_t>(n.paramIndex)];
                return n.value;
            case NodeKind::Variable: {
                if (Value* v = host_->findVariable(n.name)) {
                    n.value = *v;
                    return n.value;
                }
                return raise(n, ExprErrorKind::UnknownVariable, "нет переменной " + n.name);
            }
            case NodeKind::InArea:
                return inArea(n);
            case NodeKind::MacroRun:
                return macroRun(n);
            default:
                return compare(n);
        }
    }

    [[noreturn]] void fail(ExprErrorKind kind, int pos, const std::string& detail) const {
        throw ExprError(kind, text_, pos, detail, page_);
    }

  private:
    // An error at node n. The key dialect throws it; the macro dialect's host may answer a value that
    // stands for the failed operation's, which becomes the node's.
    const Value& raise(Node& n, ExprErrorKind kind, const std::string& detail, ExprCause cause = ExprCause::Other) {
        const ExprError e(kind, text_, n.pos, detail, page_, cause);
        // The host writes its answer straight into the node's slot and returns true to go on; if
        // it declines, or there is no host, the error is thrown. Callers must therefore return
        // right after raise() and not assume that it throws.
        if (host_ && host_->recover(e, n.value))
            return n.value;
        throw e;
    }

    const Value& mismatch(Node& n) {
        return raise(n, ExprErrorKind::TypeMismatch,
                     std::string("несовместимые типы в операции ") + operatorName(n));
    }

    // The logical value of kid i of a condition, IIF or logical operator.
    bool logical(Node& n, size_t i) {
        // The error is raised at the operand, so a host's answer lands in the operand's slot and
        // not in that of the operator.
        Node& k = *n.kids[i];
        const Value& v = eval(k);
        if (v.type != ValueType::Logical) {
            const Value& r = raise(k, ExprErrorKind::TypeMismatch,
                                   n.kind == NodeKind::Iif
                                       ? "условие функции " + n.name + " должно быть логическим"
                                       : std::string("операция ") + operatorName(n) +
                                             " требует логических значений");
            // An answer that is not logical counts as false, so the operator still has a definite
            // operand.
            return r.type == ValueType::Logical && r.logical;
        }
        return v.logical;
    }

    void readField(Node& n) {
        const EvalContext* src = ctx_;
        if (!n.alias.empty()) {
            src = ctx_ ? ctx_->aliasContext(n.alias) : nullptr;
            if (!src)
                fail(ExprErrorKind::UnknownAlias, n.pos, "неизвестный псевдоним " + n.alias);
            // Contexts are compared by address. While the alias leads to the same one, the field
            // found at compile time is used without a search by name.
            if (src != n.boundContext) {
                // Another table now answers to the alias: look the field up again.
                std::optional<FieldInfo> info = src->findField(n.name);
                if (!info)
                    fail(ExprErrorKind::UnknownField, n.pos, "неизвестное поле " + n.name);
                n.field = *info;
                n.boundContext = src;
            }
        }
        if (!src)
            fail(ExprErrorKind::UnknownField, n.pos, "неизвестное поле " + n.name);
        // Decodes into the node's own slot on each run, since the current record may have changed
        // since the last one.
        decodeField(*src, n.field, n.value);
    }

    // What the text runs on: in the macro dialect the area selected now, whatever it was when the
    // evaluation began.
    EvalContext* here() const { return host_ ? host_->currentContext() : ctx_; }

    // The context a macro-dialect field name reads: the alias's, or the current area's.
    EvalContext* contextOf(const Node& n) const {
        if (n.alias.empty())
            return here();
        return host_->aliasContext(n.alias);
    }

    // Looks the field up in `src` unless the node already knows it there; false when it has none.
    bool findIn(Node& n, const EvalContext* src) const {
        if (!src)
            return false;
        // The address alone does not prove that the context is still the one looked up: a new one
        // may sit at an old address. A changed generation forces a new search even then.
        const uint64_t generation = host_->contextGeneration();
        if (src != n.boundContext || generation != n.boundGeneration) {
            std::optional<FieldInfo> info = src->findField(n.name);
            n.boundContext = src;
            n.boundGeneration = generation;
            // A failed search is remembered as well, so a name that is a memory variable does not
            // search the table's fields on each run.
            n.fieldBound = info.has_value();
            if (info)
                n.field = *info;
        }
        return n.fieldBound;
    }

    // A name of the macro dialect: ALIAS->NAME is a field of that area; a bare name is a field of the
    // current area, else a memory variable.
    const Value& readName(Node& n) {
        EvalContext* src = contextOf(n);
        if (!n.alias.empty() && !src)
            return raise(n, ExprErrorKind::UnknownAlias, "неизвестный псевдоним " + n.alias);
        // The field is tried first, so it hides a memory variable of the same name. With an alias
        // there is no fallback to variables.
        if (findIn(n, src)) {
            decodeField(*src, n.field, n.value);
            return n.value;
        }
        if (!n.alias.empty())
            return raise(n, ExprErrorKind::UnknownField, "неизвестное поле " + n.alias + "->" + n.name);
        if (Value* v = host_ ? host_->findVariable(n.name) : nullptr) {
            n.value = *v;
            return n.value;
        }
        return raise(n, ExprErrorKind::UnknownVariable, "нет поля или переменной " + n.name);
    }

    const Value& assign(Node& n) {
        Node& target = *n.kids[0];
        // The right side is evaluated and copied before the target is looked up. If it changes the
        // current area or creates a variable, the target is resolved in the state that results.
        n.value = eval(*n.kids[1]);
        switch (target.kind) {
            case NodeKind::Param:
                (*target.frame)[static_cast<size_t>(target.paramIndex)] = n.value;
                break;
            case NodeKind::Variable:
                host_->assignVariable(target.name) = n.value;
                break;
            case NodeKind::Index:
                // When the host has answered a bad index there is nothing to store into; the
                // assignment still yields the value of its right side.
                if (Value* item = element(target))
                    *item = n.value;
                break;
            default: {  // a field or a variable
                EvalContext* src = contextOf(target);
                if (!target.alias.empty() && !src)
                    return raise(target, ExprErrorKind::UnknownAlias, "неизвестный псевдоним " + target.alias);
                // The same order as in readName(): an existing field is written, otherwise a bare
                // name becomes a variable. Both must agree, or a name would be read from one place
                // and written to another.
                if (findIn(target, src)) {
                    host_->storeField(*src, target.field, target.name, n.value);
                } else if (!target.alias.empty()) {
                    return raise(target, ExprErrorKind::UnknownField,
                                 "неизвестное поле " + target.alias + "->" + target.name);
                } else {
                    host_->assignVariable(target.name) = n.value;
                }
                break;
            }
        }
        return n.value;
    }

    // The item an Index node names; nullptr when the error was answered with a value (now the node's).
    Value* element(Node& n) {
        // Serves both reading and assignment, so it gives a pointer into the array's storage and
        // not a copy. The pointer has to be used before anything resizes the array.
        const Value& array = eval(*n.kids[0]);
        const Value& index = eval(*n.kids[1]);
        if (array.type != ValueType::Array || !array.array) {
            raise(n, ExprErrorKind::TypeMismatch, "индекс у значения, которое не массив");
            return nullptr;
        }
        if (index.type != ValueType::Numeric) {
            raise(n, ExprErrorKind::TypeMismatch, "индекс массива должен быть числом");
            return nullptr;
        }
        auto& items = array.array->items;
        // The fraction is cut and counting starts at 1: in an array of three items, 2.9 becomes 2
        // and selects items[1], while 0.5 becomes 0 and is out of range.
        const double i = std::trunc(index.number);
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // before the cast to size_t.
        if (!(i >= 1 && i <= static_cast<double>(items.size()))) {
            raise(n, ExprErrorKind::Runtime, "индекс вне границ массива", ExprCause::Bound);
            return nullptr;
        }
        return &items[static_cast<size_t>(i) - 1];
    }

    const Value& inArea(Node& n) {
        int previous = 0;
        // enterArea() gets `previous` to fill in, and leaveArea() takes it back. After a failed
        // entry leaveArea() is not called.
        if (!host_->enterArea(n.alias, previous))
            return raise(n, ExprErrorKind::UnknownAlias, "неизвестный псевдоним " + n.alias);
        try {
            n.value = eval(*n.kids[0]);
        } catch (...) {
            // The area must also be restored when the inner expression throws; otherwise the
            // caller would go on in the wrong table.
            host_->leaveArea(previous);
            throw;
        }
        host_->leaveArea(previous);
        return n.value;
    }

    // &(expr): the text the expression gives, compiled and run here and now.
    const Value& macroRun(Node& n) {
        const Value& text = eval(*n.kids[0]);
        if (text.type != ValueType::Character)
            return raise(n, ExprErrorKind::TypeMismatch, "макрооперация требует строки");
        MacroDialect dialect;
        // The inner text gets the same host and functions, so it sees the same variables and can
        // itself contain macros.
        dialect.host = host_;
        dialect.page = page_;
        Expression inner;
        try {
            inner = Expression::compile(text.text, here(), *functions_, dialect);
        } catch (const ExprError& e) {
            // The position in the caught error counts bytes of the inner text. Only its kind and
            // detail are taken over, and the error is raised anew at this node's place in the
            // outer text. Errors while the inner text runs are not caught here.
            return raise(n, e.kind(), e.detail());
        }
        // The result lies in the inner tree, which is destroyed on return, so it is copied into
        // this node's slot.
        n.value = inner.evaluate(here());
        return n.value;
    }

    const Value& call(Node& n) {
        const size_t count = n.kids.size();
        // All arguments are evaluated before the function starts, unlike the branches of IIF. The
        // function receives pointers to the children's slots, without copying the values.
        for (size_t i = 0; i < count; ++i)
            n.argv[i] = &eval(*n.kids[i]);
        // Taken after the arguments, because evaluating one may select another area in the macro
        // dialect.
        EvalContext* const context = here();
        FunctionCall c{n.argv.data(), static_cast<int>(count),               n.value, context,
                       settings_,     context ? context->textPage() : page_, n.name};
        // The order of the handlers matters. FunctionError gets this call's position; an
        // ExprError, for instance from a nested evaluation, already names its own text and passes
        // unchanged. Both derive from std::exception, so the general handler must come last or it
        // would turn them into plain run-time errors of this function.
        try {
            n.function->impl(c);
        } catch (const FunctionError& e) {
            return raise(n, e.kind(), e.what(), e.cause());
        } catch (const ExprError&) {
            throw;
        } catch (const std::exception& e) {
            return raise(n, ExprErrorKind::Runtime, "ошибка функции " + n.name + ": " + e.what());
        }
        return n.value;
    }

    const Value& addOrSubtract(Node& n) {
        const Value& a = eval(*n.kids[0]);
        const Value& b = eval(*n.kids[1]);
        const bool sub = n.kind == NodeKind::Subtract;
        using VT = ValueType;
        Value& out = n.value;
        if (a.type == VT::Character && b.type == VT::Character) {
            // Checked before joining, so that an overlong result is never allocated.
            if (a.text.size() + b.text.size() > kMaxTextLength)
                return raise(n, ExprErrorKind::Runtime, "слишком длинная строка");
            out.type = VT::Character;
            if (!sub) {
                out.text.assign(a.text);
                out.text += b.text;
            } else {
                // A - B: the trailing blanks of A move behind B.
                const size_t keep = a.text.find_last_not_of(' ') + 1;  // npos + 1 == 0
                // With "AB  " and "C ", keep is 2: "AB", then "C ", then the two blanks of A give
                // "ABC   ". The length stays the sum of both, 6, just as with +.
                out.text.assign(a.text, 0, keep);
                out.text += b.text;
                out.text.append(a.text.size() - keep, ' ');
            }
        } else if (a.type == VT::Numeric && b.type == VT::Numeric) {
            // The result shows as many decimals as the more precise operand: 1.5 + 2.25 has two.
            out.setNumeric(sub ? a.number - b.number : a.number + b.number, std::max(a.decimals, b.decimals));
        } else if (a.type == VT::Date && b.type == VT::Numeric) {
            out.setDate(shiftDate(a.julian, sub ? -b.number : b.number));
        } else if (!sub && a.type == VT::Numeric && b.type == VT::Date) {
            out.setDate(shiftDate(b.julian, a.number));
        } else if (sub && a.type == VT::Date && b.type == VT::Date) {
            // If either date is missing the difference is 0, and not the bare day number of the
            // other.
            out.setNumeric(a.julian && b.julian ? static_cast<double>(a.julian - b.julian) : 0);
        } else {
            return mismatch(n);
        }
        return out;
    }

    // No date stays no date; a shift out of the calendar's range gives no date too.
    static int64_t shiftDate(int64_t jd, double days) {
        if (jd == 0 || !std::isfinite(days))
            return 0;
        // The sum is formed and checked as a double, so a huge shift cannot overflow the integer;
        // the cast comes after the range test. Fractions of a day are cut toward zero: 1.9 moves
        // one day, -1.9 one day back.
        const double r = static_cast<double>(jd) + std::trunc(days);
        constexpr double kFirst = 1721426;  // 1 January of year 1
        constexpr double kLast = 5373484;   // 31 December 9999
        if (r < kFirst || r > kLast)
            return 0;
        return static_cast<int64_t>(r);
    }

    const Value& arithmetic(Node& n) {
        const Value& a = eval(*n.kids[0]);
        const Value& b = eval(*n.kids[1]);
        if (a.type != ValueType::Numeric || b.type != ValueType::Numeric)
            return mismatch(n);
        double r = 0;
        int decimals = std::max(a.decimals, b.decimals);
        switch (n.kind) {
            case NodeKind::Multiply:
                r = a.number * b.number;
                // Decimals add up, as in written multiplication: two and three give five, with a
                // ceiling of 15.
                decimals = std::min(a.decimals + b.decimals, 15);
                break;
            case NodeKind::Divide:
                if (b.number == 0)
                    return raise(n, ExprErrorKind::Runtime, "деление на ноль", ExprCause::ZeroDivide);
                r = a.number / b.number;
                // A quotient with a fraction shows at least two decimals: 1 / 4 gives 0.25 from
                // two whole numbers, while 6 / 3 keeps none.
                if (r != std::trunc(r))
                    decimals = std::max(decimals, 2);
                break;
            case NodeKind::Modulo:
                if (b.number == 0)
                    return raise(n, ExprErrorKind::Runtime, "деление на ноль", ExprCause::ZeroDivide);
                // fmod() takes the sign of the left operand: -7 % 3 is -1, not 2.
                r = std::fmod(a.number, b.number);
                break;
            default:
                r = std::pow(a.number, b.number);
                // A whole result drops the operands' decimals; any other has at least two.
                decimals = r == std::trunc(r) ? 0 : std::max(decimals, 2);
                break;
        }
        n.value.setNumeric(r, decimals);
        return n.value;
    }

    const Value& compare(Node& n) {
        const Value& a = eval(*n.kids[0]);
        const Value& b = eval(*n.kids[1]);
        if (a.type != b.type) {
            // The macro dialect compares NIL with anything: equal only to NIL.
            if (host_ && (a.type == ValueType::Nil || b.type == ValueType::Nil) &&
                (n.kind == NodeKind::Equal || n.kind == NodeKind::ExactEqual || n.kind == NodeKind::NotEqual)) {
                // The types differ here, so exactly one side is NIL: = and == are false, and the
                // inequality is true. Ordering against NIL falls through to the mismatch.
                n.value.setLogical(n.kind == NodeKind::NotEqual);
                return n.value;
            }
            return mismatch(n);
        }
        bool r = false;
        // == on texts compares all bytes and bypasses the EXACT setting. With that setting off,
        // "ABC" = "AB" is true but "ABC" == "AB" is false. For other types == is the same as =.
        if (a.type == ValueType::Character && n.kind == NodeKind::ExactEqual) {
            r = a.text == b.text;
        } else {
            // One three-way result serves all the operators below, which test just its sign.
            const int c = compareValues(a, b, settings_.exact);
            switch (n.kind) {
                case NodeKind::Equal:
                case NodeKind::ExactEqual:
                    r = c == 0;
                    break;
                case NodeKind::NotEqual:
                    r = c != 0;
                    break;
                case NodeKind::Less:
                    r = c < 0;
                    break;
                case NodeKind::Greater:
                    r = c > 0;
                    break;
                case NodeKind::LessEqual:
                    r = c <= 0;
                    break;
                default:
                    r = c >= 0;
                    break;
            }
        }
        n.value.setLogical(r);
        return n.value;
    }

    const std::string& text_;
    TextPage page_;
    EvalContext* ctx_;
    const ExprSettings& settings_;
    MacroHost* host_;
    const FunctionTable* functions_;
};

// Marks a block as running for the time of one call: a block called from inside itself would overwrite
// its parameters and its tree's value slots.
class Running {
  public:
    explicit Running(bool& busy) : busy_(busy) { busy_ = true; }
    // Also runs when the body throws, so a block that failed once can be called again.
    ~Running() { busy_ = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

  private:
    bool& busy_;
};

// Extra arguments are dropped and missing ones become NIL: a frame of three with two arguments
// gets NIL in the third. This also clears what the previous run left there. `args` may be null
// when count is 0.
void setFrame(Frame& frame, const Value* args, int count) {
    for (size_t i = 0; i < frame.size(); ++i) {
        if (static_cast<int>(i) < count)
            frame[i] = args[i];
        else
            frame[i].setNil();
    }
}

}  // namespace

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

Expression Expression::compile(std::string_view text, const EvalContext* context,
                               const FunctionTable& functions) {
    Expression e;
    // The text is copied first, because parsing, binding and later error messages work on e.text_
    // and the caller's view need not outlive this call.
    e.text_.assign(text.data(), text.size());
    // Without a context the text is read as CP1251, and an expression that names a field fails to
    // bind.
    e.page_ = context ? context->textPage() : TextPage::Cp1251;
    e.root_ = parseExpression(e.text_, e.page_);
    // Binding finishes before the expression is returned. If it throws, the half-built tree is
    // dropped and the caller gets no expression.
    Binder(e.text_, e.page_, context, functions).bind(*e.root_);
    return e;
}

Expression Expression::compile(std::string_view text, const EvalContext* context,
                               const FunctionTable& functions, const MacroDialect& dialect) {
    Expression e;
    e.text_.assign(text.data(), text.size());
    // The page of the current table goes before that of the dialect, which serves when no table is
    // open.
    e.page_ = context ? context->textPage() : dialect.page;
    e.host_ = dialect.host;
    // Kept for macroRun(), which compiles further text while this one runs. Host and function
    // table are held by pointer, so both must outlive the expression.
    e.functions_ = &functions;
    e.root_ = parseMacro(e.text_, e.page_, dialect, functions, e.frame_);
    // With the macro flag set, field names stay open until the run, but functions, argument counts
    // and known types are still checked now.
    Binder(e.text_, e.page_, context, functions, true).bind(*e.root_);
    return e;
}

const Value& Expression::evaluate(EvalContext* context) {
    return evaluate(context, nullptr, 0);
}

const Value& Expression::evaluate(EvalContext* context, const Value* args, int count) {
    // An expression that was never compiled has no tree. Position 0 keeps a place out of the
    // message.
    if (!root_)
        throw ExprError(ExprErrorKind::Syntax, text_, 0, "пустое выражение", page_);
    // Without a frame the arguments are ignored. It must be filled before eval(), since Param
    // nodes read it directly.
    if (frame_)
        setFrame(*frame_, args, count);
    Evaluator ev(text_, page_, context, host_, functions_);
    // The reference stays valid after the Evaluator is gone, because it points into the tree. It
    // lasts until the next evaluation or the end of this Expression; a caller who needs the value
    // longer must copy it.
    return ev.eval(*root_);
}

void callBlock(const Value& block, const Value* args, int count, EvalContext* context, Value& result) {
    // The block is not tied to a calling expression here, so failures are FunctionErrors; when a
    // function called by an expression lets one through, call() adds the position.
    if (block.type != ValueType::Block || !block.block)
        throw FunctionError(ExprErrorKind::TypeMismatch, "ожидается блок кода");
    BlockCode& code = *block.block;
    // The check must come before Running is made and before the frame is filled, or a nested call
    // would destroy the parameters of the outer one.
    if (code.busy)
        throw FunctionError(ExprErrorKind::Runtime, "блок кода вызван изнутри самого себя");
    Running running(code.busy);
    setFrame(*code.frame, args, count);
    Evaluator ev(code.text, code.page, context, code.host, code.functions);
    // Copied out while the block is still marked as running, because the value lies in the body's
    // tree and the next call would overwrite it.
    result = ev.eval(*code.body);
}

bool Expression::test(EvalContext* context) {
    const Value& v = evaluate(context);
    // Thrown directly, without asking a macro host for an answer. The whole condition is at fault,
    // so the position is its first byte.
    if (v.type != ValueType::Logical) {
        throw ExprError(ExprErrorKind::TypeMismatch, text_, 1, "условие должно быть логическим", page_);
    }
    return v.logical;
}

// The type found while binding, before any run. Nil covers both an empty expression and one whose
// type depends on the values.
ValueType Expression::type() const {
    return root_ ? root_->type : ValueType::Nil;
}

}  // namespace xbase
