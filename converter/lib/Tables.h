// The library's table routines: the opener with retries and its registry, index checks, closing.
#pragma once

#include <string>
#include <vector>

#include "converter/lib/Library.h"

namespace converter {

// NETUSE: opens a table in a new area ("RS" read shared, "WS" write shared, "WE" exclusive; "S"
// becomes "E" under the global exclusive flag), the alias being the file's stem cut to 10 characters
// unless given; an alias already open is selected. A table held by another program is retried every
// 0.3 s for `retrySeconds` (0: for ever). Answers success.
bool netUse(Library& lib, const std::string& file, std::string mode = "WS", double retrySeconds = -1,
            std::string alias = {}, const std::string& driver = {});

struct IndexWanted {
    std::string file;  // beside the table when it has no folder
    std::string tag;
    std::string key;
};
// NETUSEIND: opens (or selects) the table and makes sure each index file holds its tag with its key:
// missing or damaged files, and files older than the table, are deleted and rebuilt (the table reopened
// exclusively for it when it is shared).
bool netUseInd(Library& lib, const std::string& file, const std::string& mode, double retrySeconds,
               const std::string& alias, const std::vector<IndexWanted>& indexes);

// _FIELDREPL: the current record's fields of one area copied by name into the other's current record.
void copyFieldsByName(int fromArea, int toArea);

// OPTCLOSE and DBALLCLOSE: close areas and forget them in the registry.
void closeAlias(Library& lib, const std::string& alias);
void closeAllBut(Library& lib, const std::vector<std::string>& keep);

}  // namespace converter
