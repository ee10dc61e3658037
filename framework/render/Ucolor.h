// The black or white that stays readable on a colour: the editors over a page take it for their
// background against the text colour.
#pragma once

#include "platform/vcl/Colors.h"

namespace qor {

// Black when the whole-number mean of red, green and blue (a system colour through its table first) is
// above 127, white otherwise.
vcl::Color GetContrastMono(vcl::Color Color);

}  // namespace qor
