// The result tables a declaration check leaves for the window's check panel: ERRORS.DBF with its index
// ERRORS.CDX (one row for box 31, field G311, correct value "X").
#pragma once

#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/TreeTestSupport.h"

#include <string>
#include <vector>

namespace dcltest {

// Without GRAFA when asked.
inline std::string makeErrorsTables(const treetest::TempDir& dir, bool withBox = true) {
    using namespace Qt::Literals::StringLiterals;
    std::vector<xbase::FieldSpec> fields = {{"ERR_LEVEL", 'N', 2, 0}, {"TOVAR", 'N', 3, 0}, {"FIELD", 'C', 10, 0},
                                            {"NAME", 'C', 60, 0},     {"VERNO", 'C', 40, 0}, {"KB", 'L', 1, 0},
                                            {"NOBOROT", 'N', 3, 0},   {"MSG_ID", 'C', 5, 0}};
    QStringList row{u"2"_s, u"1"_s, u"G311"_s, u"НЕВЕРНО"_s, u"X"_s, u"F"_s, u"0"_s, u"E1"_s};
    if (withBox) {
        fields.insert(fields.begin() + 2, {"GRAFA", 'C', 5, 0});
        row.insert(2, u"31"_s);
    }
    const std::string path = dir.file("ERRORS.DBF");
    treetest::makeTable(path, fields, {row});
    sx_Use(path, "MAKEERR", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "MSG_ID", "MSG_ID", 0, false, {});
    sx_Close();
    return path;
}

}  // namespace dcltest
