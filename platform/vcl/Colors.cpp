#include "platform/vcl/Colors.h"

#include <array>

namespace vcl {

namespace {

// The desktop's classic scheme, by element index; index 25 names no element.
constexpr std::array<Color, 31> kSystemColors = {
    rgb(212, 208, 200),  // scroll bar
    rgb(58, 110, 165),   // desktop
    rgb(10, 36, 106),    // active caption
    rgb(128, 128, 128),  // inactive caption
    rgb(212, 208, 200),  // menu
    rgb(255, 255, 255),  // window
    rgb(0, 0, 0),        // window frame
    rgb(0, 0, 0),        // menu text
    rgb(0, 0, 0),        // window text
    rgb(255, 255, 255),  // caption text
    rgb(212, 208, 200),  // active border
    rgb(212, 208, 200),  // inactive border
    rgb(128, 128, 128),  // application work space
    rgb(10, 36, 106),    // highlight
    rgb(255, 255, 255),  // highlight text
    rgb(212, 208, 200),  // button face
    rgb(128, 128, 128),  // button shadow
    rgb(128, 128, 128),  // grey text
    rgb(0, 0, 0),        // button text
    rgb(212, 208, 200),  // inactive caption text
    rgb(255, 255, 255),  // button highlight
    rgb(64, 64, 64),     // 3D dark shadow
    rgb(212, 208, 200),  // 3D light
    rgb(0, 0, 0),        // tooltip text
    rgb(255, 255, 225),  // tooltip background
    rgb(0, 0, 0),        // (none)
    rgb(0, 0, 128),      // hot-tracked item
    rgb(166, 202, 240),  // active caption gradient
    rgb(192, 192, 192),  // inactive caption gradient
    rgb(10, 36, 106),    // highlighted menu item
    rgb(212, 208, 200),  // menu bar
};

}  // namespace

Color colorToRGB(Color c) {
    if (!isSystemColor(c))
        return c;
    const auto index = static_cast<std::uint32_t>(c) & 0xFFu;
    return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
}

QColor toQColor(Color c) {
    const Color value = colorToRGB(c);
    return QColor(redOf(value), greenOf(value), blueOf(value));
}

Color fromQColor(const QColor& c) {
    return rgb(c.red(), c.green(), c.blue());
}

}  // namespace vcl
