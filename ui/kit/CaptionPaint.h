// The drawing of the caption decorator: the class library's 3-D frame, the 3-D looks of the caption
// text, of the caption bar and of the window border, and the small glyphs of the caption buttons. Every
// routine draws with the colours it is handed, so the same code paints the window and an off-screen image.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;
class QPalette;

// The 3-D looks of the caption bar, the caption text and the window border.
enum T3DEffect { ox3Normal, ox3Flat, ox3Raised, ox3Inset, ox3Ridged, ox3Grooved, ox3Shadow, ox3None, ox3Disabled };

// The system colours the looks are drawn in.
struct TCaptionColors {
    QColor face;       // button face
    QColor highlight;  // button highlight
    QColor shadow;     // button shadow
    QColor frame;      // window frame
    QColor text;       // button text
    QColor windowText;
    QColor activeCaption;
    QColor inactiveCaption;

    static TCaptionColors FromPalette(const QPalette& palette);
};

// 255 minus each of red, green and blue.
QColor InverseColor(const QColor& c);

// Width one-pixel rings inside rect, each with its top and left lines in topLeft and its bottom and
// right lines in bottomRight (the corners top-right and bottom-left go to bottomRight); rect is left
// as the rectangle inside the last ring.
void Frame3D(QPainter& p, QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width);

// The text at (x, y) (the top of the text) in colour c with the given look; inverse is the colour of
// the flat look.
void DrawEffectText(QPainter& p, int x, int y, const QString& text, T3DEffect effect, const QColor& c,
                    const QColor& inverse, const TCaptionColors& colors);

// The border look over the whole window rectangle; fx is the frame width.
void PaintBorderEffect(QPainter& p, const QRect& window, T3DEffect effect, int fx, const TCaptionColors& colors);
// The caption bar look; bar runs from (fx, fy) to (width - fx, fy + Hc).
void PaintCaptionBarEffect(QPainter& p, const QRect& bar, T3DEffect effect, const TCaptionColors& colors);

// Caption button glyphs by resource name: "OnTopButtonU", "OnTopButtonD", "RollUpButton",
// "RollDownButton" (monochrome) and "StartButton" (coloured; its bottom-left pixel is the transparent
// colour). 10 by 10 pixels; a null image for any other name.
QImage CaptionGlyph(const QString& name);
