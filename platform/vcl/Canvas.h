// A canvas as the class library gives one: a surface (an image, a printer page, any Qt paint device)
// with a pen, a brush and a font that every drawing call takes up, a copy mode for pictures, a
// background colour and mode for text and hatches, and a coordinate mapping and clip that are the
// painter's transform and clip. Coordinates are logical; shapes leave out their right and bottom edges
// and lines their end point, as the platform draws them, so pages laid out for it come out pixel for
// pixel the same. Raster operations (pen modes, copy modes) work where the surface is an image; a printer
// or PDF draws them as plain copies.
#pragma once

#include "platform/vcl/GraphicTools.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;

namespace vcl {

// Copy modes: the ternary raster operations of picture copies.
constexpr std::uint32_t cmBlackness = 0x00000042;
constexpr std::uint32_t cmDstInvert = 0x00550009;
constexpr std::uint32_t cmMergeCopy = 0x00C000CA;
constexpr std::uint32_t cmMergePaint = 0x00BB0226;
constexpr std::uint32_t cmNotSrcCopy = 0x00330008;
constexpr std::uint32_t cmNotSrcErase = 0x001100A6;
constexpr std::uint32_t cmPatCopy = 0x00F00021;
constexpr std::uint32_t cmPatInvert = 0x005A0049;
constexpr std::uint32_t cmPatPaint = 0x00FB0A09;
constexpr std::uint32_t cmSrcAnd = 0x008800C6;
constexpr std::uint32_t cmSrcCopy = 0x00CC0020;
constexpr std::uint32_t cmSrcErase = 0x00440328;
constexpr std::uint32_t cmSrcInvert = 0x00660046;
constexpr std::uint32_t cmSrcPaint = 0x00EE0086;
constexpr std::uint32_t cmWhiteness = 0x00FF0062;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text-output flags.
constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;
constexpr unsigned DT_RTLREADING = 0x20000;

// Options of extended text output.
constexpr unsigned ETO_OPAQUE = 0x2;
constexpr unsigned ETO_CLIPPED = 0x4;

// The picture with every pixel of the colour made fully transparent.
QImage withoutColor(const QImage& picture, Color c);

class Canvas {
  public:
    // Draws on device with a painter of its own, begun when first needed.
    explicit Canvas(QPaintDevice* device);
    // Draws with a painter someone else began and ends.
    explicit Canvas(QPainter* painter);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The tools. Setting one, even to the value it has, makes the next call take it up again; taking up
    // the brush sets the background as the class library does (a solid brush's colour, opaque; any
    // other brush, transparent).
    const Pen& pen() const { return pen_; }
    void setPen(const Pen& p);
    void setPenColor(Color c);
    const Brush& brush() const { return brush_; }
    void setBrush(const Brush& b);
    void setBrushColor(Color c);
    const Font& font() const { return font_; }
    void setFont(const Font& f);
    void setFontColor(Color c);
    std::uint32_t copyMode() const { return copyMode_; }
    void setCopyMode(std::uint32_t mode) { copyMode_ = mode; }

    // Background colour and mode (TRANSPARENT, OPAQUE) of text and hatches. Set after a brush, they win
    // over the background that brush brings, as on the platform's device context.
    Color backColor() const { return backColor_; }
    void setBackColor(Color c) {
        takeUpBrush();
        backColor_ = c;
    }
    int backMode() const { return backMode_; }
    void setBackMode(int mode) {
        takeUpBrush();
        backMode_ = mode;
    }

    QPainter& painter();
    // Ends a painter of its own (the device is about to change size); the next call begins another.
    void release();
    // Size of the surface in device pixels.
    QSize deviceSize() const;
    // The surface takes raster operations (an image).
    bool rasterOps();

    // Mapping from logical to device coordinates.
    QTransform transform();
    void setTransform(const QTransform& t);
    // Saves and restores mapping, clip and background.
    void save();
    void restore();
    // The clip's bounding box in logical coordinates; the whole surface when nothing clips.
    Rect clipRect();
    // The clip in device coordinates; none when nothing clips.
    std::optional<QRegion> deviceClip();
    void setDeviceClip(const std::optional<QRegion>& clip);
    void intersectClipRect(const Rect& r);

    QPoint penPos() const { return penPos_; }
    void moveTo(int x, int y);
    // A line with the pen from the pen position to (x, y), which is left unpainted and becomes the pen
    // position.
    void lineTo(int x, int y);
    // Shapes in the box (x1, y1)-(x2, y2), either corner first; right and bottom edges left out.
    void rectangle(int x1, int y1, int x2, int y2);
    void ellipse(int x1, int y1, int x2, int y2);
    void roundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    // Fills with the brush, no outline, no pen mode.
    void fillRect(const Rect& r);
    // The colour of the device pixel at the logical point; -1 where the surface cannot be read.
    Color pixel(int x, int y);
    void setPixel(int x, int y, Color c);

    // Text in the font, its cell filled with the background colour when the background is opaque.
    void textOut(int x, int y, const QString& text);
    QSize textExtent(const QString& text);
    int textWidth(const QString& text) { return textExtent(text).width(); }
    int textHeight(const QString& text) { return textExtent(text).height(); }
    // Text laid out in rect by the DT_ flags; the height of the text. DT_CALCRECT only measures: rect
    // then holds the text's extent from its top-left corner.
    int drawText(Rect& rect, const QString& text, unsigned flags);
    // Text from (x, y) with one advance per character (all of them, or none for the font's own); with
    // ETO_CLIPPED cut to rect, with ETO_OPAQUE rect filled with the background colour first.
    void extTextOut(int x, int y, unsigned options, const Rect* rect, const QString& text,
                    const std::vector<int>* advances);

    // The part src of picture stretched onto dest with the copy mode.
    void copyRect(const Rect& dest, const QImage& picture, const Rect& src);
    // The same leaving out every pixel of the transparent colour.
    void drawTransparent(const Rect& dest, const QImage& picture, const Rect& src, Color transparent);

  private:
    void takeUpBrush();
    QPen qpen(double& logicalWidth);
    QBrush qbrush() const;
    void setRop(QPainter& p, int penMode);
    void setCopyRop(QPainter& p);
    void shape(int x1, int y1, int x2, int y2, int kind, int cw, int ch);
    void fillTextBack(const QRectF& r);

    QPaintDevice* device_ = nullptr;
    std::unique_ptr<QPainter> own_;
    QPainter* painter_ = nullptr;
    Pen pen_;
    Brush brush_;
    Font font_;
    bool brushTaken_ = false;
    std::uint32_t copyMode_ = cmSrcCopy;
    Color backColor_ = clWhite;
    int backMode_ = OPAQUE;
    std::vector<std::pair<Color, int>> savedBack_;
    QPoint penPos_;
};

}  // namespace vcl
