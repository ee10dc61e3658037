// A reference table of a test's folder written with its rows and indexed on each named field by a tag of
// the field's name, as the program's books are looked up.
#pragma once

#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/TreeTestSupport.h"

#include <QStringList>

#include <initializer_list>
#include <vector>

namespace testsupport {

inline void indexedTable(const treetest::TempDir& dir, const char* file, const std::vector<xbase::FieldSpec>& fields,
                         const std::vector<QStringList>& rows, std::initializer_list<const char*> tags) {
    treetest::makeTable(dir.file(file), fields, rows);
    sx_Use(dir.file(file), "MAKEINDEXED", xbase::kOpenExclusive, xbase::kDriverCdx);
    for (const char* tag : tags)
        sx_IndexTag({}, tag, tag, 0, false, {});
    sx_Close();
}

}  // namespace testsupport
