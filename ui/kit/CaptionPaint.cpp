/*
 * Draws 3-D looks from offset copies of a text and from nested one-pixel rings. The border and
 * caption bar painters choose a list of rings for the look and hand it to rings, which lets
 * Frame3D shrink one rectangle from ring to ring. The shadow look first lays black strips and
 * silver squares over their ends, then draws its rings beside them. The button glyphs are built
 * separately, pixel by pixel from character patterns. Nothing but constants is kept between calls,
 * and the pen is the only painter state that changes.
 */
#include "ui/kit/CaptionPaint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <array>

// The active colour group is read for every entry, the inactive caption included, so the result
// does not depend on whether the window is active at the moment.
TCaptionColors TCaptionColors::FromPalette(const QPalette& palette) {
    TCaptionColors c;
    c.face = palette.color(QPalette::Active, QPalette::Button);
    c.highlight = palette.color(QPalette::Active, QPalette::Light);
    c.shadow = palette.color(QPalette::Active, QPalette::Dark);
    c.frame = palette.color(QPalette::Active, QPalette::Shadow);
    c.text = palette.color(QPalette::Active, QPalette::ButtonText);
    c.windowText = palette.color(QPalette::Active, QPalette::WindowText);
    c.activeCaption = palette.color(QPalette::Active, QPalette::Highlight);
    c.inactiveCaption = palette.color(QPalette::Active, QPalette::Mid);
    return c;
}

QColor InverseColor(const QColor& c) {
    return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
}

