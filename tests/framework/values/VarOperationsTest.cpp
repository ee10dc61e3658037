/*
 * Runs tables of mixed-type operands through the comparison and arithmetic of TVarValue and checks
 * the result's type, text and, where text says too little, its raw data. The left operand sets the
 * rules: the right one is read in the left one's type, and the result stays in that type. The
 * operators overwrite the left value, so the loops work on a copy and keep the table row for the
 * later checks. The last tests cover steps that raise and a memo that is both operands at once.
 */
#include "framework/ValueSupport.h"

#include "platform/rtl/Exceptions.h"

#include <limits>

namespace {

using ValueOperations = ProgramSettings;

}  // namespace

// False has two meanings in this table. For ordinary types it means the condition does not hold;
// for binary values and values of any type it means there is no comparison at all, so equal and
// not equal both come out false.
TEST_F(ValueOperations, ComparisonReadsTheOtherInThisValuesType) {
    const struct {
        TVarValue left;
        TCompareCondition condition;
        TVarValue right;
        bool expected;
    } cases[] = {
        {str("12"), ccLess, integer(3), true},  // the texts "12" and "3"
        {integer(3), ccLess, str("12"), true},  // the numbers 3 and 12
        {str("ё"), ccLess, str("а"), true},     // Windows-1251 bytes B8 and E0
        {str("Z"), ccLess, str("a"), true},
        {str("ab"), ccLess, str("abc"), true},  // a proper prefix first
        {str("abc"), ccGreatEqual, str("abc"), true},
        {str("a"), ccEqual, str("A"), false},
        {flt(1.5), ccGreat, str("1.25"), true},
        {dateTime(37622.5), ccEqual, str("01.01.2003 12:00:00"), true},
        {integer(2), ccNotEqual, flt(2.4), false},  // 2.4 read as an integer is 2
        {memo({"a", "b"}), ccEqual, memo({"a", "b"}), true},
        {memo({"a"}), ccEqual, str("a"), true},  // a non-memo gives its text as lines
        {memo({"a"}), ccLess, memo({"b"}), true},
        {TVarValue(typAnyType), ccEqual, TVarValue(typAnyType), false},
        {binary("x"), ccEqual, binary("x"), false},
        {binary("x"), ccNotEqual, binary("y"), false},
    };
    // The texts and the condition's number are printed on a mismatch because the rows carry no
    // names.
    for (const auto& c : cases)
        EXPECT_EQ(c.left.CompareCondition(c.condition, c.right), c.expected)
            << c.left.RAsString().toStdString() << " " << int(c.condition) << " "
            << c.right.RAsString().toStdString();

    // A right operand that cannot be read in the left type raises; it is not taken as zero or as
    // unequal.
    EXPECT_THROW(integer(3).CompareCondition(ccLess, str("abc")), rtl::ConvertError);
}

// The answer replaces the left operand as 1 or 0 written in that operand's own type. A date-time
// therefore shows day 1, one day after 30.12.1899, and a memo shows a single line with its line
// break.
TEST_F(ValueOperations, CompareStoresTheResultInThisValuesType) {
    const struct {
        TVarValue left;
        const char* op;
        TVarValue right;
        const char* text;
    } cases[] = {
        {str("1"), "=", integer(1), "1"},
        {str("12"), "<", integer(3), "1"},
        {integer(5), "<>", integer(5), "0"},
        {integer(5), ">=", integer(5), "1"},
        {flt(2.5), "=", flt(2.5), "1"},
        {flt(2.5), ">", flt(3), "0"},
        {dateTime(3), "<=", integer(3), "31.12.1899"},       // 1.0
        {memo({"a", "b"}), "=", memo({"a", "b"}), "1\r\n"},  // one line
        {binary("x"), "=", binary("x"), ""},                 // left unchanged
    };
    for (const auto& c : cases) {
        TVarValue v = c.left;
        v.vCompare(QString::fromUtf8(c.op), c.right);
        EXPECT_EQ(v.VarType(), c.left.VarType());
        EXPECT_EQ(v.RAsString(), QString::fromUtf8(c.text)) << c.op;
    }
    // The text "1" could hide a rounded number, so the float itself is compared as well.
    TVarValue f = flt(2.5);
    f.vCompare("=", flt(2.5));
    EXPECT_EQ(f.RAsFloat(), 1.0);

    // An unknown operator has to be refused before the result is stored, so the text is still
    // "abc" afterwards. FAIL returns from the test, which means the final check is reached only
    // through the catch.
    TVarValue v = str("abc");
    try {
        v.vCompare("==", str("abc"));
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), "Неизвестный оператор сравнения \"==\"");
    }
    EXPECT_EQ(v.RAsString(), "abc");
}

