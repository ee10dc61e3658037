// The user's standard list of inventory documents (UDOCLST.DBF) as the tests of the inventory windows
// make it: the rows by section and place, ordered by the tag INDX.
#pragma once

#include "platform/xbase/Sx.h"
#include "support/TreeTestSupport.h"

#include <QStringList>
#include <string>
#include <vector>

namespace opistest {

inline void makeStandardList(const std::string& path, const std::vector<QStringList>& rows) {
    treetest::makeTable(path,
                        {{"RAZDEL", 'N', 1, 0},
                         {"INDX", 'N', 3, 0},
                         {"CHECKED", 'L', 1, 0},
                         {"KOD", 'C', 4, 0},
                         {"NAME", 'C', 60, 0},
                         {"NUMBER", 'C', 50, 0},
                         {"COPY", 'L', 1, 0},
                         {"DATEFROM", 'D', 8, 0},
                         {"DATETO", 'D', 8, 0}},
                        rows);
    treetest::openTable(path, "INDX", "STR(RAZDEL,1)+STR(INDX,3)");
    sx_Close();
}

}  // namespace opistest
