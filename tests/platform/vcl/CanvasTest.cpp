/*
 * Checks drawing down to single pixels, with the colours, fonts and bitmaps that it rests on. Most
 * tests make a small white sheet, set pen, brush or mapping on its canvas, draw, and then read
 * pixels back from the canvas or its image. Coordinates given to the canvas are logical, while the
 * image holds device pixels, so tests with a zoom must scale before they read the image.
 * Rectangles passed for drawing leave out their right and bottom edges, but the bounds from
 * inked() include the last painted pixel.
 */
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Screen.h"

#include "InkedBox.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace vcl;
using vcltest::inked;

// A white bitmap to draw on.
std::unique_ptr<Bitmap> sheet(int w = 60, int h = 60) {
    auto b = std::make_unique<Bitmap>(w, h);
    // Uses the brush that a new canvas starts with, so the white background of these tests rests
    // on it.
    b->canvas().fillRect({0, 0, w, h});
    return b;
}

TEST(Colors, SystemColoursComeFromTheFixedTableAndOthersAsStored) {
    EXPECT_EQ(colorToRGB(clBtnFace), rgb(212, 208, 200));
    EXPECT_EQ(colorToRGB(clBtnHighlight), clWhite);
    EXPECT_EQ(colorToRGB(clBtnShadow), clGray);
    EXPECT_EQ(colorToRGB(clWindowText), clBlack);
    EXPECT_EQ(colorToRGB(systemColor(200)), clBlack);
    // Red is in the lowest byte and blue in the third, so 1, 2, 3 becomes 0x030201.
    EXPECT_EQ(colorToRGB(rgb(1, 2, 3)), 0x030201);
    EXPECT_EQ(toQColor(clOlive), QColor(128, 128, 0));
    EXPECT_EQ(toQColor(clHighlight), QColor(10, 36, 106));
    // The alpha of 7 is dropped; blue 128 is 0x80, green 0 and red 0xFF.
    EXPECT_EQ(fromQColor(QColor(255, 0, 128, 7)), 0x8000FF);
}

TEST(Font, HeightFollowsSizeAtTheScreensResolution) {
    struct Case {
        // The height is the size times the resolution over 72, rounded and made negative: 10
        // points at 96 give 13.33, so -13, and at 120 they give 16.67, so -17.
        int dpi, points, height;
    } cases[] = {{96, 10, -13}, {96, 8, -11}, {96, 12, -16}, {120, 10, -17}, {120, 8, -13}};
    for (const Case& c : cases) {
        setPixelsPerInch(c.dpi);
        Font f;
        f.setSize(c.points);
        EXPECT_EQ(f.height, c.height) << c.dpi << " dpi, " << c.points << " pt";
        EXPECT_EQ(f.size(), c.points);
        EXPECT_EQ(f.toQFont().pixelSize(), -c.height);
    }
    // The resolution is shared by the whole program, so the 120 of the last case must not stay
    // behind.
    setPixelsPerInch(0);
}

TEST(Canvas, ShapesLeaveOutTheirRightAndBottomEdgesEitherCornerFirst) {
    struct Case {
        int x1, y1, x2, y2;
        double zoom;
        // The painted bounds in device pixels. From 10 to 21 the pixels 10 to 20 are painted; at
        // zoom 2 the edges are 20 and 42, so 20 to 41. The shape of no width paints nothing, which
        // is written as four times -1.
        Rect covered;
    } cases[] = {
        {10, 10, 21, 21, 1, {10, 10, 20, 20}},
        {21, 21, 10, 10, 1, {10, 10, 20, 20}},
        {10, 10, 21, 21, 2, {20, 20, 41, 41}},
        {10, 10, 10, 30, 1, {-1, -1, -1, -1}},
    };
    for (int kind = 0; kind < 3; ++kind)
        for (const Case& c : cases) {
            // A new sheet for each shape and case, as ink from an earlier one would widen the
            // bounds.
            auto b = sheet();
            Canvas& cv = b->canvas();
            cv.setTransform(QTransform::fromScale(c.zoom, c.zoom));
            cv.setBrush({clRed, bsSolid});
            if (kind == 0)
                cv.rectangle(c.x1, c.y1, c.x2, c.y2);
            else if (kind == 1)
                cv.ellipse(c.x1, c.y1, c.x2, c.y2);
            else
                cv.roundRect(c.x1, c.y1, c.x2, c.y2, 4, 4);
            EXPECT_EQ(inked(b->image()), c.covered) << "shape " << kind << " (" << c.x1 << "," << c.y1
                                                    << ")-(" << c.x2 << "," << c.y2 << ") zoom " << c.zoom;
        }
}

