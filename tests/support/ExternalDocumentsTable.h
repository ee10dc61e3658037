// The external documents table EXTDOCS.DBF with its ID tag, with no rows or the rows a test gives: the
// main window reads it when it is first shown, and an empty one does for tests that start the window.
#pragma once

#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "support/DbfTables.h"

#include <string>
#include <vector>

namespace testsupport {

// The table with rows, each the texts of ID, FILE_848, VIEW_848, FIELD_848, DOCNAME, SHORTNAME, REMOTE
// ("T"/"F"), LEV_848, INTRNTYPE, EXTRNTYPE; the key expressions of FIELD_848 may be long.
inline void makeExternalDocuments(const std::string& path,
                                  const std::vector<std::vector<std::string>>& rows) {
    makeDbfTable(path,
                 {{"ID", 'N', 3},
                  {"FILE_848", 'C', 12},
                  {"VIEW_848", 'C', 12},
                  {"FIELD_848", 'C', 120},
                  {"DOCNAME", 'C', 60},
                  {"SHORTNAME", 'C', 20},
                  {"REMOTE", 'L', 1},
                  {"LEV_848", 'N', 3},
                  {"INTRNTYPE", 'N', 3},
                  {"EXTRNTYPE", 'N', 3}},
                 rows);
    const int area = sx_WorkArea({});
    sx_Use(path, "EXTDOCS", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "ID", "ID", 0, false, {});
    sx_Close();
    sx_Select(area);
}

inline void makeEmptyExternalDocuments(const std::string& path) {
    makeExternalDocuments(path, {});
}

}  // namespace testsupport
