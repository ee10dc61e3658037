// The renderer's primitives: shapes with inclusive corners, the four-corner gradient, and pictures from
// files and streams with their cache.
#include "framework/render/Uprint.h"

#include "framework/render/Uqorgrf.h"

#include <QIODevice>

#include <array>
#include <cmath>

using vcl::nearest;

namespace {

// The platform's shapes leave out their right and bottom edges; the renderer's corners are both in, so
// the far corner moves out by one whichever way the axis runs. False for an empty box.
bool inclusiveBox(int& x1, int& y1, int& x2, int& y2) {
    // Works on the callers' own parameters by reference. An x range of 10 to 20 becomes 10 to 21,
    // and 20 to 10 becomes 21 to 10, so the larger end moves in either case.
    if (x1 == x2 || y1 == y2)
        return false;
    (x1 < x2 ? x2 : x1) += 1;
    (y1 < y2 ? y2 : y1) += 1;
    return true;
}

// n values stepped from a to b as a line is walked: the first is a, the last b.
std::vector<int> walk(int a, int b, int n) {
    // A negative n would turn into a huge size_t, so it is clamped and gives an empty list.
    std::vector<int> values(size_t(std::max(n, 0)));
    // Each value is computed from the two ends, so rounding errors do not add up: 0 to 10 in 4
    // steps gives 0, 3, 7, 10. A single value takes a, which also avoids dividing by zero.
    for (int i = 0; i < n; ++i)
        values[size_t(i)] = n == 1 ? a : a + int(std::lround(double(b - a) * i / (n - 1)));
    return values;
}

}  // namespace

// The output size is in device pixels and the fill in document units, hence the division by the
// zoom: 801 pixels at zoom 200 are 400.5 units, filled as 401. The small subtraction keeps
// floating-point noise on an exact quotient from adding a unit.
void TPPUPrinter::Clear() {
    // Rounded up: a surface of odd size at zoom 200 would keep its last row or column otherwise.
    drawCanvas_->fillRect({0, 0, int(std::ceil(outputWidth_ * 100 / zoom_ - 1e-9)),
                           int(std::ceil(outputHeight_ * 100 / zoom_ - 1e-9))});
}

void TPPUPrinter::PutPixel(int X, int Y, vcl::Color Color) {
    drawCanvas_->setPixel(X, Y, Color);
}

void TPPUPrinter::DrawLine(int X1, int Y1, int X2, int Y2) {
    drawCanvas_->moveTo(X1, Y1);
    drawCanvas_->lineTo(X2, Y2);
}

void TPPUPrinter::DrawRect(int X1, int Y1, int X2, int Y2) {
    if (inclusiveBox(X1, Y1, X2, Y2))
        drawCanvas_->rectangle(X1, Y1, X2, Y2);
}

void TPPUPrinter::DrawCircle(int X1, int Y1, int X2, int Y2) {
    if (inclusiveBox(X1, Y1, X2, Y2))
        drawCanvas_->ellipse(X1, Y1, X2, Y2);
}

void TPPUPrinter::DrawRoundRect(int X1, int Y1, int X2, int Y2, int CornerWidth, int CornerHeight) {
    if (inclusiveBox(X1, Y1, X2, Y2))
        drawCanvas_->roundRect(X1, Y1, X2, Y2, CornerWidth, CornerHeight);
}

// Unlike the outlined shapes, the far corner is left out here: X1 = 10 and X2 = 20 fill 10
// columns, and a reversed box draws nothing.
void TPPUPrinter::DrawGradRect(int X1, int Y1, int X2, int Y2, vcl::Color TopLeftColor,
                               vcl::Color TopRightColor, vcl::Color BottomLeftColor,
                               vcl::Color BottomRightColor) {
    const int w = X2 - X1, h = Y2 - Y1;
    if (w <= 0 || h <= 0)
        return;
    const vcl::Color tl = vcl::colorToRGB(TopLeftColor), tr = vcl::colorToRGB(TopRightColor);
    const vcl::Color bl = vcl::colorToRGB(BottomLeftColor), br = vcl::colorToRGB(BottomRightColor);
    QImage picture(w, h, QImage::Format_RGB32);
    std::array<std::vector<int>, 3> left, right;
    // Colours are interpolated one channel at a time, red in the low byte: first down the left and
    // right edges, then across each row between the two edge values.
    for (int c = 0; c < 3; ++c) {
        const int shift = 8 * c;
        left[size_t(c)] = walk((tl >> shift) & 0xFF, (bl >> shift) & 0xFF, h);
        right[size_t(c)] = walk((tr >> shift) & 0xFF, (br >> shift) & 0xFF, h);
    }
    for (int y = 0; y < h; ++y) {
        const std::vector<int> r = walk(left[0][size_t(y)], right[0][size_t(y)], w);
        const std::vector<int> g = walk(left[1][size_t(y)], right[1][size_t(y)], w);
        const std::vector<int> b = walk(left[2][size_t(y)], right[2][size_t(y)], w);
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb(r[size_t(x)], g[size_t(x)], b[size_t(x)]);
    }
    // The picture holds one pixel per document unit; the canvas mapping brings it to device size.
    drawCanvas_->copyRect({X1, Y1, X1 + w, Y1 + h}, picture, {0, 0, w, h});
}

