// The text blocks of the additional-information tables: a record whose FIELD_NAME is "---" holds in
// FIELD_DATA lines of a key, ";" and a value ("===": "=" in place of ";"); any other record holds one
// field, FIELD_NAME with the value FIELD_DATA. The blocks are stored in the Windows code page and read
// in the DOS one the converter's texts use.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/xbase/expr/EvalContext.h"
#include "platform/xbase/expr/Value.h"

namespace converter {

struct TextBlock {
    std::string name;  // FIELD_NAME, trimmed
    std::string data;  // FIELD_DATA in the DOS code page
    bool keyed() const { return name == "---" || name == "==="; }
    char separator() const { return name == "===" ? '=' : ';'; }
};

// The current record's block of an area (alias, number or NIL for the selected one).
TextBlock textBlock(const xbase::Value& area);

// The key lines of a block's data in their order: key and the rest of the line.
std::vector<std::pair<std::string, std::string>> blockLines(const std::string& data, char separator);

// The value of a key's line, as the type letter reads it (textAs); NIL when the key has no line.
xbase::Value blockValue(const std::string& data, const std::string& key, char separator, const std::string& type,
                        const xbase::ExprSettings& settings);

}  // namespace converter
