/*
 * Shapes the value of an expression before it goes into a result field: one function lays out the
 * bars of a text, the other converts between text and other types by the field's type letter.
 * Neither keeps state or touches a table.
 */
#include "converter/run/FieldValue.h"

#include "platform/xbase/expr/DateText.h"

namespace converter {
namespace {

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement is not searched again. `from`
    // must not be empty, or the loop would not end.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

bool numericType(char t) {
    return t == 'N' || t == 'F' || t == 'I' || t == 'B' || t == 'Y';
}

}  // namespace

std::string workText(const std::string& text, char work) {
    std::string s = text;
    // The spaced bars go first: "A | B" ends as "A B" in an electronic copy, not with three
    // blanks.
    replaceAll(s, " | ", "|");
    if (work == 'c') {
        replaceAll(s, "|", " ");
        replaceAll(s, "\r\n", " ");
    } else {
        replaceAll(s, "|", "\r\n");
    }
    return s;
}

xbase::Value fieldFit(const xbase::Value& value, char fieldType, const xbase::ExprSettings& settings) {
    using xbase::ValueType;
    if ((fieldType == 'C' || fieldType == 'M') && value.type != ValueType::Character) {
        std::string text;
        switch (value.type) {
            case ValueType::Numeric:
                text = xbase::numberText(value);
                break;
            case ValueType::Date:
                text = xbase::dateToText(value.julian, settings);
                break;
            case ValueType::Logical:
                text = value.logical ? "T" : "F";
                break;
            default:
                // Nil, arrays and the like have no text form here and go back unchanged.
                return value;
        }
        // A text of blanks alone becomes the empty text.
        const size_t first = text.find_first_not_of(' ');
        return xbase::Value::character(first == std::string::npos ? std::string() : text.substr(first));
    }
    if (numericType(fieldType) && value.type == ValueType::Character) {
        std::string text = value.text;
        for (char& c : text) {
            if (c == ',')
                c = '.';
        }
        // The count of decimals goes with the number, so the text's precision is not lost on the
        // way to the field.
        int decimals = 0;
        const double n = xbase::parseNumber(text, &decimals);
        return xbase::Value::numeric(n, decimals);
    }
    return value;
}

}  // namespace converter
