// Wildcard masks of the converter's texts ("СМ*ГР*", SX_WILDSEEK): over the bytes, "*" stands for any
// run (an empty one too), "?" for one byte and every other byte for itself. The mask covers the whole
// text. File names keep their own rules for "." (win::matchesMask).
#pragma once

#include <string_view>

namespace converter {

bool matchesWildMask(std::string_view mask, std::string_view text);

}  // namespace converter
