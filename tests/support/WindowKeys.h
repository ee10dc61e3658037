// The user's keyboard at a shown window in the tests of the windows: what was posted handled, text typed
// and keys pressed where the focus is, through the application as the keyboard's come.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace window_keys {

// Lets the window lay itself out and handle what was posted.
inline void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Makes the shown window the active one, so that the focus moves between its controls as the user moves
// it (a message shown over it took the activation with it).
inline void activate(QWidget& window) {
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    for (int i = 0; i < 100 && !window.isActiveWindow(); ++i)
        QApplication::processEvents();
}

// Keys typed into whatever has the focus, one key press and release each.
inline void type(const QString& text) {
    for (const QChar c : text) {
        const int key = c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        for (const QEvent::Type kind : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(kind, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        }
    }
    settle();
}

// A key with its modifiers pressed and released where the focus is.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (const QEvent::Type kind : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(kind, key, modifiers);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    settle();
}

}  // namespace window_keys
