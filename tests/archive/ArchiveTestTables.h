// The orders the archive tests give their tables.
#pragma once

#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace archivetest {

inline void tag(const std::string& file, std::initializer_list<std::pair<const char*, const char*>> tags) {
    const int before = sx_WorkArea({});
    sx_Use(file, "TAGS", xbase::kOpenExclusive, xbase::kDriverCdx);
    for (const auto& [name, key] : tags)
        sx_IndexTag({}, name, key, 0, false, {});
    sx_Close();
    sx_Select(before);
}

}  // namespace archivetest
