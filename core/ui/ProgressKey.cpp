/*
 * Delivers progress as a key press, then lets pending events run.
 */
#include "core/ui/ProgressKey.h"

#include <QCoreApplication>
#include <QKeyEvent>

void SendProgressKey(QObject* window, int percent, bool wait) {
    if (!window)
        return;
    if (wait) {
        QKeyEvent event(QEvent::KeyPress, ProgressKeyCode(percent), Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    } else {
        // The event queue deletes a posted event, so this one needs the heap.
        QCoreApplication::postEvent(
            window, new QKeyEvent(QEvent::KeyPress, ProgressKeyCode(percent), Qt::NoModifier));
    }
    ProcessPendingEvents();
}

void ProcessPendingEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
