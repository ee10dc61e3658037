/*
 * Turns a dictionary value into text by its type; the fallback serves empty text and types without
 * a text form, but a number or a logical does not give way to it, even when zero or false.
 */
#include "converter/run/TaskValues.h"

#include "converter/lib/Dict.h"
#include "converter/lib/Texts.h"

namespace converter {

std::string taskText(const xbase::Value& section, const char* key, const std::string& fallback) {
    const xbase::Value v = getDict(section, xbase::Value::character(key), xbase::Value());
    switch (v.type) {
        case xbase::ValueType::Character:
            return v.text.empty() ? fallback : v.text;
        case xbase::ValueType::Numeric:
            return lstrim0(v.number);
        case xbase::ValueType::Logical:
            return v.logical ? "T" : "F";
        default:
            return fallback;
    }
}

}  // namespace converter
