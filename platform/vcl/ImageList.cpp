/*
 * Holds equally sized pictures reached by index. addEmpty makes a transparent slot and returns its
 * index, and replaceMasked then fills it. draw paints a slot through the canvas and puts back the
 * brush and copy mode it changed.
 */
#include "platform/vcl/ImageList.h"

#include "platform/vcl/Canvas.h"

#include <QPainter>

namespace vcl {

ImageList::ImageList(int width, int height) : width_(width), height_(height) {}

ImageList::~ImageList() = default;

int ImageList::addEmpty() {
    QImage empty(width_, height_, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    images_.push_back(empty);
    return count() - 1;
}

void ImageList::replaceMasked(int index, const QImage& picture, Color maskColor) {
    if (index < 0 || index >= count())
        return;
    QImage image(width_, height_, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter's scope must end before the image is used further. A smaller picture leaves
        // the rest of the slot transparent, and a larger one is cropped.
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, picture.convertToFormat(QImage::Format_RGB32));
    }
    images_[size_t(index)] = maskColor == clNone ? image : withoutColor(image, maskColor);
}

QImage ImageList::image(int index) const {
    return index >= 0 && index < count() ? images_[size_t(index)] : QImage();
}

void ImageList::draw(Canvas& canvas, int x, int y, int index, bool transparent, Color background) const {
    if (index < 0 || index >= count())
        return;
    // The background goes first, so it shows through the picture's transparent pixels.
    if (!transparent && background != clNone) {
        const Brush saved = canvas.brush();
        canvas.setBrush({background, bsSolid});
        canvas.fillRect({x, y, x + width_, y + height_});
        canvas.setBrush(saved);
    }
    const std::uint32_t mode = canvas.copyMode();
    canvas.setCopyMode(cmSrcCopy);
    canvas.copyRect({x, y, x + width_, y + height_}, images_[size_t(index)], {0, 0, width_, height_});
    canvas.setCopyMode(mode);
}

}  // namespace vcl
