// Small tables written by the engine for tests: a FoxPro table (FPT memos) with its fields and rows,
// each row the fields' texts in order in UTF-8 ("YYYYMMDD" for dates, "T"/"F" for logicals).
#pragma once

#include "platform/win/CodePage.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/dbf/Table.h"

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct DbfField {
    std::string name;
    char type;
    int width;
    int decimals = 0;
};

// Text is stored as CP866 when oem is set.
inline void makeDbfTable(const std::string& path, const std::vector<DbfField>& fields,
                         const std::vector<std::vector<std::string>>& rows = {}, bool oem = true) {
    std::vector<xbase::FieldSpec> specs;
    for (const DbfField& f : fields)
        specs.push_back(xbase::FieldSpec{f.name, f.type, f.width, f.decimals});
    xbase::Table::create(path, specs, xbase::TableKind::Fox);
    if (rows.empty())
        return;
    const int before = sx_WorkArea({});
    sx_Use(path, "MAKETABLE", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetTranslate(oem);
    for (const auto& row : rows) {
        sx_AppendBlank();
        for (size_t i = 0; i < row.size() && i < fields.size(); ++i) {
            const int type = fields[i].type == 'M' ? xbase::kReplaceMemo : xbase::kReplaceText;
            const std::string bytes = win::fromUtf8(row[i], win::CodePage::Cp1251);
            sx_Replace(fields[i].name, type, std::string_view(bytes));
        }
    }
    sx_Commit();
    sx_Close();
    sx_Select(before);
}

}  // namespace testsupport
