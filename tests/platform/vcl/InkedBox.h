// Where a drawing left ink: the box around every pixel of an image that is not white.
#pragma once

#include "platform/vcl/GraphicTools.h"

#include <QImage>

#include <algorithm>

namespace vcltest {

// Left, top, right, bottom of the inked pixels, inclusive; all -1 on a white image.
inline vcl::Rect inked(const QImage& image) {
    vcl::Rect r{-1, -1, -1, -1};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                if (r.left < 0 || x < r.left)
                    r.left = x;
                if (r.top < 0)
                    r.top = y;
                r.right = std::max(r.right, x);
                r.bottom = y;
            }
    return r;
}

}  // namespace vcltest
