// Archive tables of a test made only with the tags the test itself reads lack the orders an archive
// module opens them in (NOM_P, and table 7's link tag); this gives them those orders, keyed on each
// table's first field, where they are missing. A tag the test makes afterwards under the same name
// replaces it.
#pragma once

#include "core/base/ArchList.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace testsupport {

inline void addModuleTags(const std::string& folder, int kind, int nameKind = anArchive) {
    const int before = sx_WorkArea({});
    for (int t = 1; t <= 7; ++t) {
        TArchSlot slot;
        ArchiveSlots().GetSlot(kind + t - 1, slot);
        const std::string file = folder + "/" + ArchiveSlotFileName(slot, nameKind).toStdString();
        if (ArchiveSlotFileName(slot, nameKind).isEmpty() || !std::filesystem::exists(file))
            continue;
        const bool ownKeys = kind == 168 || kind == 175 || kind == 189;
        const std::string tag = t == 7 && !ownKeys                 ? DocCodeFieldName(kind).toStdString()
                                : nameKind == anBackup && !ownKeys ? "IDEAL"
                                                                   : "NOM_P";
        sx_Use(file, "MODULETAGS", xbase::kOpenExclusive, xbase::kDriverCdx);
        if (sx_TagArea(tag) == 0)
            sx_IndexTag({}, tag, sx_FieldName(1), 0, false, {});
        sx_Close();
    }
    sx_Select(before);
}

// Gives a table the tags (name, key expression), each replacing one of its name.
inline void addTags(const std::string& file,
                    std::initializer_list<std::pair<const char*, const char*>> tags) {
    const int before = sx_WorkArea({});
    sx_Use(file, "TAGS", xbase::kOpenExclusive, xbase::kDriverCdx);
    for (const auto& [name, key] : tags)
        sx_IndexTag({}, name, key, 0, false, {});
    sx_Close();
    sx_Select(before);
}

}  // namespace testsupport
