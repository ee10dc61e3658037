// The application window the library's windows belong to while an export runs: the caller's window,
// found among the application's top-level windows by its id, and the one before it put back when the
// export ends, also after an error.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>

QWidget* ModuleAppWindow();

class AppWindowScope {
  public:
    explicit AppWindowScope(uintptr_t handle);
    ~AppWindowScope();
    AppWindowScope(const AppWindowScope&) = delete;
    AppWindowScope& operator=(const AppWindowScope&) = delete;

  private:
    QPointer<QWidget> before_;
};
