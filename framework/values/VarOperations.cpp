// Comparison and arithmetic of script values. The other operand is always read in this value's type
// before anything changes, so a step that fails (a text that does not parse, a zero divisor) leaves the
// value as it was.
#include "framework/values/Uvar.h"

#include "framework/values/AnsiText.h"
#include "framework/values/VarNumbers.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCompare.h"

#include <QStringList>

namespace {

// Serves numbers directly and texts through their comparison result set against 0. With a NaN
// operand only ccNotEqual holds.
template <typename T>
bool holds(TCompareCondition condition, const T& a, const T& b) {
    switch (condition) {
        case ccEqual:
            return a == b;
        case ccNotEqual:
            return a != b;
        case ccLess:
            return a < b;
        case ccGreat:
            return a > b;
        case ccLessEqual:
            return a <= b;
        case ccGreatEqual:
            return a >= b;
    }
    return false;
}

// The other operand of a memo operation as lines: a memo's own, any other value's text split into lines.
QStringList linesOf(const TVarValue& other) {
    // RASMemo is null for every type but a memo, so it doubles as the type test.
    if (const TVMemo* memo = other.RASMemo())
        return memo->toStringList();
    TVMemo lines;
    lines.SetText(other.RAsString());
    return lines.toStringList();
}

// Passing the lines through a memo gives both sides of a comparison the same line ends: the string
// "a" becomes "a" with CR LF, equal to a memo holding the one line "a".
QString memoText(const QStringList& lines) {
    TVMemo memo;
    memo.addStrings(lines);
    return memo.Text();
}

}  // namespace

// The left side decides how the two are compared: integer 10 against the string "9" compares
// numbers, while the string "10" against integer 9 compares the texts "10" and "9".
bool TVarValue::CompareCondition(TCompareCondition condition, const TVarValue& other) const {
    switch (type_) {
        case typString:
            return holds(condition, qor::compareAnsi(string_, other.RAsString()), 0);
        case typInteger:
            return holds(condition, integer_, other.RAsInteger());
        case typFloat:
            return holds(condition, float_, other.RAsFloat());
        case typDateTime:
            return holds(condition, float_, other.RASDateTime());
        case typMemo:
            return holds(condition, qor::compareAnsi(memo_->Text(), memoText(linesOf(other))), 0);
        default:
            // This holds for ccNotEqual too, so a typAnyType or binary value is neither equal nor
            // unequal to another.
            return false;
    }
}

void TVarValue::vCompare(const QString& op, const TVarValue& other) {
    static const struct {
        const char* text;
        TCompareCondition condition;
    } operators[] = {{"=", ccEqual}, {"<>", ccNotEqual},  {"<", ccLess},
                     {">", ccGreat}, {"<=", ccLessEqual}, {">=", ccGreatEqual}};
    for (const auto& o : operators) {
        if (op != QLatin1String(o.text))
            continue;
        // Worked out before the contents are overwritten, so a value may be compared with itself
        // and a ConvertError leaves it unchanged.
        const bool result = CompareCondition(o.condition, other);
        switch (type_) {
            case typString:
                string_ = result ? QStringLiteral("1") : QStringLiteral("0");
                break;
            case typInteger:
                integer_ = result ? 1 : 0;
                break;
            case typFloat:
            case typDateTime:
                // For a date-time, true is the serial number 1.0, which is 31 December 1899.
                float_ = result ? 1.0 : 0.0;
                break;
            case typMemo:
                memo_->clear();
                memo_->add(result ? QStringLiteral("1") : QStringLiteral("0"));
                break;
            default:
                break;
        }
        return;
    }
    // Reached only when no operator text matched, before any contents were touched.
    throw rtl::Exception(QStringLiteral("Неизвестный оператор сравнения \"%1\"").arg(op));
}

void TVarValue::vAdd(const TVarValue& other) {
    switch (type_) {
        case typString:
            string_ += other.RAsString();
            break;
        case typInteger:
            // The operand is rounded before the addition, so 1 plus the float 2.5 is 3. Overflow
            // wraps: 2147483647 plus 1 gives -2147483648.
            integer_ = qor::wrapAdd(integer_, other.RAsInteger());
            break;
        case typFloat:
            float_ += other.RAsFloat();
            break;
        case typDateTime:
            float_ += other.RASDateTime();
            break;
        case typMemo:
            // linesOf returns a separate list, so adding a memo to itself doubles its lines.
            memo_->addStrings(linesOf(other));
            break;
        default:
            break;
    }
}

void TVarValue::vSub(const TVarValue& other) {
    switch (type_) {
        case typString: {
            // Removes only the first occurrence, with case respected: "banana" minus "an" leaves
            // "bana". An empty operand counts as not found, since indexOf would report it at 0.
            const QString part = other.RAsString();
            const qsizetype at = part.isEmpty() ? -1 : string_.indexOf(part);
            if (at >= 0)
                string_.remove(at, part.size());
            break;
        }
        case typInteger:
            integer_ = qor::wrapSub(integer_, other.RAsInteger());
            break;
        case typFloat:
            float_ -= other.RAsFloat();
            break;
        case typDateTime:
            float_ -= other.RASDateTime();
            break;
        case typMemo:
            // Each line of the other removes the first line equal to it, without regard to case.
            for (const QString& line : linesOf(other)) {
                for (int i = 0; i < memo_->count(); ++i) {
                    if (rtl::ansiSameText(memo_->at(i), line)) {
                        memo_->removeAt(i);
                        // One line of the other removes at most one line here: a memo of "a", "A",
                        // "b" minus the line "a" keeps "A" and "b".
                        break;
                    }
                }
            }
            break;
        default:
            break;
    }
}

// Strings and memos have no product. They stay as they are without an error, and the other operand
// is not even read.
void TVarValue::vMul(const TVarValue& other) {
    switch (type_) {
        case typInteger:
            // Keeps the low 32 bits of the product, so 65536 times 65536 gives 0.
            integer_ = qor::wrapMul(integer_, other.RAsInteger());
            break;
        case typFloat:
            float_ *= other.RAsFloat();
            break;
        case typDateTime:
            float_ *= other.RASDateTime();
            break;
        default:
            break;
    }
}

void TVarValue::vDiv(const TVarValue& other) {
    switch (type_) {
        case typInteger:
            // The divisor is rounded to an integer first, so 7 divided by 2 is 3, and a divisor of
            // 0.4 becomes 0 and raises DivByZeroError.
            integer_ = qor::wrapDiv(integer_, other.RAsInteger());
            break;
        case typFloat:
        case typDateTime: {
            // The reader follows this value's type, so a text divisor is parsed as a number for a
            // float and as a date for a date-time.
            const double divisor = type_ == typFloat ? other.RAsFloat() : other.RASDateTime();
            // Tested before the division, which would otherwise store an infinity or NaN. Negative
            // zero compares equal to 0 and is caught as well.
            if (divisor == 0)
                throw rtl::ZeroDivideError();
            float_ /= divisor;
            break;
        }
        default:
            break;
    }
}
