/*
 * Keeps one shared window pointer that a scope object sets and its destructor restores, so nested
 * scopes must end in reverse order. A window destroyed meanwhile reads as null.
 */
#include "importscheme/ModuleWindow.h"

#include <QApplication>

namespace {

QPointer<QWidget>& appWindow() {
    static QPointer<QWidget> window;
    return window;
}

}  // namespace

QWidget* ModuleAppWindow() {
    return appWindow();
}

AppWindowScope::AppWindowScope(uintptr_t handle) : before_(appWindow()) {
    QWidget* found = nullptr;
    if (handle != 0)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->internalWinId() != 0 && uintptr_t(w->internalWinId()) == handle)
                found = w;
    appWindow() = found;
}

AppWindowScope::~AppWindowScope() {
    appWindow() = before_;
}
