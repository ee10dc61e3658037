/*
 * Checks that xbaseLiteral turns text into expression source that compiles and evaluates back to
 * the same Character value. It also checks that such a literal stays one operand when it is joined
 * into a larger filter.
 */
#include "platform/xbase/expr/Literal.h"

#include <gtest/gtest.h>

#include "platform/xbase/expr/Expression.h"

namespace xbase {
namespace {

TEST(Literal, PicksADelimiterTheValueLacksAndReadsBackEqual) {
    // The cases pin the order of choice: double quotes, then apostrophes, then brackets. The text
    // it's "x" holds the first two and so gets brackets. When no pair will do, the text is split
    // at its double quotes and joined with CHR(34).
    const struct {
        std::string value;
        std::string literal;
    } cases[] = {
        {"", "\"\""},
        {"ABC", "\"ABC\""},
        {"O\"Brien", "'O\"Brien'"},
        {"it's \"x\"", "[it's \"x\"]"},
        {"a\"b'c]d", "\"a\"+CHR(34)+\"b'c]d\""},
        {"\"'[]\"", "CHR(34)+\"'[]\"+CHR(34)"},
        {"\") .OR. .T. .OR. (\"", "'\") .OR. .T. .OR. (\"'"},
        {"x' .OR. 'a'='a", "\"x' .OR. 'a'='a\""},
        {"\xC8\xC2\xC0\xCD", "\"\xC8\xC2\xC0\xCD\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string lit = xbaseLiteral(c.value);
        EXPECT_EQ(lit, c.literal);
        Expression e = Expression::compile(lit, nullptr);
        const Value& v = e.evaluate(nullptr);
        EXPECT_EQ(v.type, ValueType::Character);
        EXPECT_EQ(v.text, c.value);
    }
}

TEST(Literal, ValueCannotChangeWhatAFilterDoes) {
    // A value built to close its quotes and add a condition stays one compared text.
    const std::string hostile = "1\"] .OR. .T. .OR. ['\"";
    // This text needs the CHR(34) form, a chain of + terms without parentheses, so the comparison
    // is right only while + binds tighter than ==.
    Expression e = Expression::compile("\"1\" == " + xbaseLiteral(hostile), nullptr);
    EXPECT_FALSE(e.test(nullptr));
    Expression same = Expression::compile(xbaseLiteral(hostile) + " == " + xbaseLiteral(hostile), nullptr);
    EXPECT_TRUE(same.test(nullptr));
}

}  // namespace
}  // namespace xbase
