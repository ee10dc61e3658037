// A bitmap as the class library gives one: a picture of a set size with a canvas to draw on, a
// transparent colour (by default the colour of its bottom-left pixel) that drawings may leave out, the
// BMP form in streams and files, and a change event when its picture is replaced.
#pragma once

#include "platform/vcl/Canvas.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace vcl {

enum class TransparentMode { Auto, Fixed };

class Bitmap {
  public:
    Bitmap();
    Bitmap(int width, int height);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    bool empty() const { return image_.isNull(); }
    // Keeps the top-left part of the picture; new pixels are black.
    void setSize(int width, int height);
    void setWidth(int width) { setSize(width, height()); }
    void setHeight(int height) { setSize(width(), height); }

    Canvas& canvas();
    const QImage& image() const { return image_; }
    void setImage(const QImage& image);
    // Takes the other bitmap's picture and transparency.
    void assign(const Bitmap& other);
    // Drops the picture; the bitmap becomes empty.
    void clear();

    bool transparent = false;
    TransparentMode transparentMode() const { return transparentMode_; }
    void setTransparentMode(TransparentMode m) { transparentMode_ = m; }
    // With the automatic mode the colour of the bottom-left pixel (clDefault while empty).
    Color transparentColor() const;
    // Fixes the transparent colour.
    void setTransparentColor(Color c);

    // BMP form; false when the data is no readable BMP (the picture then stays as it was).
    bool loadFromStream(QIODevice& stream);
    bool saveToStream(QIODevice& stream) const;

    // Raised when the picture is replaced or resized.
    std::function<void()> onChange;

  private:
    void changed();

    QImage image_;
    std::unique_ptr<Canvas> canvas_;
    TransparentMode transparentMode_ = TransparentMode::Auto;
    Color transparentColor_ = clDefault;
};

}  // namespace vcl
