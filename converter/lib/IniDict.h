// INITODICT: an INI-like file read by its own rules into a dictionary of sections, each a dictionary of
// keys. Names are case-insensitive; a repeated section goes on, a repeated key replaces; "KEY=" is NIL;
// a value beginning with "&" (or any value, with evaluateAll) is evaluated, keeping the text when it
// does not compile or run; other lines are ignored. An empty or unreadable file gives an empty list,
// reported to the error handler first with reportMissing.
#pragma once

#include <string>

#include "converter/lib/Library.h"

namespace converter {

xbase::Value iniToDict(Library& lib, const std::string& file, bool evaluateAll = false,
                       bool reportMissing = false);

}  // namespace converter
