/*
 * Converts fonts between the stored form, a signed pixel height, and point sizes or Qt fonts. Both
 * directions round through nearest.
 */
#include "platform/vcl/GraphicTools.h"

#include "platform/vcl/Screen.h"

#include <QFontMetricsF>

#include <cmath>

namespace vcl {

int nearest(double x) {
    return int(std::nearbyint(x));
}

void Font::setSize(int points) {
    // At 96 pixels per inch, 8 points is 10.67 and is stored as -11; size() turns that into 8.25
    // and gives 8 again.
    height = -nearest(points * double(pixelsPerInch()) / 72.0);
}

int Font::size() const {
    return -nearest(height * 72.0 / double(pixelsPerInch()));
}

QFont Font::toQFont() const {
    QFont f(name);
    f.setBold(has(fsBold));
    f.setItalic(has(fsItalic));
    f.setUnderline(has(fsUnderline));
    f.setStrikeOut(has(fsStrikeOut));
    if (height < 0) {
        f.setPixelSize(-height);
    } else if (height > 0) {
        // A positive height is the whole character cell, internal leading included.
        QFont probe = f;
        // Measures the cell at 100 pixels and scales from there: if it is 120 high, a height of 24
        // gives 20 pixels.
        probe.setPixelSize(100);
        const QFontMetricsF m(probe);
        const double cell = m.ascent() + m.descent();
        f.setPixelSize(std::max(1, nearest(height * 100.0 / (cell > 0 ? cell : 100.0))));
    } else {
        f.setPixelSize(13);  // the platform's default height
    }
    return f;
}

Font Font::fromQFont(const QFont& font, Color color) {
    Font f;
    f.name = font.family();
    // Qt reports -1 here for a font set in points.
    if (font.pixelSize() > 0)
        f.height = -font.pixelSize();
    else
        f.height = -nearest(font.pointSizeF() * pixelsPerInch() / 72.0);
    f.color = color;
    f.set(fsBold, font.bold());
    f.set(fsItalic, font.italic());
    f.set(fsUnderline, font.underline());
    f.set(fsStrikeOut, font.strikeOut());
    return f;
}

}  // namespace vcl
