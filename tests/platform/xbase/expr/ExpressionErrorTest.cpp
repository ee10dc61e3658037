/*
 * Checks that a faulty expression ends in an ExprError that tells the kind of fault and its place.
 * Faults visible from the text and the field types must surface in Expression::compile, while
 * those that depend on values surface in evaluate or test. The tests share a one-record table
 * built by makeTable, and also cover the wording of the message and the limits on nesting and
 * length.
 */
#include <gtest/gtest.h>

#include "platform/xbase/expr/Expression.h"
#include "platform/xbase/expr/MemoryTable.h"

namespace xbase {
namespace {

using test::MemoryTable;

MemoryTable makeTable() {
    MemoryTable t({{"NAME", 'C', 10}, {"SUMMA", 'N', 8, 2}, {"FLAG", 'L', 1}});
    t.add({"Иванов", "5", "T"});
    return t;
}

// Positions count from 1. An unexpected end is placed one past the last character, so "1 +" with
// its 3 characters gives 4 and the empty text gives 1. A type mismatch points at the operator or
// at the argument: 6 in "NAME + 1", 7 in "UPPER(1)".
struct ErrorCase {
    const char* expr;
    ExprErrorKind kind;
    int position;
};

// Compile-time errors: syntax, unknown names, argument counts, types known from the tree.
const ErrorCase kCompileErrors[] = {
    {"UPPER(NAME", ExprErrorKind::Syntax, 11},
    {"1 +", ExprErrorKind::Syntax, 4},
    {"\"abc", ExprErrorKind::Syntax, 1},
    {"[abc", ExprErrorKind::Syntax, 1},
    {"1 2", ExprErrorKind::Syntax, 3},
    {"(1", ExprErrorKind::Syntax, 3},
    {")", ExprErrorKind::Syntax, 1},
    {"", ExprErrorKind::Syntax, 1},
    {"A @ B", ExprErrorKind::Syntax, 3},
    {"NAME = .X.", ExprErrorKind::Syntax, 8},
    {"SUBSTR(NAME,)", ExprErrorKind::Syntax, 13},
    {"X->", ExprErrorKind::Syntax, 4},
    {"NAME = \"A\" \xC0", ExprErrorKind::Syntax, 12},
    {"NAMEX = 1", ExprErrorKind::UnknownField, 1},
    {"FLAG .AND. FOO", ExprErrorKind::UnknownField, 12},
    {"FOO(1)", ExprErrorKind::UnknownFunction, 1},
    {"XX->NAME", ExprErrorKind::UnknownAlias, 5},
    {"SUBSTR(NAME)", ExprErrorKind::ArgumentCount, 1},
    {"DATE(1)", ExprErrorKind::ArgumentCount, 1},
    {"IIF(FLAG, 1)", ExprErrorKind::ArgumentCount, 1},
    {"NAME + 1", ExprErrorKind::TypeMismatch, 6},
    {"SUMMA .AND. FLAG", ExprErrorKind::TypeMismatch, 1},
    {"NAME = 1", ExprErrorKind::TypeMismatch, 6},
    {"UPPER(1)", ExprErrorKind::TypeMismatch, 7},
    {"IIF(1, 2, 3)", ExprErrorKind::TypeMismatch, 5},
    {"-NAME", ExprErrorKind::TypeMismatch, 2},
    {"1 $ NAME", ExprErrorKind::TypeMismatch, 3},
    {"NAME * 2", ExprErrorKind::TypeMismatch, 6},
    {"CTOD('01.01.2000') + CTOD('01.01.2000')", ExprErrorKind::TypeMismatch, 20},
};

TEST(ExpressionError, CompileErrorsNameKindAndPosition) {
    MemoryTable t = makeTable();
    for (const ErrorCase& c : kCompileErrors) {
        SCOPED_TRACE(c.expr);
        try {
            Expression::compile(c.expr, &t);
            // ADD_FAILURE does not leave the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ExprError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            EXPECT_EQ(e.position(), c.position) << e.what();
            EXPECT_EQ(e.expression(), c.expr);
        }
    }
}

// Errors only evaluation can find: types that depend on data, division by zero, oversized texts.
TEST(ExpressionError, EvaluationErrorsNameKindAndPosition) {
    MemoryTable t = makeTable();
    FunctionTable fns;
    // ANY is added without a result type, so the compiler cannot know what it returns and a
    // mismatch has to wait for evaluation.
    fns.add("ANY", 1, 1, [](FunctionCall& c) { c.result = c.arg(0); });
    // A foreign exception from a host function must come out as an ExprError of kind Runtime,
    // placed at the call.
    fns.add("FAILS", 0, 0, [](FunctionCall&) { throw std::runtime_error("no disk"); });
    // SUMMA is 5 in the record, so "SUMMA - 5" is a zero divisor that the compiler cannot see.
    // Each SPACE(3000000) is accepted alone; the joined text of 6000000 is what gets refused,
    // hence the position of the plus, 16.
    const ErrorCase cases[] = {
        {"1 / 0", ExprErrorKind::Runtime, 3},
        {"5 % (SUMMA - 5)", ExprErrorKind::Runtime, 3},
        {"ANY(1) + 'a'", ExprErrorKind::TypeMismatch, 8},
        {"ANY(NAME) .OR. FLAG", ExprErrorKind::TypeMismatch, 1},
        {"IIF(ANY(1), 1, 2)", ExprErrorKind::TypeMismatch, 5},
        {"UPPER(ANY(1))", ExprErrorKind::TypeMismatch, 1},
        {"REPLICATE('ab', 100000000)", ExprErrorKind::Runtime, 1},
        {"SPACE(3000000) + SPACE(3000000)", ExprErrorKind::Runtime, 16},
        {"FAILS()", ExprErrorKind::Runtime, 1},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.expr);
        // Compiled outside the try block: these expressions must compile, and an ExprError thrown
        // here would fail the test.
        Expression e = Expression::compile(c.expr, &t, fns);
        try {
            e.evaluate(&t);
            ADD_FAILURE() << "no error";
        } catch (const ExprError& err) {
            EXPECT_EQ(err.kind(), c.kind) << err.what();
            EXPECT_EQ(err.position(), c.position) << err.what();
        }
    }
}

TEST(ExpressionError, MessageShowsTheExpressionAndPosition) {
    MemoryTable t = makeTable();
    try {
        // The position counts characters of the table's one-byte page. SUMA starts at 21 there;
        // counted in UTF-8 bytes it would be 25, as each of the four Cyrillic letters takes two.
        Expression::compile(t.bytes("NAME = \"Иван\" .AND. SUMA > 1"), &t);
        FAIL();
    } catch (const ExprError& e) {
        EXPECT_STREQ(
            e.what(),
            "Ошибка в выражении \"NAME = \"Иван\" .AND. SUMA > 1\" в позиции 21: неизвестное поле SUMA");
    }
    try {
        // The text is 12 characters long, so the missing operand is reported at 13.
        Expression::compile("FLAG .AND. (", &t);
        FAIL();
    } catch (const ExprError& e) {
        EXPECT_STREQ(
            e.what(),
            "Ошибка в выражении \"FLAG .AND. (\" в позиции 13: синтаксическая ошибка: неожиданный конец "
            "выражения");
    }
}

TEST(ExpressionError, ConditionThatIsNotLogicalIsRefusedByTest) {
    MemoryTable t = makeTable();
    // A character expression is valid in itself, so compile accepts it; the refusal comes when it
    // is used as a condition.
    Expression e = Expression::compile("NAME", &t);
    EXPECT_THROW(e.test(&t), ExprError);
}

TEST(ExpressionError, DeepNestingAndLongChainsAreErrorsNotCrashes) {
    // Parentheses, a long chain and repeated prefix operators each make the expression deep in a
    // different way, so each needs its own limit check in place of an exhausted stack.
    const std::string nested = std::string(2000, '(') + "1" + std::string(2000, ')');
    EXPECT_THROW(Expression::compile(nested, nullptr), ExprError);
    std::string chain = "1";
    for (int i = 0; i < 5000; ++i)
        chain += "+1";
    EXPECT_THROW(Expression::compile(chain, nullptr), ExprError);
    std::string nots(3000, '!');
    EXPECT_THROW(Expression::compile(nots + ".T.", nullptr), ExprError);
    // Within the limits the same shapes work.
    std::string ok = "1";
    // 500 additions to the first 1 make 501, well below the 5000 refused above.
    for (int i = 0; i < 500; ++i)
        ok += "+1";
    EXPECT_EQ(Expression::compile(ok, nullptr).evaluate(nullptr).number, 501);
    EXPECT_EQ(Expression::compile(std::string(100, '(') + "2" + std::string(100, ')'), nullptr)
                  .evaluate(nullptr)
                  .number,
              2);
}

}  // namespace
}  // namespace xbase