TEST(Canvas, RectangleFramesInThePenAndFillsInsideWithTheBrush) {
    auto b = sheet();
    Canvas& cv = b->canvas();
    cv.setPen({clBlue, 1, psSolid, pmCopy});
    cv.setBrush({clRed, bsSolid});
    cv.rectangle(10, 10, 20, 20);
    EXPECT_EQ(cv.pixel(10, 10), clBlue);
    // The right and bottom edges given are 20, so the frame's last column and row are 19 and the
    // brush fills 11 to 18.
    EXPECT_EQ(cv.pixel(19, 15), clBlue);
    EXPECT_EQ(cv.pixel(15, 19), clBlue);
    EXPECT_EQ(cv.pixel(11, 11), clRed);
    EXPECT_EQ(cv.pixel(18, 18), clRed);
    EXPECT_EQ(cv.pixel(20, 20), clWhite);
}

TEST(Canvas, LinesPaintTheirStartAndLeaveTheirEndPixelInEveryDirection) {
    for (double zoom : {1.0, 2.0})
        for (int dx = -9; dx <= 9; dx += 3)
            for (int dy = -9; dy <= 9; dy += 3) {
                // With no length the start and end are the same pixel, which cannot be both
                // painted and left white.
                if (dx == 0 && dy == 0)
                    continue;
                auto b = sheet();
                Canvas& cv = b->canvas();
                cv.setTransform(QTransform::fromScale(zoom, zoom));
                cv.moveTo(15, 15);
                cv.lineTo(15 + dx, 15 + dy);
                const QImage& im = b->image();
                // The image is read in device pixels: at zoom 2 the logical point 15 is pixel 30.
                // The mask leaves out the alpha byte, so only the colour is compared.
                const int s = int(zoom);
                EXPECT_NE(im.pixel(15 * s, 15 * s) & 0xFFFFFF, 0xFFFFFFu)
                    << dx << "," << dy << " zoom " << zoom;
                EXPECT_EQ(im.pixel((15 + dx) * s, (15 + dy) * s) & 0xFFFFFF, 0xFFFFFFu)
                    << dx << "," << dy << " zoom " << zoom;
                // The pen still moves to the end that was left unpainted, so the next lineTo()
                // starts by painting it.
                EXPECT_EQ(cv.penPos(), QPoint(15 + dx, 15 + dy));
            }
}

TEST(Canvas, DottedLineFillsItsGapsWithAnOpaqueBackground) {
    auto b = sheet();
    Canvas& cv = b->canvas();
    cv.setPen({clBlack, 1, psDot, pmCopy});
    // With the clear brush the gaps of the first line keep the sheet's white; the second line,
    // under OPAQUE, fills them with the background colour.
    cv.setBrush({clWhite, bsClear});
    cv.moveTo(0, 5);
    cv.lineTo(12, 5);
    EXPECT_EQ(cv.pixel(0, 5), clBlack);
    EXPECT_EQ(cv.pixel(2, 5), clBlack);
    EXPECT_EQ(cv.pixel(3, 5), clWhite);
    EXPECT_EQ(cv.pixel(6, 5), clBlack);
    cv.setBackMode(OPAQUE);
    cv.setBackColor(clLime);
    cv.moveTo(0, 7);
    cv.lineTo(12, 7);
    EXPECT_EQ(cv.pixel(3, 7), clLime);
    EXPECT_EQ(cv.pixel(6, 7), clBlack);
}

TEST(Canvas, XorPenDrawnTwiceLeavesTheImageAsItWas) {
    auto b = sheet();
    Canvas& cv = b->canvas();
    cv.setBrush({rgb(10, 200, 30), bsSolid});
    cv.fillRect({5, 5, 40, 40});
    // A deep copy, since the canvas goes on painting into the bitmap's own image.
    const QImage before = b->image().copy();
    cv.setPen({clWhite, 1, psSolid, pmXor});
    cv.setBrush({clWhite, bsClear});
    // The second round undoes the first only if each figure inverts a pixel once per drawing; a
    // corner painted twice in one go would break this where the count differs between rounds.
    for (int i = 0; i < 2; ++i) {
        cv.rectangle(2, 2, 30, 30);
        cv.moveTo(0, 0);
        cv.lineTo(50, 37);
    }
    EXPECT_EQ(b->image(), before);
    cv.rectangle(2, 2, 30, 30);
    // Row 29 is the frame's bottom edge over the coloured square: 10, 200, 30 against 255 give
    // 245, 55, 225. Row 2 lies on the white sheet, and white against white gives black.
    EXPECT_EQ(cv.pixel(10, 29), rgb(245, 55, 225));
    EXPECT_EQ(cv.pixel(10, 2), clBlack);
}

