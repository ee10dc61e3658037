#include "platform/vcl/Cursors.h"

#include <QCursor>
#include <QGuiApplication>

namespace vcl {

CursorGuard::CursorGuard(Qt::CursorShape shape) {
    // Without an application object (a test of a model) there is no screen to show a cursor on.
    if (qGuiApp) {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        active_ = true;
    }
}

CursorGuard::~CursorGuard() {
    if (active_ && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

Qt::CursorShape currentCursor() {
    const QCursor* c = qGuiApp ? QGuiApplication::overrideCursor() : nullptr;
    return c ? c->shape() : Qt::ArrowCursor;
}

}  // namespace vcl
