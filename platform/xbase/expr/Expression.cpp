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

const ExprSettings& defaultSettings() {
    static const ExprSettings s;
    return s;
}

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
    Binder(const std::string& text, TextPage page, const EvalContext* ctx, const FunctionTable& fns)
        : text_(text), page_(page), ctx_(ctx), fns_(fns) {}

    void bind(Node& n) {
        for (auto& k : n.kids)
            bind(*k);
        switch (n.kind) {
            case NodeKind::Constant:
                return;
            case NodeKind::Field:
                return bindField(n);
            case NodeKind::Call:
                return bindCall(n);
            case NodeKind::Iif:
                if (n.kids.size() != 3) {
                    fail(ExprErrorKind::ArgumentCount, n.pos, "неверное число аргументов функции " + n.name);
                }
                expect(*n.kids[0], ValueType::Logical,
                       "условие функции " + n.name + " должно быть логическим");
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
            src = ctx_ ? ctx_->aliasContext(n.alias) : nullptr;
            if (!src)
                fail(ExprErrorKind::UnknownAlias, n.pos, "неизвестный псевдоним " + n.alias);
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
        if (count < fn->minArgs || (fn->maxArgs >= 0 && count > fn->maxArgs)) {
            fail(ExprErrorKind::ArgumentCount, n.pos, "неверное число аргументов функции " + n.name);
        }
        for (int i = 0; i < count && i < static_cast<int>(fn->argTypes.size()); ++i) {
            const ValueType want = typeOfLetter(fn->argTypes[i]);
            if (want == ValueType::Nil)
                continue;
            expect(*n.kids[i], want,
                   "неверный тип аргумента " + std::to_string(i + 1) + " функции " + n.name);
        }
        n.function = fn;
        n.argv.assign(n.kids.size(), nullptr);
        if (fn->resultType == '1') {
            n.type = count > 0 ? n.kids[0]->type : ValueType::Nil;
        } else {
            n.type = typeOfLetter(fn->resultType);
        }
    }

    void bindBinary(Node& n) {
        const ValueType a = n.kids[0]->type;
        const ValueType b = n.kids[1]->type;
        const bool known = a != ValueType::Nil && b != ValueType::Nil;
        const std::string mismatch = std::string("несовместимые типы в операции ") + operatorName(n);
        using VT = ValueType;
        switch (n.kind) {
            case NodeKind::Add:
            case NodeKind::Subtract: {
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
};

// --- evaluation ---

class Evaluator {
  public:
    Evaluator(const std::string& text, TextPage page, EvalContext* ctx)
        : text_(text), page_(page), ctx_(ctx), settings_(ctx ? ctx->settings() : defaultSettings()) {}

    const Value& eval(Node& n) {
        switch (n.kind) {
            case NodeKind::Constant:
                return n.value;
            case NodeKind::Field:
                readField(n);
                return n.value;
            case NodeKind::Call:
                return call(n);
            case NodeKind::Iif:
                return eval(*n.kids[logical(n, 0) ? 1 : 2]);
            case NodeKind::And:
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
                    mismatch(n);
                n.value.setNumeric(n.kind == NodeKind::Negate ? -v.number : v.number, v.decimals, v.width);
                return n.value;
            }
            case NodeKind::Add:
            case NodeKind::Subtract:
                addOrSubtract(n);
                return n.value;
            case NodeKind::Multiply:
            case NodeKind::Divide:
            case NodeKind::Modulo:
            case NodeKind::Power:
                arithmetic(n);
                return n.value;
            case NodeKind::Contains: {
                const Value& a = eval(*n.kids[0]);
                const Value& b = eval(*n.kids[1]);
                if (a.type != ValueType::Character || b.type != ValueType::Character)
                    mismatch(n);
                n.value.setLogical(!a.text.empty() && b.text.find(a.text) != std::string::npos);
                return n.value;
            }
            default:
                n.value.setLogical(compare(n));
                return n.value;
        }
    }

    [[noreturn]] void fail(ExprErrorKind kind, int pos, const std::string& detail) const {
        throw ExprError(kind, text_, pos, detail, page_);
    }

  private:
    [[noreturn]] void mismatch(const Node& n) const {
        fail(ExprErrorKind::TypeMismatch, n.pos,
             std::string("несовместимые типы в операции ") + operatorName(n));
    }

    // The logical value of kid i of a condition, IIF or logical operator.
    bool logical(Node& n, size_t i) {
        Node& k = *n.kids[i];
        const Value& v = eval(k);
        if (v.type != ValueType::Logical) {
            fail(ExprErrorKind::TypeMismatch, k.pos,
                 n.kind == NodeKind::Iif
                     ? "условие функции " + n.name + " должно быть логическим"
                     : std::string("операция ") + operatorName(n) + " требует логических значений");
        }
        return v.logical;
    }

    void readField(Node& n) {
        const EvalContext* src = ctx_;
        if (!n.alias.empty()) {
            src = ctx_ ? ctx_->aliasContext(n.alias) : nullptr;
            if (!src)
                fail(ExprErrorKind::UnknownAlias, n.pos, "неизвестный псевдоним " + n.alias);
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
        decodeField(*src, n.field, n.value);
    }

    const Value& call(Node& n) {
        const size_t count = n.kids.size();
        for (size_t i = 0; i < count; ++i)
            n.argv[i] = &eval(*n.kids[i]);
        FunctionCall c{n.argv.data(), static_cast<int>(count),         n.value, ctx_,
                       settings_,     ctx_ ? ctx_->textPage() : page_, n.name};
        try {
            n.function->impl(c);
        } catch (const FunctionError& e) {
            fail(e.kind(), n.pos, e.what());
        } catch (const ExprError&) {
            throw;
        } catch (const std::exception& e) {
            fail(ExprErrorKind::Runtime, n.pos, "ошибка функции " + n.name + ": " + e.what());
        }
        return n.value;
    }

    void checkLength(const Node& n, size_t len) const {
        if (len > kMaxTextLength)
            fail(ExprErrorKind::Runtime, n.pos, "слишком длинная строка");
    }

    void addOrSubtract(Node& n) {
        const Value& a = eval(*n.kids[0]);
        const Value& b = eval(*n.kids[1]);
        const bool sub = n.kind == NodeKind::Subtract;
        using VT = ValueType;
        Value& out = n.value;
        if (a.type == VT::Character && b.type == VT::Character) {
            checkLength(n, a.text.size() + b.text.size());
            out.type = VT::Character;
            if (!sub) {
                out.text.assign(a.text);
                out.text += b.text;
            } else {
                // A - B: the trailing blanks of A move behind B.
                const size_t keep = a.text.find_last_not_of(' ') + 1;  // npos + 1 == 0
                out.text.assign(a.text, 0, keep);
                out.text += b.text;
                out.text.append(a.text.size() - keep, ' ');
            }
        } else if (a.type == VT::Numeric && b.type == VT::Numeric) {
            out.setNumeric(sub ? a.number - b.number : a.number + b.number, std::max(a.decimals, b.decimals));
        } else if (a.type == VT::Date && b.type == VT::Numeric) {
            out.setDate(shiftDate(a.julian, sub ? -b.number : b.number));
        } else if (!sub && a.type == VT::Numeric && b.type == VT::Date) {
            out.setDate(shiftDate(b.julian, a.number));
        } else if (sub && a.type == VT::Date && b.type == VT::Date) {
            out.setNumeric(a.julian && b.julian ? static_cast<double>(a.julian - b.julian) : 0);
        } else {
            mismatch(n);
        }
    }

    // No date stays no date; a shift out of the calendar's range gives no date too.
    static int64_t shiftDate(int64_t jd, double days) {
        if (jd == 0 || !std::isfinite(days))
            return 0;
        const double r = static_cast<double>(jd) + std::trunc(days);
        constexpr double kFirst = 1721426;  // 1 January of year 1
        constexpr double kLast = 5373484;   // 31 December 9999
        if (r < kFirst || r > kLast)
            return 0;
        return static_cast<int64_t>(r);
    }

    void arithmetic(Node& n) {
        const Value& a = eval(*n.kids[0]);
        const Value& b = eval(*n.kids[1]);
        if (a.type != ValueType::Numeric || b.type != ValueType::Numeric)
            mismatch(n);
        double r = 0;
        int decimals = std::max(a.decimals, b.decimals);
        switch (n.kind) {
            case NodeKind::Multiply:
                r = a.number * b.number;
                decimals = std::min(a.decimals + b.decimals, 15);
                break;
            case NodeKind::Divide:
                if (b.number == 0)
                    fail(ExprErrorKind::Runtime, n.pos, "деление на ноль");
                r = a.number / b.number;
                if (r != std::trunc(r))
                    decimals = std::max(decimals, 2);
                break;
            case NodeKind::Modulo:
                if (b.number == 0)
                    fail(ExprErrorKind::Runtime, n.pos, "деление на ноль");
                r = std::fmod(a.number, b.number);
                break;
            default:
                r = std::pow(a.number, b.number);
                decimals = r == std::trunc(r) ? 0 : std::max(decimals, 2);
                break;
        }
        n.value.setNumeric(r, decimals);
    }

    bool compare(Node& n) {
        const Value& a = eval(*n.kids[0]);
        const Value& b = eval(*n.kids[1]);
        if (a.type != b.type)
            mismatch(n);
        if (a.type == ValueType::Character && n.kind == NodeKind::ExactEqual)
            return a.text == b.text;
        const int c = compareValues(a, b, settings_.exact);
        switch (n.kind) {
            case NodeKind::Equal:
            case NodeKind::ExactEqual:
                return c == 0;
            case NodeKind::NotEqual:
                return c != 0;
            case NodeKind::Less:
                return c < 0;
            case NodeKind::Greater:
                return c > 0;
            case NodeKind::LessEqual:
                return c <= 0;
            default:
                return c >= 0;
        }
    }

    const std::string& text_;
    TextPage page_;
    EvalContext* ctx_;
    const ExprSettings& settings_;
};

}  // namespace

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

Expression Expression::compile(std::string_view text, const EvalContext* context,
                               const FunctionTable& functions) {
    Expression e;
    e.text_.assign(text.data(), text.size());
    e.page_ = context ? context->textPage() : TextPage::Cp1251;
    e.root_ = parseExpression(e.text_, e.page_);
    Binder(e.text_, e.page_, context, functions).bind(*e.root_);
    return e;
}

const Value& Expression::evaluate(EvalContext* context) {
    if (!root_)
        throw ExprError(ExprErrorKind::Syntax, text_, 0, "пустое выражение", page_);
    Evaluator ev(text_, page_, context);
    return ev.eval(*root_);
}

bool Expression::test(EvalContext* context) {
    const Value& v = evaluate(context);
    if (v.type != ValueType::Logical) {
        throw ExprError(ExprErrorKind::TypeMismatch, text_, 1, "условие должно быть логическим", page_);
    }
    return v.logical;
}

ValueType Expression::type() const {
    return root_ ? root_->type : ValueType::Nil;
}

}  // namespace xbase
