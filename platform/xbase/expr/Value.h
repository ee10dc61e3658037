// Values of the expression language: character (bytes in the table's code page), numeric (a double that
// remembers the width and decimals it shows with), date (a Julian day number, 0 for no date) and logical;
// the macro dialect (Macro.h) adds arrays and code blocks, both shared by reference between the values
// that hold them. A value is a plain struct so that the evaluator can keep one per tree node and reuse
// its string buffer from record to record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

enum class ValueType : uint8_t {
    Nil,  // what a host function returns when it has nothing to give
    Character,
    Numeric,
    Date,
    Logical,
    Array,  // macro dialect only
    Block,  // macro dialect only
};

// The letter xBase uses for a type (C, N, D, L, A, B, U).
char typeLetter(ValueType t);

struct Value;
struct ArrayData;
class BlockCode;  // a compiled code block (Macro.h)

struct Value {
    ValueType type = ValueType::Nil;
    bool logical = false;
    // Numeric: width 0 means "not fixed" (a computed value); a field's value keeps the field's width.
    int16_t width = 0;
    int16_t decimals = 0;
    double number = 0;
    int64_t julian = 0;
    std::string text;
    std::shared_ptr<ArrayData> array;  // Array: the items, shared by every value that holds the array
    std::shared_ptr<BlockCode> block;  // Block

    static Value character(std::string_view s) {
        Value v;
        v.setCharacter(s);
        return v;
    }
    static Value numeric(double n, int decimals = 0, int width = 0) {
        Value v;
        v.setNumeric(n, decimals, width);
        return v;
    }
    static Value date(int64_t jd) {
        Value v;
        v.setDate(jd);
        return v;
    }
    static Value boolean(bool b) {
        Value v;
        v.setLogical(b);
        return v;
    }

    void setCharacter(std::string_view s) {
        type = ValueType::Character;
        text.assign(s.data(), s.size());
    }
    void setNumeric(double n, int dec = 0, int w = 0) {
        type = ValueType::Numeric;
        number = n;
        decimals = static_cast<int16_t>(dec);
        width = static_cast<int16_t>(w);
    }
    void setDate(int64_t jd) {
        type = ValueType::Date;
        julian = jd > 0 ? jd : 0;
    }
    void setLogical(bool b) {
        type = ValueType::Logical;
        logical = b;
    }
    void setNil() {
        type = ValueType::Nil;
        array.reset();
        block.reset();
    }
    void setArray(std::shared_ptr<ArrayData> items) {
        type = ValueType::Array;
        array = std::move(items);
    }
};

struct ArrayData {
    std::vector<Value> items;  // xBase indexes them from 1
};

// Longest character value an expression may build; guards against SPACE(1E9) and the like.
inline constexpr size_t kMaxTextLength = 4u << 20;

// Number text as STR gives it: right-aligned in `width`, rounded half away from zero to `decimals`
// on the decimal digits (so 2.675 shows as 2.68); asterisks when the integer part does not fit.
std::string formatNumber(double n, int width, int decimals);

// Width STR gives a number when it is given none: a field's own width, else ten digits and the decimals.
int defaultNumberWidth(const Value& v);

// A number as STR() without a width shows it.
std::string numberText(const Value& v);

// Round half away from zero to `decimals` places (negative: tens, hundreds...), on the decimal text.
double roundDecimal(double n, int decimals);

// The number at the start of a text as VAL reads it: leading blanks, a sign, digits, one point, digits.
// `decimals` receives the count of digits after the point.
double parseNumber(std::string_view s, int* decimals = nullptr);

// Numeric comparison that treats values equal to 12 significant digits as equal, so that computed
// sums such as 0.1 + 0.2 compare equal to 0.3.
int compareNumbers(double a, double b);

// Text comparison of the = and < family. With `exact` off, a right-hand side shorter than the left one
// compares only as far as it goes ("ABC" = "AB", and anything = ""); with it on, trailing blanks do not
// count. Bytes compare unsigned.
int compareText(std::string_view left, std::string_view right, bool exact);

// Order of two values of one type (texts by compareText with `exact`); 0 for two Nil values.
int compareValues(const Value& a, const Value& b, bool exact);

// Whether a value is empty in the sense of EMPTY(): blanks only, zero, no date, false.
bool isEmptyValue(const Value& v);

}  // namespace xbase