// Each turn draws one ring and pulls rect in by a pixel on all sides: a 10 by 10 rectangle at (0,
// 0) with width 2 comes back as 6 by 6 at (2, 2). A width of zero or less draws nothing and leaves
// rect alone, which the border looks count on for narrow frames.
void Frame3D(QPainter& p, QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width) {
    for (; width > 0; --width) {
        const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
        p.fillRect(QRect(l, t, 1, b - t + 1), topLeft);
        p.fillRect(QRect(l, t, r - l, 1), topLeft);
        // These two lines go last so that the bottom line paints over the lower end of the left
        // one; that gives the bottom-left corner its colour. The top line stops a pixel short of
        // the right edge.
        p.fillRect(QRect(r, t, 1, b - t + 1), bottomRight);
        p.fillRect(QRect(l, b, r - l + 1, 1), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

namespace {

// drawText places the baseline, so the font's ascent is added to turn y from the top of the text
// into its baseline.
void textAt(QPainter& p, int x, int y, const QString& text, const QColor& c) {
    p.setPen(c);
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

// A copy of the text that would vanish in the text's own colour is left out.
void copyAt(QPainter& p, int x, int y, const QString& text, const QColor& copy, const QColor& c) {
    if (copy != c)
        textAt(p, x, y, text, copy);
}

// Rings from the outside in: top-left colour, bottom-right colour, width.
struct Ring {
    QColor topLeft, bottomRight;
    int width;
};

// r is a copy, so the caller's rectangle stays whole, while each Frame3D call shrinks it and the
// next ring starts just inside the last.
void rings(QPainter& p, QRect r, std::initializer_list<Ring> list) {
    for (const Ring& ring : list)
        Frame3D(p, r, ring.topLeft, ring.bottomRight, ring.width);
}

// Black lines in the last two pixels along the bottom and the right of r.
void dropShadow(QPainter& p, const QRect& r) {
    // QRect's bottom() and right() are the last pixels inside: for a rectangle 100 high from 0,
    // bottom() is 99 and the strip covers rows 98 and 99.
    p.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), Qt::black);
    p.fillRect(QRect(r.right() - 1, r.top(), 2, r.height()), Qt::black);
}

const QColor kSilver(192, 192, 192);

}  // namespace

// The shifted copies are drawn first and the text itself last, so it lies on top of them. Ridged
// and grooved draw their middle copy in the window text colour instead of c, and their shifted
// copies even when a colour matches it.
void DrawEffectText(QPainter& p, int x, int y, const QString& text, T3DEffect effect, const QColor& c,
                    const QColor& inverse, const TCaptionColors& colors) {
    switch (effect) {
    case ox3Normal:
        textAt(p, x, y, text, c);
        break;
    case ox3Flat:
        textAt(p, x, y, text, inverse);
        break;
    case ox3Raised:
        copyAt(p, x - 1, y - 1, text, colors.highlight, c);
        copyAt(p, x + 1, y + 1, text, colors.shadow, c);
        textAt(p, x, y, text, c);
        break;
    case ox3Inset:
        copyAt(p, x - 1, y - 1, text, colors.shadow, c);
        copyAt(p, x + 1, y + 1, text, colors.highlight, c);
        textAt(p, x, y, text, c);
        break;
    case ox3Ridged:
        textAt(p, x + 1, y + 1, text, colors.shadow);
        textAt(p, x - 1, y - 1, text, colors.highlight);
        textAt(p, x, y, text, colors.windowText);
        break;
    case ox3Grooved:
        textAt(p, x + 1, y + 1, text, colors.highlight);
        textAt(p, x - 1, y - 1, text, colors.shadow);
        textAt(p, x, y, text, colors.windowText);
        break;
    case ox3Shadow:
        textAt(p, x + 2, y + 2, text, colors.shadow);
        textAt(p, x, y, text, c);
        break;
    case ox3None:
    case ox3Disabled:
        break;
    }
    // The pen ends up in c whichever look was drawn, also after the flat look's inverse colour or
    // a look that draws nothing.
    p.setPen(c);
}

// The last ring takes what the fixed ones leave, so the widths add up to fx: with fx 4 the flat
// look draws 1 + 1 + 2 and the raised one 1 + 2 + 1. On a narrower frame the remainder is zero or
// negative and is not drawn, but the fixed rings still are.
void PaintBorderEffect(QPainter& p, const QRect& window, T3DEffect effect, int fx, const TCaptionColors& colors) {
    const TCaptionColors& k = colors;
    switch (effect) {
    case ox3Flat:
        rings(p, window, {{k.highlight, k.shadow, 1}, {k.face, k.frame, 1}, {k.face, k.face, fx - 2}});
        break;
    case ox3Raised:
        rings(p, window, {{k.face, k.frame, 1}, {k.highlight, k.shadow, 2}, {k.face, k.face, fx - 3}});
        break;
    case ox3Inset:
        rings(p, window, {{k.frame, k.face, 1}, {k.shadow, k.highlight, 1}, {k.face, k.face, fx - 2}});
        break;
    case ox3Ridged:
        rings(p, window,
              {{k.face, k.shadow, 1}, {k.highlight, k.face, 1}, {k.face, k.highlight, 1}, {k.shadow, k.face, fx - 3}});
        break;
    case ox3Grooved:
        rings(p, window,
              {{k.shadow, k.face, 1}, {k.face, k.highlight, 1}, {k.highlight, k.face, 1}, {k.face, k.shadow, fx - 3}});
        break;
    case ox3Shadow:
        dropShadow(p, window);
        // These squares must follow dropShadow: they cover the strips' ends at the bottom-left and
        // top-right corners, so the black begins two pixels in.
        p.fillRect(QRect(window.left(), window.bottom() - 1, 2, 2), kSilver);
        p.fillRect(QRect(window.right() - 1, window.top(), 2, 2), kSilver);
        // The rings keep off the two shadow pixels at the right and bottom; at the left and top
        // they start on the window's edge.
        rings(p, window.adjusted(0, 0, -2, -2),
              {{k.face, k.frame, 1}, {k.highlight, k.shadow, 1}, {k.face, k.face, fx - 2}});
        break;
    case ox3Normal:
    case ox3None:
    case ox3Disabled:
        break;
    }
}

void PaintCaptionBarEffect(QPainter& p, const QRect& bar, T3DEffect effect, const TCaptionColors& colors) {
    const TCaptionColors& k = colors;
    // Two-ring looks use this larger rectangle, so their outer ring lies one pixel outside the bar
    // and the inner one on its edge.
    const QRect grown = bar.adjusted(-1, -1, 1, 1);
    switch (effect) {
    case ox3Flat:
        rings(p, bar, {{k.frame, k.frame, 1}});
        break;
    case ox3Raised:
        rings(p, bar, {{k.highlight, k.shadow, 1}});
        break;
    case ox3Inset:
        rings(p, bar, {{k.shadow, k.highlight, 1}});
        break;
    case ox3Ridged:
        rings(p, grown, {{k.highlight, k.shadow, 1}, {k.shadow, k.highlight, 1}});
        break;
    case ox3Grooved:
        rings(p, grown, {{k.shadow, k.highlight, 1}, {k.highlight, k.shadow, 1}});
        break;
    case ox3Shadow:
        dropShadow(p, grown);
        p.fillRect(QRect(grown.left(), grown.bottom() - 1, 3, 2), kSilver);
        p.fillRect(QRect(grown.right() - 1, grown.top(), 2, 3), kSilver);
        // Measured from the bar, the ring starts at its top-left pixel and ends one pixel short of
        // its right and bottom edges, because the shadow covers the bar's last row and column and
        // one pixel beyond.
        rings(p, grown.adjusted(1, 1, -2, -2), {{k.highlight, k.shadow, 1}});
        break;
    case ox3Normal:
    case ox3None:
    case ox3Disabled:
        break;
    }
}

namespace {

using Pattern = std::array<const char*, 10>;

// '#' black, '.' white; in the coloured glyph 'r', 'g', 'b', 'y' are the four panes of a window and
// '.' is the transparent colour.
const Pattern kOnTopUp = {"..........", "...####...", "...#..#...", "...#..#...", "..######..",
                          "....##....", "....##....", "....##....", "....##....", ".........."};
const Pattern kOnTopDown = {"..........", "..........", "..........", "...####...", "..######..",
                            "....##....", "....##....", "..........", "..........", ".........."};
const Pattern kRollUp = {"..........", "..........", "....##....", "...####...", "..######..",
                         ".########.", "..........", ".########.", "..........", ".........."};
const Pattern kRollDown = {"..........", "..........", ".########.", "..........", ".########.",
                           "..######..", "...####...", "....##....", "..........", ".........."};
const Pattern kStart = {"..........", ".rrrr.gggg", ".rrrr.gggg", ".rrrr.gggg", ".rrrr.gggg",
                        "..........", ".bbbb.yyyy", ".bbbb.yyyy", ".bbbb.yyyy", ".bbbb.yyyy"};

QImage fromPattern(const Pattern& rows, bool coloured) {
    QImage img(10, 10, coloured ? QImage::Format_RGB32 : QImage::Format_Mono);
    if (!coloured) {
        // In the monochrome format setPixel takes an index into this colour table, 0 for white and
        // 1 for black; in the RGB format it takes the colour itself.
        img.setColor(0, qRgb(255, 255, 255));
        img.setColor(1, qRgb(0, 0, 0));
    }
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const char ch = rows[size_t(y)][x];
            if (!coloured) {
                img.setPixel(x, y, ch == '#' ? 1 : 0);
                continue;
            }
            // Any character other than the four pane letters keeps this colour. The start pattern
            // has a dot at its bottom-left, which is why that pixel can name the transparent
            // colour.
            QRgb c = qRgb(128, 0, 128);
            switch (ch) {
            case 'r': c = qRgb(255, 0, 0); break;
            case 'g': c = qRgb(0, 128, 0); break;
            case 'b': c = qRgb(0, 0, 255); break;
            case 'y': c = qRgb(255, 255, 0); break;
            default: break;
            }
            img.setPixel(x, y, c);
        }
    return img;
}

}  // namespace

// Names are compared with regard to case, and a new image is built on each call.
QImage CaptionGlyph(const QString& name) {
    if (name == QLatin1String("OnTopButtonU"))
        return fromPattern(kOnTopUp, false);
    if (name == QLatin1String("OnTopButtonD"))
        return fromPattern(kOnTopDown, false);
    if (name == QLatin1String("RollUpButton"))
        return fromPattern(kRollUp, false);
    if (name == QLatin1String("RollDownButton"))
        return fromPattern(kRollDown, false);
    if (name == QLatin1String("StartButton"))
        return fromPattern(kStart, true);
    return QImage();
}
