/*
 * Works out the room left for the client area once the frame is taken off the screen, shrinks the
 * window to it, then moves the frame inside.
 */
#include "platform/vcl/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vcl {

void fitToScreen(QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame the window manager adds around the client area counts against the room.
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const int extraWidth = std::max(frame.width() - client.width(), 0);
    const int extraHeight = std::max(frame.height() - client.height(), 0);
    const QSize room(std::max(area.width() - extraWidth, 1), std::max(area.height() - extraHeight, 1));
    const QSize size = window.size().boundedTo(room);
    // The minimum size is itself cut to the room, so a large minimum cannot push the window past
    // it again.
    if (size != window.size())
        window.resize(size.expandedTo(window.minimumSize().boundedTo(room)));
    const QRect now = window.frameGeometry();
    QPoint at = now.topLeft();
    // QRect::right() is the last column inside, hence the + 1: on an area 0 to 1919, a frame 800
    // wide goes no further right than 1120.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - now.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - now.height())));
    if (at != now.topLeft())
        window.move(at);
}

}  // namespace vcl
