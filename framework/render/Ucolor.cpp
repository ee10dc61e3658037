/*
 * Averages the three channels by integer division: a sum of 383 gives 127, hence white, and 384
 * gives black.
 */
#include "framework/render/Ucolor.h"

namespace qor {

vcl::Color GetContrastMono(vcl::Color Color) {
    const vcl::Color c = vcl::colorToRGB(Color);
    return (vcl::redOf(c) + vcl::greenOf(c) + vcl::blueOf(c)) / 3 > 127 ? vcl::clBlack : vcl::clWhite;
}

}  // namespace qor
