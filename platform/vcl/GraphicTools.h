// The class library's drawing tools as values: a pen, a brush and a font hold exactly what a document
// stores of them (the style and mode ordinals, colours in the stored form, a font's size in points),
// and turn into Qt's tools only when a canvas draws with them.
#pragma once

#include "platform/vcl/Colors.h"

#include <QFont>
#include <QString>

namespace vcl {

enum PenStyle : int {
    psSolid = 0,
    psDash = 1,
    psDot = 2,
    psDashDot = 3,
    psDashDotDot = 4,
    psClear = 5,
    psInsideFrame = 6,
};

// How the pen's colour meets the pixels under it (the sixteen binary raster operations).
enum PenMode : int {
    pmBlack = 0,
    pmWhite = 1,
    pmNop = 2,
    pmNot = 3,
    pmCopy = 4,
    pmNotCopy = 5,
    pmMergePenNot = 6,
    pmMaskPenNot = 7,
    pmMergeNotPen = 8,
    pmMaskNotPen = 9,
    pmMerge = 10,
    pmNotMerge = 11,
    pmMask = 12,
    pmNotMask = 13,
    pmXor = 14,
    pmNotXor = 15,
};

enum BrushStyle : int {
    bsSolid = 0,
    bsClear = 1,
    bsHorizontal = 2,
    bsVertical = 3,
    bsFDiagonal = 4,
    bsBDiagonal = 5,
    bsCross = 6,
    bsDiagCross = 7,
};

enum FontStyle : unsigned {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
using FontStyles = unsigned;

struct Pen {
    Color color = clBlack;
    int width = 1;
    PenStyle style = psSolid;
    PenMode mode = pmCopy;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    Color color = clWhite;
    BrushStyle style = bsSolid;
    bool operator==(const Brush&) const = default;
};

// A font keeps its height in pixels, negative for the character height without internal leading, as
// the platform does; its size in points is derived at the screen's resolution.
struct Font {
    QString name = QStringLiteral("MS Sans Serif");
    int height = -11;  // 8 points at 96 pixels per inch
    Color color = clWindowText;
    FontStyles style = 0;
    int escapement = 0;  // tenths of a degree, counter-clockwise

    // -nearest(points * P / 72), P being vcl::pixelsPerInch().
    void setSize(int points);
    int size() const;
    bool has(FontStyle s) const { return (style & s) != 0; }
    void set(FontStyle s, bool on) { style = on ? (style | s) : (style & ~unsigned(s)); }
    // The Qt font for drawing: its pixel size is the character height in the drawing's own units.
    QFont toQFont() const;
    // A widget's font: its pixel size, or its point size at the screen's resolution.
    static Font fromQFont(const QFont& font, Color color);
    bool operator==(const Font&) const = default;
};

// A rectangle as the platform gives one: right and bottom lie just outside it.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// Rounds to the nearest integer, ties to even.
int nearest(double x);

}  // namespace vcl
