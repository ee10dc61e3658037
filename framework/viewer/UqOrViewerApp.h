// The document-base viewer as a framework application: the viewer package registers this class, and the
// program that loads the package creates it by name, starts it up (the viewer window becomes the main
// window) and shuts it down at the end.
#pragma once

#include "framework/appframe/UqOrApp.h"

#include <QObject>
#include <QPointer>

class TDocViewForm;

class TQorViewerApp : public QObject, public TqOrApplication {
    Q_OBJECT
  public:
    TQorViewerApp() = default;
    ~TQorViewerApp() override;

    // The splash, then the viewer window with the program's "<name>_b.ico" as its title icon when there is
    // one; a window that cannot be made leaves the application without one.
    void StartUp() override;
    // The window freed, then the frame's shut-down.
    void ShutDown() override;

    TDocViewForm* Window() const;
    // The program whose settings the window reads; the running program when empty.
    QString ProgramFile;

  private:
    QPointer<TDocViewForm> window_;
};

namespace qOrViewerApp {

// Puts TQorViewerApp into the class registry for the life of the package; again does nothing.
void Register();

}  // namespace qOrViewerApp
