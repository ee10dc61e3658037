// Where a window goes next to a rectangle of the screen (a grid cell the user works on): at its right and
// bottom edges; to its left or above it when it would leave the work area there; then pulled back inside
// the work area and never to negative coordinates.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

QPoint PlaceNear(const QSize& window, const QRect& anchor, const QRect& workArea);
