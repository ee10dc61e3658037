// Upper and lower case of text bytes in the two code pages of the tables: Latin letters and the Cyrillic
// letters of CP866 and CP1251 (Ё/ё and the other Cyrillic letters of each page included). Everything
// else keeps its byte. Table lookups, so that UPPER() over a million records costs next to nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/expr/EvalContext.h"

namespace xbase {

unsigned char upperByte(unsigned char c, TextPage page);
unsigned char lowerByte(unsigned char c, TextPage page);

// Writes the mapped text into `out` (replacing its contents; its buffer is reused).
void upperText(std::string_view in, TextPage page, std::string& out);
void lowerText(std::string_view in, TextPage page, std::string& out);

}  // namespace xbase