// The same sign does different work by the left type: "ab" + 1 joins to "ab1", while 2 + "3" adds
// to 5. Types without a given operation keep their value and raise nothing, as text does for * and
// /.
TEST_F(ValueOperations, ArithmeticByTheLeftOperandsType) {
    // Dividing this minimum by -1 gives 2147483648, one above the largest int32, which plain C++
    // division leaves undefined; the value must wrap back to the minimum instead. In the same way
    // 65536 * 65536 is 2^32, whose low 32 bits are 0.
    const int32_t kMin = std::numeric_limits<int32_t>::min();
    const struct {
        TVarValue left;
        char op;
        TVarValue right;
        const char* text;
    } cases[] = {
        {str("ab"), '+', integer(1), "ab1"},
        {str("abcabc"), '-', str("bc"), "aabc"},  // the first occurrence
        {str("abc"), '-', str("x"), "abc"},
        {str("abc"), '-', str(""), "abc"},
        {str("ab"), '*', str("2"), "ab"},
        {str("ab"), '/', str("2"), "ab"},
        {integer(2), '+', str("3"), "5"},
        {integer(7), '/', integer(2), "3"},  // truncates toward zero
        {integer(-7), '/', integer(2), "-3"},
        {integer(2147483647), '+', integer(1), "-2147483648"},  // wraps around
        {integer(kMin), '-', integer(1), "2147483647"},
        {integer(kMin), '/', integer(-1), "-2147483648"},
        {integer(65536), '*', integer(65536), "0"},
        {flt(1.5), '*', str("2"), "3"},
        {flt(1), '/', integer(4), "0.25"},
        {dateTime(37622), '+', flt(0.5), "01.01.2003 12:00:00"},
        {memo({"a", "B"}), '+', memo({"c"}), "a\r\nB\r\nc\r\n"},
        {memo({"a"}), '+', str("x\r\ny"), "a\r\nx\r\ny\r\n"},          // a non-memo's text as lines
        {memo({"a", "b", "A"}), '-', memo({"A", "z"}), "b\r\nA\r\n"},  // the first equal line, any case
        {memo({"Ёж", "b"}), '-', str("ёж"), "b\r\n"},
        {memo({"a"}), '*', memo({"a"}), "a\r\n"},
        {binary("x"), '+', binary("y"), ""},
        {TVarValue(typAnyType), '+', integer(1), ""},
    };
    for (const auto& c : cases) {
        TVarValue v = c.left;
        switch (c.op) {
            case '+':
                v.vAdd(c.right);
                break;
            case '-':
                v.vSub(c.right);
                break;
            case '*':
                v.vMul(c.right);
                break;
            // Stands for '/', the one sign in the table without a case of its own.
            default:
                v.vDiv(c.right);
                break;
        }
        EXPECT_EQ(v.VarType(), c.left.VarType());
        EXPECT_EQ(v.RAsString(), QString::fromUtf8(c.text)) << c.left.RAsString().toStdString() << c.op;
    }
    // Binary data gives an empty text whatever it holds, so the table row cannot show that the
    // bytes stayed the same; this looks at them directly.
    TVarValue b = binary("x");
    b.vAdd(binary("y"));
    EXPECT_EQ(b.RAsBinary()->data(), "x");
}

// Both the conversion of the right operand and the operation must succeed before the left value is
// written.
TEST_F(ValueOperations, AFailingStepLeavesTheValueUnchanged) {
    TVarValue i = integer(7);
    EXPECT_THROW(i.vDiv(integer(0)), rtl::DivByZeroError);
    EXPECT_THROW(i.vAdd(str("abc")), rtl::ConvertError);
    EXPECT_EQ(i.RAsInteger(), 7);
    TVarValue f = flt(1.5);
    EXPECT_THROW(f.vDiv(flt(0)), rtl::ZeroDivideError);
    EXPECT_THROW(f.vSub(str("x")), rtl::ConvertError);
    EXPECT_EQ(f.RAsFloat(), 1.5);
    // A date-time divides as a floating-point number, so even an integer zero raises
    // ZeroDivideError here and not the integer DivByZeroError seen above.
    TVarValue d = dateTime(2);
    EXPECT_THROW(d.vDiv(integer(0)), rtl::ZeroDivideError);
    EXPECT_EQ(d.RASDateTime(), 2);
}

// The right operand is the very object being changed. Adding lines while walking the same growing
// list would not end, and deleting while walking it would skip lines, so the operand's lines must
// be settled first.
TEST_F(ValueOperations, MemoOperationsWithItself) {
    TVarValue m = memo({"a", "b"});
    m.vAdd(m);
    EXPECT_EQ(linesOf(m), (QStringList{"a", "b", "a", "b"}));
    m.vSub(m);
    EXPECT_EQ(linesOf(m), QStringList());
}
