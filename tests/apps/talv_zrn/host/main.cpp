// The program as it ships, with a scripted user in place of a person: the test build that the program's
// process tests start (a second copy for the work folder's lock, the system's terminating signal). It is
// talv_zrn's own main with the script file's dialogs installed.
#include "ScriptFileDialogs.h"
#include "apps/talv_zrn/Program.h"
#include "core/base/ProgramPaths.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DialogsHost.h"

int main(int argc, char** argv) {
    vcl::Application app(argc, argv);
    vcl::DialogsHost dialogs;
    SetExeName(QCoreApplication::applicationFilePath());
    InstallProgram();
    InstallScriptFileDialogs();
    return RunProgram(app.arguments().mid(1));
}