// The name alone is the key, so a hit ignores the format and any later change to the file until
// FlushBitmapCash. A hit does not renew an entry: eviction follows the order of insertion. The
// cache keeps ownership, and the returned pointer lasts only until its entry is evicted or
// flushed.
vcl::Bitmap* TPPUPrinter::CachedPicture(const QString& name,
                                        const std::function<std::unique_ptr<vcl::Bitmap>()>& decode) {
    for (auto& [cached, picture] : cash_)
        if (cached.compare(name, Qt::CaseInsensitive) == 0)
            return picture.get();
    // The oldest go first, so that the new one makes the cache full at most.
    while (cash_.size() > size_t(BitmapCashSize - 1))
        cash_.erase(cash_.begin());
    // A failed decode is not remembered, so the next draw tries again.
    std::unique_ptr<vcl::Bitmap> picture = decode();
    if (!picture)
        return nullptr;
    cash_.emplace_back(name, std::move(picture));
    return cash_.back().second.get();
}

void TPPUPrinter::FlushBitmapCash() {
    cash_.clear();
}

void TPPUPrinter::DrawFileBitmap(int X1, int Y1, int X2, int Y2, int OffsetX, int OffsetY,
                                 std::uint32_t CopyMode, bool Crop, vcl::Color TransparentColor, int Format,
                                 const QString& FileName) {
    if (FileName.isEmpty())
        return;
    // The decoder runs only on a cache miss, before CachedPicture returns, so capturing by
    // reference is sound.
    const vcl::Bitmap* picture = CachedPicture(FileName, [&] {
        switch (Format) {
            case 1:
                return qorGetGIFFileBMP(FileName);
            case 2:
                return qorGetJPGFileBMP(FileName);
            default:
                return qorGetBMPFileBMP(FileName);
        }
    });
    if (picture)
        DrawPicture(*picture, X1, Y1, X2, Y2, OffsetX, OffsetY, CopyMode, Crop, TransparentColor);
}

void TPPUPrinter::DrawStreamBitmap(int X1, int Y1, int X2, int Y2, int OffsetX, int OffsetY,
                                   std::uint32_t CopyMode, bool Crop, vcl::Color TransparentColor,
                                   QIODevice* Stream, int Format, const QString& Name) {
    if (!Stream)
        return;
    // An earlier draw may have left the stream at its end.
    Stream->seek(0);
    // Owns a BMP picture until the drawing is done; BMP streams bypass the cache and are decoded
    // on every call.
    std::unique_ptr<vcl::Bitmap> once;
    const vcl::Bitmap* picture = nullptr;
    if (Format == 1 || Format == 2) {
        picture = CachedPicture(
            Name, [&] { return Format == 1 ? qorGetGIFStreamBMP(*Stream) : qorGetJPGStreamBMP(*Stream); });
    } else {
        once = qorGetBMPStreamBMP(*Stream);
        picture = once.get();
    }
    if (picture)
        DrawPicture(*picture, X1, Y1, X2, Y2, OffsetX, OffsetY, CopyMode, Crop, TransparentColor);
}

void TPPUPrinter::DrawPicture(const vcl::Bitmap& picture, int X1, int Y1, int X2, int Y2, int OffsetX,
                              int OffsetY, std::uint32_t CopyMode, bool Crop, vcl::Color TransparentColor) {
    vcl::Canvas& canvas = *drawCanvas_;
    // Both corners count: 10 to 19 is 10 units wide.
    const int w = X2 - X1 + 1, h = Y2 - Y1 + 1;
    const vcl::Rect whole{0, 0, picture.width(), picture.height()};
    // CopyMode matters only in this branch. With Crop the source is as large as the box, one
    // picture pixel per document unit; without it the whole picture is stretched to fit.
    if (TransparentColor == NoTransparentColor) {
        canvas.setCopyMode(CopyMode);
        canvas.copyRect({X1, Y1, X2 + 1, Y2 + 1}, picture.image(),
                        Crop ? vcl::Rect{OffsetX, OffsetY, OffsetX + w, OffsetY + h} : whole);
    } else {
        // The class library's transparent draw takes its source as (OffsetX, OffsetY)-(W, H).
        canvas.drawTransparent({X1, Y1, X1 + w, Y1 + h}, picture.image(),
                               Crop ? vcl::Rect{OffsetX, OffsetY, w, h} : whole, TransparentColor);
    }
    // Later copies that set no mode of their own, such as the gradient's, rely on this reset.
    canvas.setCopyMode(vcl::cmSrcCopy);
}

void TPPUPrinter::SetFontColor(vcl::Color Color) {
    drawCanvas_->setFontColor(Color);
}

// The colour stays on the canvas, so it also applies to later shapes and to Clear.
void TPPUPrinter::SetBrushColor(vcl::Color Color) {
    drawCanvas_->setBrushColor(Color);
}
