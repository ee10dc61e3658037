/*
 * Keeps a private list beside Qt's override cursor, so that nested waits, each ended by its own
 * pop, give back the cursor they found.
 */
#include "importscheme/ui/CursorStack.h"

#include <QGuiApplication>

namespace {

// The cursor each push replaced; nullopt for "no override was set".
QList<std::optional<QCursor>>& stack() {
    static QList<std::optional<QCursor>> cursors;
    return cursors;
}

void push(Qt::CursorShape shape) {
    const QCursor* current = QGuiApplication::overrideCursor();
    stack().append(current ? std::optional<QCursor>(*current) : std::nullopt);
    // Changing the override in place leaves the depth of Qt's own stack alone; PopCursor makes the
    // same choice from the saved value.
    if (current)
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(shape));
}

}  // namespace

void PushCursorAndWait() {
    push(Qt::WaitCursor);
}

void PushCursorAndBusy() {
    push(Qt::BusyCursor);
}

void PopCursor() {
    // A pop without a push does nothing.
    if (stack().isEmpty())
        return;
    const std::optional<QCursor> before = stack().takeLast();
    if (before)
        QGuiApplication::changeOverrideCursor(*before);
    else
        QGuiApplication::restoreOverrideCursor();
}

int CursorStackDepth() {
    return int(stack().size());
}
