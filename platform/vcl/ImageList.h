// An image list as the class library gives one: pictures of one size kept together, each with a mask
// made from a mask colour, drawn by index with the masked pixels left out.
#pragma once

#include "platform/vcl/Colors.h"

#include <QImage>

#include <vector>

namespace vcl {

class Canvas;

class ImageList {
  public:
    ImageList(int width, int height);
    virtual ~ImageList();

    int width() const { return width_; }
    int height() const { return height_; }
    int count() const { return int(images_.size()); }
    // Adds an empty (fully masked) image; its index.
    int addEmpty();
    // Replaces the image at index by picture (cut or padded to the list's size), its pixels of maskColor
    // masked out; clNone masks nothing.
    void replaceMasked(int index, const QImage& picture, Color maskColor);
    // The image with its mask as alpha; a null image outside the list.
    QImage image(int index) const;
    // Draws the image at (x, y): masked pixels show what was there when transparent, the background
    // colour otherwise.
    void draw(Canvas& canvas, int x, int y, int index, bool transparent = true,
              Color background = clNone) const;

  private:
    int width_, height_;
    std::vector<QImage> images_;
};

}  // namespace vcl
