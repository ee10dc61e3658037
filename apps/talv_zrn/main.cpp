// talv_zrn: the customs declarant's workstation. The program body lives in core/startup and its wiring in
// Program.cpp; this file makes the application object and the dialogs host and starts the two.
#include "Program.h"

#include "core/base/ProgramPaths.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DialogsHost.h"

int main(int argc, char** argv) {
    vcl::Application app(argc, argv);
    vcl::DialogsHost dialogs;
    // The program folder is the one the program was started from.
    SetExeName(QCoreApplication::applicationFilePath());
    InstallProgram();
    return RunProgram(app.arguments().mid(1));
}
