// Colours as the class library stores them: a 32-bit value 0x00BBGGRR (red in the low byte), or a
// system colour, 0x80000000 + the index of one of the desktop's element colours. Stored documents and
// settings keep colours in this form, so they are converted to Qt's colours only where drawn. The
// system colours come from one fixed table, the desktop's classic scheme, so a page looks the same on
// every machine.
#pragma once

#include <QColor>

#include <cstdint>

namespace vcl {

using Color = std::int32_t;

constexpr Color clBlack = 0x000000;
constexpr Color clMaroon = 0x000080;
constexpr Color clGreen = 0x008000;
constexpr Color clOlive = 0x008080;
constexpr Color clNavy = 0x800000;
constexpr Color clPurple = 0x800080;
constexpr Color clTeal = 0x808000;
constexpr Color clGray = 0x808080;
constexpr Color clSilver = 0xC0C0C0;
constexpr Color clRed = 0x0000FF;
constexpr Color clLime = 0x00FF00;
constexpr Color clYellow = 0x00FFFF;
constexpr Color clBlue = 0xFF0000;
constexpr Color clFuchsia = 0xFF00FF;
constexpr Color clAqua = 0xFFFF00;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clNone = 0x1FFFFFFF;
constexpr Color clDefault = 0x20000000;

constexpr Color systemColor(int index) {
    return static_cast<Color>(0x80000000u | static_cast<std::uint32_t>(index));
}
constexpr Color clScrollBar = systemColor(0);
constexpr Color clBackground = systemColor(1);
constexpr Color clActiveCaption = systemColor(2);
constexpr Color clInactiveCaption = systemColor(3);
constexpr Color clMenu = systemColor(4);
constexpr Color clWindow = systemColor(5);
constexpr Color clWindowFrame = systemColor(6);
constexpr Color clMenuText = systemColor(7);
constexpr Color clWindowText = systemColor(8);
constexpr Color clCaptionText = systemColor(9);
constexpr Color clActiveBorder = systemColor(10);
constexpr Color clInactiveBorder = systemColor(11);
constexpr Color clAppWorkSpace = systemColor(12);
constexpr Color clHighlight = systemColor(13);
constexpr Color clHighlightText = systemColor(14);
constexpr Color clBtnFace = systemColor(15);
constexpr Color clBtnShadow = systemColor(16);
constexpr Color clGrayText = systemColor(17);
constexpr Color clBtnText = systemColor(18);
constexpr Color clInactiveCaptionText = systemColor(19);
constexpr Color clBtnHighlight = systemColor(20);
constexpr Color cl3DDkShadow = systemColor(21);
constexpr Color cl3DLight = systemColor(22);
constexpr Color clInfoText = systemColor(23);
constexpr Color clInfoBk = systemColor(24);
constexpr Color clHotLight = systemColor(26);
constexpr Color clGradientActiveCaption = systemColor(27);
constexpr Color clGradientInactiveCaption = systemColor(28);
constexpr Color clMenuHighlight = systemColor(29);
constexpr Color clMenuBar = systemColor(30);

constexpr bool isSystemColor(Color c) {
    return c < 0;
}

// The value from red, green and blue (each 0 ... 255).
constexpr Color rgb(int r, int g, int b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr int redOf(Color c) {
    return c & 0xFF;
}
constexpr int greenOf(Color c) {
    return (c >> 8) & 0xFF;
}
constexpr int blueOf(Color c) {
    return (c >> 16) & 0xFF;
}

// A system colour becomes its table value (an index the table lacks gives black, as the desktop
// answers for it); any other value comes back unchanged.
Color colorToRGB(Color c);
// The colour to draw with: system colours through the table, the high byte of other values ignored.
QColor toQColor(Color c);
// The stored form of a Qt colour (its alpha is dropped).
Color fromQColor(const QColor& c);

}  // namespace vcl
