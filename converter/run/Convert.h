// CONVERT, the converter's start procedure: the task file read, the folders checked and prepared, each
// document converted, the run reported through Error.txt in the user folder and the exit code only. No
// window opens and nothing is asked.
#pragma once

#include <string>
#include <vector>

#include "converter/lib/Library.h"

namespace converter {

struct ConvertSetup {
    std::string programFolder;  // where the converter runs from (TALVNET), a real path
    Clock* clock = nullptr;     // the waits of deleting retries; the system's when null
    FileLayer* files = nullptr; // how results are copied; the library's own when null
};

// Runs the conversion of the command line's arguments (the task file, then the run tag the converter
// does not use) and answers the exit code: 0 all went well, 1 errors were written but the run went on
// (or a fatal one set no higher level), 2 a fatal error stopped it.
int convert(const std::vector<std::string>& args, const ConvertSetup& setup);

}  // namespace converter
