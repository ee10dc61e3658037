/*
 * Checks how the renderer draws pictures from files and streams by painting a small picture on a
 * page and reading colours back from the canvas. The fixture's helpers install an OnPrint handler,
 * run Preview to raise it and return one pixel, where white means that nothing was drawn. The
 * cache tests delete or replace the source between draws, so the colour tells whether a picture
 * came from memory or was read again. The order of the draws matters there, since a draw can add
 * or evict an entry.
 */
#include "framework/render/Uprint.h"
#include "framework/render/Uqorgrf.h"

#include "RenderFixture.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace rendertest;

namespace {

QImage solid(const QColor& colour, int w = 20, int h = 20) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Four quadrants: red, lime / blue, yellow.
QImage quadrants() {
    QImage image = solid(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixelColor(x, y,
                                y < 10 ? (x < 10 ? Qt::red : Qt::green) : (x < 10 ? Qt::blue : Qt::yellow));
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

class Pictures : public RenderTest {
  protected:
    // The content is BMP whatever extension the name has, and a file already under that name is
    // replaced.
    QString saved(const char* name, const QImage& image) {
        const QString path = file(name);
        image.save(path, "BMP");
        return path;
    }
    // The colour at (5, 5) after a pass that draws the file's picture into (0, 0)-(9, 9).
    vcl::Color drawFile(const QString& path, int format = 0) {
        r.OnPrint = [&](QObject*) {
            r.Clear();
            r.DrawFileBitmap(0, 0, 9, 9, 0, 0, vcl::cmSrcCopy, false, TPPUPrinter::NoTransparentColor, format,
                             path);
        };
        r.Preview();
        return r.Canvas().pixel(5, 5);
    }
    // The handler refers to this call's locals, so it is valid only until the return; the next
    // draw has to install its own before running a pass.
    vcl::Color drawStream(const QByteArray& data, int format, const QString& name) {
        QBuffer stream;
        stream.setData(data);
        stream.open(QIODevice::ReadOnly);
        // Leaves the stream at its end, so a picture appears only if drawing reads from the start
        // and not from the current position.
        stream.seek(data.size());
        r.OnPrint = [&](QObject*) {
            r.Clear();
            r.DrawStreamBitmap(0, 0, 9, 9, 0, 0, vcl::cmSrcCopy, false, TPPUPrinter::NoTransparentColor,
                               &stream, format, name);
        };
        r.Preview();
        return r.Canvas().pixel(5, 5);
    }

    TPPUPrinter r;
};

// Entries leave in order of arrival, not of last use: paths[0] is drawn again just before
// paths[11] arrives and is still the one evicted.
TEST_F(Pictures, CacheKeepsElevenAndANewOneEvictsTheOldest) {
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths << saved(qPrintable(u"p%1.bmp"_s.arg(i)), solid(QColor(i * 20, 0, 0)));
    for (int i = 0; i < 11; ++i)
        ASSERT_EQ(drawFile(paths[i]), vcl::rgb(i * 20, 0, 0));
    // Only paths[11] stays on disk, so the right colour for another path has to come from the
    // cache.
    for (int i = 0; i < 11; ++i)
        QFile::remove(paths[i]);
    // From the cache, whatever the name's case.
    EXPECT_EQ(drawFile(paths[0].toUpper()), vcl::rgb(0, 0, 0));
    EXPECT_EQ(drawFile(paths[11]), vcl::rgb(220, 0, 0));
    EXPECT_EQ(drawFile(paths[1]), vcl::rgb(20, 0, 0));
    EXPECT_EQ(drawFile(paths[10]), vcl::rgb(200, 0, 0));
    EXPECT_EQ(drawFile(paths[0]), vcl::clWhite);
    // That miss made room first, as every miss does: the oldest went although nothing came.
    EXPECT_EQ(drawFile(paths[1]), vcl::clWhite);
    // The failed draw of paths[0] left ten entries, 2 to 11, so the miss on paths[1] had room
    // already and paths[2] survived it.
    EXPECT_EQ(drawFile(paths[2]), vcl::rgb(40, 0, 0));
    r.FlushBitmapCash();
    EXPECT_EQ(drawFile(paths[3]), vcl::clWhite);
    EXPECT_EQ(drawFile(u""_s), vcl::clWhite);
}

TEST_F(Pictures, UndecodableFileDrawsAndCachesNothing) {
    const QString path = file("bad.bmp");
    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    EXPECT_EQ(drawFile(path), vcl::clWhite);
    // The same name now holds a valid picture. Had a failed attempt been cached, the blue expected
    // last would not appear.
    saved("bad.bmp", solid(Qt::blue));
    EXPECT_EQ(drawFile(path, 2), vcl::clWhite);  // decoded by the format named, not by the data
    EXPECT_EQ(drawFile(path), vcl::clBlue);
}

TEST_F(Pictures, StreamGifAndJpegAreCachedUnderTheirNameAndBmpIsNot) {
    // Red and then blue are drawn under one name: red again means the cache answered, blue means
    // the new data was decoded. Code 7 is treated like code 0.
    struct Case {
        const char* format;
        int code;
        bool cached;
    } cases[] = {{"GIF", 1, true}, {"JPEG", 2, true}, {"BMP", 0, false}, {"BMP", 7, false}};
    for (const Case& c : cases) {
        QByteArray red, blue;
        // Qt reads GIF but does not write it, so these pictures go through the project's own
        // writer and a file.
        if (c.code == 1) {
            vcl::Bitmap picture;
            picture.setImage(solid(Qt::red));
            qorBMPToGIFFile(picture, file("red.gif"));
            picture.setImage(solid(Qt::blue));
            qorBMPToGIFFile(picture, file("blue.gif"));
            QFile a(file("red.gif")), b(file("blue.gif"));
            a.open(QIODevice::ReadOnly);
            b.open(QIODevice::ReadOnly);
            red = a.readAll();
            blue = b.readAll();
        } else {
            red = encoded(solid(Qt::red), c.format);
            blue = encoded(solid(Qt::blue), c.format);
        }
        // Every case uses the name "logo", so an entry left by the previous format would answer
        // for this one.
        r.FlushBitmapCash();
        const vcl::Color first = drawStream(red, c.code, u"logo"_s);
        EXPECT_GT(vcl::redOf(first), 240) << c.format;
        const vcl::Color second = drawStream(blue, c.code, u"logo"_s);
        EXPECT_EQ(vcl::redOf(second) > 240, c.cached) << c.format << " " << c.code;
        EXPECT_EQ(vcl::blueOf(second) > 240, !c.cached) << c.format << " " << c.code;
    }
}

TEST_F(Pictures, CropCopiesOneToOneFromTheOffsetAndOtherwiseStretches) {
    const QString path = saved("q.bmp", quadrants());
    r.OnPrint = [&](QObject*) {
        r.DrawFileBitmap(0, 0, 9, 9, 10, 10, vcl::cmSrcCopy, true, TPPUPrinter::NoTransparentColor, 0, path);
        // Without the crop flag all 20 x 20 pixels shrink into 10 x 10, which puts the quadrant
        // border at x = 25.
        r.DrawFileBitmap(20, 0, 29, 9, 0, 0, vcl::cmSrcCopy, false, TPPUPrinter::NoTransparentColor, 0, path);
        // Source columns 5 to 14 land on 40 to 49, so lime, which starts at column 10, starts at
        // 45.
        r.DrawFileBitmap(40, 0, 49, 9, 5, 0, vcl::cmSrcCopy, true, TPPUPrinter::NoTransparentColor, 0, path);
    };
    r.Preview();
    expectPixels(r.Canvas(), {{{0, 0}, vcl::clYellow},
                              {{9, 9}, vcl::clYellow},
                              {{10, 10}, vcl::clWhite},
                              {{20, 0}, vcl::clRed},
                              {{25, 0}, vcl::clLime},
                              {{20, 5}, vcl::clBlue},
                              {{29, 9}, vcl::clYellow},
                              {{44, 0}, vcl::clRed},
                              {{45, 0}, vcl::clLime}});
}

TEST_F(Pictures, TransparentColourStaysUnpaintedAndTheCopyModeReturnsToCopy) {
    QImage picture = solid(QColor(128, 128, 0));
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            picture.setPixelColor(x, y, Qt::blue);
    const QString path = saved("t.bmp", picture);
    std::uint32_t modeAfter = 0;
    r.OnPrint = [&](QObject*) {
        r.SetBrushColor(vcl::clRed);
        r.Clear();
        r.DrawFileBitmap(0, 0, 19, 19, 0, 0, vcl::cmSrcCopy, false, vcl::clOlive, 0, path);
        // With no transparent colour given, the olive pixels take part in the XOR: 255 ^ 128 = 127
        // for red and 0 ^ 128 = 128 for green.
        r.DrawFileBitmap(30, 0, 49, 19, 0, 0, vcl::cmSrcInvert, false, TPPUPrinter::NoTransparentColor, 0,
                         path);
        modeAfter = r.DrawCanvas()->copyMode();
    };
    r.Preview();
    // Red XOR olive, red XOR blue.
    expectPixels(r.Canvas(), {{{0, 0}, vcl::clRed},
                              {{10, 10}, vcl::clBlue},
                              {{30, 0}, vcl::rgb(127, 128, 0)},
                              {{40, 10}, vcl::clFuchsia}});
    EXPECT_EQ(modeAfter, vcl::cmSrcCopy);
}

}  // namespace
