/*
 * Computes a window position beside an anchor rectangle, each axis on its own.
 */
#include "importscheme/ui/Placement.h"

#include <algorithm>

QPoint PlaceNear(const QSize& window, const QRect& anchor, const QRect& workArea) {
    // QRect's right() is the last pixel inside, hence the + 1. With an anchor from 900 to 949, a
    // work area ending at 1023 and a width of 200, x = 950 would end at 1150, past 1024, so x
    // becomes 700.
    int x = anchor.right() + 1;
    int y = anchor.bottom() + 1;
    if (x + window.width() > workArea.right() + 1)
        x = anchor.left() - window.width();
    if (y + window.height() > workArea.bottom() + 1)
        y = anchor.top() - window.height();
    x = std::min(x, workArea.right() + 1 - window.width());
    y = std::min(y, workArea.bottom() + 1 - window.height());
    // The lower limit comes last, so a window larger than the work area keeps its top left corner
    // visible.
    x = std::max({x, workArea.left(), 0});
    y = std::max({y, workArea.top(), 0});
    return {x, y};
}
