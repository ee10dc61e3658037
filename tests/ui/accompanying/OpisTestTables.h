// The tables of the inventory windows' tests: the user's standard list of documents (UDOCLST.DBF), its
// rows by section and place ordered by the tag INDX, and the archive table of the sections' rows, ordered
// by the tag NOM_P as the inventory reads it.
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

// An empty archive table of the sections' rows, open and selected; its work area.
inline int16_t openSectionRowsTable(const std::string& path) {
    treetest::makeTable(path,
                        {{"FNOM_P", 'N', 6, 0},
                         {"FVNPP", 'N', 3, 0},
                         {"FVDOCCLASS", 'C', 1, 0},
                         {"FVQUERY", 'C', 3, 0},
                         {"FVQUERYD", 'D', 8, 0},
                         {"FV441", 'C', 4, 0},
                         {"FVTYPE", 'C', 40, 0},
                         {"FVNAME", 'C', 30, 0},
                         {"FVDATA", 'D', 8, 0},
                         {"FVSTATDOC", 'C', 1, 0},
                         {"FVLIST", 'N', 3, 0},
                         {"FVKOL", 'N', 3, 0},
                         {"L071", 'C', 8, 0},
                         {"L071N", 'C', 30, 0},
                         {"L072", 'D', 8, 0},
                         {"L073", 'C', 7, 0},
                         {"FVPRIM", 'C', 40, 0}},
                        {});
    return treetest::openTable(path, "NOM_P", "STRZERO(FNOM_P,6,0)+FVDOCCLASS+STR(FVNPP,3)");
}

}  // namespace opistest
