// Dictionaries of the converter: ordered lists of pairs {key, value, ...} whose keys are stored and
// compared upper-cased (CP866) and trimmed; a value may itself be a dictionary (the INI reader's
// sections). A numeric key addresses a pair by position. The pairs are arrays of the dialect, so the
// texts and the C++ routines share one dictionary by reference.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/expr/Value.h"

namespace converter {

// A new, empty dictionary (or list).
xbase::Value newList();
// The key as stored: trimmed and upper-cased.
std::string dictKey(std::string_view key);

// GETDICT: the value (item `valueIndex` after the key) of the key; a key that is missing takes the
// default, which is added with it unless the default is NIL. Something that is not a list answers the
// default.
xbase::Value getDict(const xbase::Value& dict, const xbase::Value& key, const xbase::Value& fallback,
                     int valueIndex = 1);
// ADDDICT: sets the key's value (an empty text key appends a pair; NIL removes the pair) and answers
// the dictionary (a new one for NIL).
xbase::Value addDict(const xbase::Value& dict, const xbase::Value& key, const xbase::Value& value,
                     int valueIndex = 1);

// The same, except that NIL is stored as the value rather than removing the pair (the INI reader's
// "KEY=").
xbase::Value putDict(const xbase::Value& dict, const xbase::Value& key, const xbase::Value& value,
                     int valueIndex = 1);

// A text split at a separator; items kept as they are.
std::vector<std::string> splitText(std::string_view text, std::string_view separator);

// A list of texts as a value.
xbase::Value textList(const std::vector<std::string>& items);

}  // namespace converter
