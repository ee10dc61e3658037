// The fatal errors of the run and of one document's conversion: the error written to Error.txt and the
// run ended with `level` as its exit code (1 for an "end of run", 2 for a failure of files or tables).
#pragma once

#include <string>

#include "converter/lib/Library.h"

namespace converter {

// `description` and `cargo` are CP866, `file` a stored name (UTF-8), written as the path it resolves to.
[[noreturn]] void endRun(Library& lib, const std::string& description, int level, const std::string& file = {},
                         int osCode = 0, const std::string& cargo = {});

}  // namespace converter
