// talv_zrn: the customs declarant's workstation. The program body lives in core/startup and its wiring in
// Program.cpp; this file makes the application object and the dialogs host and starts the two.
#include "Program.h"

#include "core/base/ProgramPaths.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/WindowChannel.h"
#include "ui/shell/MainFormTalvir.h"

#include <QEvent>

#include <memory>

namespace {

// Other programs find the running program by its main window's title, and may ask it to close, once the
// window is on screen and titled. Only the shipped program listens: the program's tests run it in their own
// processes side by side.
class MainWindowChannel : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window takes its title once its showing is through; it is found by the title it has.
        if (event->type() == QEvent::WindowTitleChange)
            if (auto* main = qobject_cast<TMainFormTalvir*>(watched);
                main && !main->windowTitle().isEmpty()) {
                receiver_.reset();
                receiver_ = vcl::listenAsWindow(main);
            }
        return false;
    }

  private:
    std::unique_ptr<win::CopyDataReceiver> receiver_;
};

}  // namespace

int main(int argc, char** argv) {
    vcl::Application app(argc, argv);
    vcl::DialogsHost dialogs;
    MainWindowChannel channel;
    app.installEventFilter(&channel);
    // The program folder is the one the program was started from.
    SetExeName(QCoreApplication::applicationFilePath());
    InstallProgram();
    return RunProgram(app.arguments().mid(1));
}