TEST(Canvas, CopyModesCombinePictureAndSurface) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(QColor(0xF0, 0x0F, 0x55));
    struct Case {
        std::uint32_t mode;
        Color expected;  // over a surface of (0x33, 0x33, 0x33)
    } cases[] = {
        {cmSrcCopy, rgb(0xF0, 0x0F, 0x55)},    {cmSrcPaint, rgb(0xF3, 0x3F, 0x77)},
        {cmSrcAnd, rgb(0x30, 0x03, 0x11)},     {cmSrcInvert, rgb(0xC3, 0x3C, 0x66)},
        {cmNotSrcCopy, rgb(0x0F, 0xF0, 0xAA)}, {cmPatCopy, rgb(0xF0, 0x0F, 0x55)},
    };
    for (const Case& c : cases) {
        auto b = sheet(8, 8);
        Canvas& cv = b->canvas();
        cv.setBrush({rgb(0x33, 0x33, 0x33), bsSolid});
        cv.fillRect({0, 0, 8, 8});
        cv.setCopyMode(c.mode);
        cv.copyRect({2, 2, 6, 6}, picture, {0, 0, 4, 4});
        EXPECT_EQ(cv.pixel(3, 3), c.expected) << std::hex << c.mode;
        // This pixel lies outside the target rectangle and must keep the surface colour in every
        // mode.
        EXPECT_EQ(cv.pixel(1, 1), rgb(0x33, 0x33, 0x33));
    }
}

TEST(Canvas, TransparentDrawLeavesTheTransparentColourUnpainted) {
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, QColor(128, 128, 0));
    picture.setPixelColor(1, 0, QColor(0, 0, 255));
    auto b = sheet(8, 8);
    Canvas& cv = b->canvas();
    // The picture is stretched to twice its size, so each of its two pixels covers a 2 by 2 block:
    // the olive one leaves columns 0 and 1 white, the blue one paints 2 and 3.
    cv.drawTransparent({0, 0, 4, 2}, picture, {0, 0, 2, 1}, clOlive);
    EXPECT_EQ(cv.pixel(0, 0), clWhite);
    EXPECT_EQ(cv.pixel(1, 1), clWhite);
    EXPECT_EQ(cv.pixel(2, 0), clBlue);
    EXPECT_EQ(cv.pixel(3, 1), clBlue);
}

TEST(Canvas, ClipRectIsLogicalAndTheDeviceClipComesBack) {
    auto b = sheet(100, 80);
    Canvas& cv = b->canvas();
    cv.setTransform(QTransform::fromScale(2, 2));
    // 100 by 80 device pixels at zoom 2 are 50 by 40 logical units.
    EXPECT_EQ(cv.clipRect(), (Rect{0, 0, 50, 40}));
    EXPECT_FALSE(cv.deviceClip());
    cv.intersectClipRect({5, 5, 10, 10});
    EXPECT_EQ(cv.clipRect(), (Rect{5, 5, 10, 10}));
    // QRegion takes a width and height, not a far corner: logical 5 to 10 is device 10 up to 20,
    // so 10 wide, and the fill below ends at pixel 19.
    EXPECT_EQ(cv.deviceClip(), QRegion(10, 10, 10, 10));
    cv.setBrush({clRed, bsSolid});
    cv.fillRect({0, 0, 50, 40});
    EXPECT_EQ(inked(b->image()), (Rect{10, 10, 19, 19}));
    // No value takes the clip away, and the whole surface is open again.
    cv.setDeviceClip(std::nullopt);
    EXPECT_EQ(cv.clipRect(), (Rect{0, 0, 50, 40}));
}

TEST(Canvas, RestoreBringsBackMappingClipAndBackground) {
    auto b = sheet(100, 80);
    Canvas& cv = b->canvas();
    cv.setBackColor(clRed);
    cv.setBackMode(TRANSPARENT);
    cv.save();
    cv.setTransform(QTransform::fromScale(2, 2));
    cv.intersectClipRect({0, 0, 5, 5});
    cv.setBackColor(clBlue);
    cv.setBackMode(OPAQUE);
    cv.restore();
    EXPECT_TRUE(cv.transform().isIdentity());
    // No clip was set when save() ran, so restore() must bring back its absence and not a clip of
    // the full surface.
    EXPECT_FALSE(cv.deviceClip());
    EXPECT_EQ(cv.backColor(), clRed);
    EXPECT_EQ(cv.backMode(), TRANSPARENT);
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixelUntilFixed) {
    Bitmap b(3, 2);
    // In a bitmap 2 high the bottom row is 1, so this is the pixel that the transparent colour is
    // read from.
    b.canvas().setPixel(0, 1, clOlive);
    EXPECT_EQ(b.transparentColor(), clOlive);
    b.setTransparentColor(clFuchsia);
    EXPECT_EQ(b.transparentColor(), clFuchsia);
    int changes = 0;
    // Set only now, so the earlier pixel and colour changes are not counted.
    b.onChange = [&] { ++changes; };
    b.setSize(5, 5);
    EXPECT_EQ(changes, 1);
    // Growing keeps the old pixels at their places from the top left, and the new area is black.
    EXPECT_EQ(b.canvas().pixel(0, 1), clOlive);
    EXPECT_EQ(b.canvas().pixel(4, 4), clBlack);
}

}  // namespace
