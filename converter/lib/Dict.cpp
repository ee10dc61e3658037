/*
 * Keeps dictionaries as arrays of pairs, with the key in slot 0 and values from slot 1 on.
 * Reading, storing and deleting all find their pair through findPair, and text keys are normalised
 * by dictKey both when stored and when sought. A numeric key is a position in the list instead.
 */
#include "converter/lib/Dict.h"

#include <cmath>

#include "platform/xbase/expr/CaseMap.h"

namespace converter {
namespace {

using xbase::Value;
using xbase::ValueType;

bool isList(const Value& v) {
    return v.type == ValueType::Array && v.array;
}

// The position (from 0) of the pair of the key; -1 when it is missing.
long findPair(const Value& dict, const Value& key) {
    auto& items = dict.array->items;
    if (key.type == ValueType::Numeric) {
        // Positions count from 1 and fractions are cut off: 2.9 gives index 1, while 0 gives -1,
        // which means missing.
        const long i = static_cast<long>(std::trunc(key.number)) - 1;
        return i >= 0 && i < static_cast<long>(items.size()) ? i : -1;
    }
    if (key.type != ValueType::Character)
        return -1;
    // Only the wanted key is normalised here; stored keys are compared as they stand, so a pair
    // added by other means needs its key trimmed and in upper case. Items that are not pairs are
    // skipped, and the first match wins.
    const std::string wanted = dictKey(key.text);
    for (size_t i = 0; i < items.size(); ++i) {
        const Value& pair = items[i];
        if (isList(pair) && !pair.array->items.empty() && pair.array->items[0].type == ValueType::Character &&
            pair.array->items[0].text == wanted)
            return static_cast<long>(i);
    }
    return -1;
}

Value makePair(const std::string& key, const Value& value, int valueIndex) {
    Value pair = newList();
    // The value's slot is at least 1, so it cannot overwrite the key. Index 3 makes four slots,
    // with 1 and 2 left NIL.
    pair.array->items.resize(static_cast<size_t>(std::max(valueIndex, 1)) + 1);
    pair.array->items[0] = Value::character(key);
    pair.array->items[static_cast<size_t>(std::max(valueIndex, 1))] = value;
    return pair;
}

}  // namespace

Value newList() {
    Value v;
    v.setArray(std::make_shared<xbase::ArrayData>());
    return v;
}

std::string dictKey(std::string_view key) {
    // Only spaces are stripped, and inner ones stay: " ab c " becomes "AB C".
    const size_t first = key.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::string();
    const size_t last = key.find_last_not_of(' ');
    std::string out;
    xbase::upperText(key.substr(first, last - first + 1), xbase::TextPage::Cp866, out);
    return out;
}

Value getDict(const Value& dict, const Value& key, const Value& fallback, int valueIndex) {
    if (!isList(dict))
        return fallback;
    const long at = findPair(dict, key);
    const size_t slot = static_cast<size_t>(std::max(valueIndex, 1));
    if (at >= 0) {
        const Value& pair = dict.array->items[static_cast<size_t>(at)];
        // A pair that exists but lacks the slot gives the fallback without storing it.
        if (isList(pair) && slot < pair.array->items.size())
            return pair.array->items[slot];
        return fallback;
    }
    // A missing text key is added with the fallback, changing the caller's list despite the const
    // reference. Pass NIL to look without storing.
    if (fallback.type != ValueType::Nil && key.type == ValueType::Character)
        dict.array->items.push_back(makePair(dictKey(key.text), fallback, valueIndex));
    return fallback;
}

Value addDict(const Value& dict, const Value& key, const Value& value, int valueIndex) {
    // Storing NIL deletes the whole pair with all its slots, whatever valueIndex says.
    if (value.type == ValueType::Nil) {
        Value d = isList(dict) ? dict : newList();
        const long at = findPair(d, key);
        if (at >= 0)
            d.array->items.erase(d.array->items.begin() + at);
        return d;
    }
    return putDict(dict, key, value, valueIndex);
}

Value putDict(const Value& dict, const Value& key, const Value& value, int valueIndex) {
    // An argument that is not a list is replaced by a new one, so the caller needs the returned
    // value.
    Value d = isList(dict) ? dict : newList();
    const size_t slot = static_cast<size_t>(std::max(valueIndex, 1));
    // A blank text key is never looked up: each call appends another pair with an empty key.
    const bool emptyKey = key.type == ValueType::Character && dictKey(key.text).empty();
    const long at = emptyKey ? -1 : findPair(d, key);
    if (at >= 0) {
        Value& pair = d.array->items[static_cast<size_t>(at)];
        // Only a numeric key can reach an item that is not a pair, as the text search skips those.
        if (!isList(pair))
            pair = makePair(std::string(), Value(), valueIndex);
        if (pair.array->items.size() <= slot)
            pair.array->items.resize(slot + 1);
        pair.array->items[slot] = value;
        return d;
    }
    // A numeric key outside the list adds nothing.
    if (key.type == ValueType::Character)
        d.array->items.push_back(makePair(dictKey(key.text), value, valueIndex));
    return d;
}

std::vector<std::string> splitText(std::string_view text, std::string_view separator) {
    std::vector<std::string> items;
    // An empty separator would match without advancing and loop forever, so the text is returned
    // whole.
    if (separator.empty()) {
        items.emplace_back(text);
        return items;
    }
    size_t at = 0;
    for (;;) {
        const size_t p = text.find(separator, at);
        if (p == std::string_view::npos) {
            // The rest is added even when empty: "a," gives "a" and "", and an empty text gives
            // one empty item.
            items.emplace_back(text.substr(at));
            return items;
        }
        items.emplace_back(text.substr(at, p - at));
        at = p + separator.size();
    }
}

Value textList(const std::vector<std::string>& items) {
    Value list = newList();
    for (const std::string& s : items)
        list.array->items.push_back(Value::character(s));
    return list;
}

}  // namespace converter
