/*
 * Finds a handler by name in the table passed in and either runs it or reports the name; an entry
 * holding an empty function counts as missing, since calling one would throw.
 */
#include "ui/declaration/DclHandlers.h"

#include "ui/kit/Unwired.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>

bool HasDclHandler(const QHash<QString, TDclHandler>& handlers, const QString& name) {
    const auto it = handlers.constFind(name);
    return it != handlers.constEnd() && *it;
}

void RunDclHandler(const QHash<QString, TDclHandler>& handlers, const QString& name, const TDclEvent& event) {
    if (const auto it = handlers.constFind(name); it != handlers.constEnd() && *it) {
        (*it)(event);
        return;
    }
    QObject* sender = event.Sender;
    // A null sender fails all three casts and counts as not pressed.
    const bool pressed = qobject_cast<QAbstractButton*>(sender) || qobject_cast<QAction*>(sender) ||
                         qobject_cast<QLabel*>(sender);
    ReportUnwired(name, pressed);
}
