// Values of the task and scheme dictionaries (INITODICT's sections) as the run reads them: a key's text,
// evaluated values in their text form, a missing or empty key giving the default.
#pragma once

#include <string>

#include "platform/xbase/expr/Value.h"

namespace converter {

// The text of `key` in `section` (bytes as the file holds them); `fallback` when it is missing or empty.
std::string taskText(const xbase::Value& section, const char* key, const std::string& fallback = {});

}  // namespace converter
