// RQ_QUEUE.DBF as an earlier run of the program left it: the request queue's nine fields, one row of
// their texts a request ("YYYYMMDD" dates, "T"/"F" flags).
#pragma once

#include "support/DbfTables.h"

#include <string>
#include <vector>

namespace testsupport {

inline void makeRequestQueueTable(const std::string& path,
                                  const std::vector<std::vector<std::string>>& rows) {
    makeDbfTable(path,
                 {{"DIRECTORY", 'C', 255},
                  {"ID", 'C', 10},
                  {"TYPE", 'N', 2},
                  {"DATE1", 'D', 8},
                  {"TIME1", 'C', 8},
                  {"DATE2", 'D', 8},
                  {"TIME2", 'C', 8},
                  {"DONE", 'L', 1},
                  {"LOCKED", 'L', 1}},
                 rows);
}

}  // namespace testsupport
