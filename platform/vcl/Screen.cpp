/*
 * Gives the fixed resolution while one is set; otherwise the primary screen is asked anew on each
 * call, with 96 for a program without a GUI application.
 */
#include "platform/vcl/Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace vcl {

namespace {
int fixedDpi = 0;
}

int pixelsPerInch() {
    if (fixedDpi > 0)
        return fixedDpi;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = app->primaryScreen())
            return int(std::lround(screen->logicalDotsPerInchY()));
    return 96;
}

void setPixelsPerInch(int dpi) {
    fixedDpi = dpi > 0 ? dpi : 0;
}

}  // namespace vcl
