/*
 * Holds a picture in one QImage and draws on it through a canvas made on first use. Replacing the
 * picture follows a fixed order: release the canvas, swap the pixels, raise onChange. Assigning,
 * clearing and loading all go through setImage to keep to it.
 */
#include "platform/vcl/Bitmap.h"

#include <QIODevice>

namespace vcl {

Bitmap::Bitmap() = default;

Bitmap::Bitmap(int width, int height) {
    setSize(width, height);
}

Bitmap::~Bitmap() = default;

void Bitmap::setSize(int width, int height) {
    if (width == this->width() && height == this->height())
        return;
    // A painter holds the old pixels; it ends first and a new one begins on the next drawing.
    if (canvas_)
        canvas_->release();
    if (width <= 0 || height <= 0) {
        image_ = QImage();
    } else {
        QImage resized(width, height, QImage::Format_RGB32);
        resized.fill(Qt::black);
        if (!image_.isNull()) {
            QPainter p(&resized);
            p.drawImage(0, 0, image_);
        }
        image_ = resized;
    }
    changed();
}

Canvas& Bitmap::canvas() {
    // The canvas keeps the address of image_, not its pixels, so the same canvas serves every
    // later picture.
    if (!canvas_)
        canvas_ = std::make_unique<Canvas>(&image_);
    return *canvas_;
}

void Bitmap::setImage(const QImage& image) {
    if (canvas_)
        canvas_->release();
    image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
    changed();
}

void Bitmap::assign(const Bitmap& other) {
    if (&other == this)
        return;
    // The transparency is copied first because setImage raises onChange, and a listener should
    // find both already new.
    transparent = other.transparent;
    transparentMode_ = other.transparentMode_;
    transparentColor_ = other.transparentColor_;
    setImage(other.image_);
}

void Bitmap::clear() {
    setImage(QImage());
}

Color Bitmap::transparentColor() const {
    if (transparentMode_ == TransparentMode::Fixed)
        return transparentColor_;
    // Without this check an empty picture, of height 0, would be asked for row -1.
    if (image_.isNull())
        return clDefault;
    return fromQColor(image_.pixelColor(0, image_.height() - 1));
}

void Bitmap::setTransparentColor(Color c) {
    transparentColor_ = c;
    transparentMode_ = TransparentMode::Fixed;
}

bool Bitmap::loadFromStream(QIODevice& stream) {
    // Reading into a separate image leaves image_ untouched and onChange silent on failure.
    QImage read;
    if (!read.load(&stream, "BMP"))
        return false;
    setImage(read);
    return true;
}

bool Bitmap::saveToStream(QIODevice& stream) const {
    return !image_.isNull() && image_.save(&stream, "BMP");
}

void Bitmap::changed() {
    if (onChange)
        onChange();
}

}  // namespace vcl
