// talv_zrn: the customs declarant's workstation. The program body lives in core/startup; this file makes
// the application object and the dialogs host and hands the body the windows of the layers above.
#include "MainFormStandIn.h"
#include "SharedFormsStandIn.h"
#include "TestHook.h"
#include "core/base/ProgramPaths.h"
#include "core/startup/Startup.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DialogsHost.h"

int main(int argc, char** argv) {
    vcl::Application app(argc, argv);
    vcl::DialogsHost dialogs;
    InstallTestDialogs();
    SetExeName(QCoreApplication::applicationFilePath());

    TProgramForms forms;
    forms.CreateForms = CreateProgramForms;
    forms.CreateLongProcess = CreateLongProcess;
    forms.InstallPrintProgram = [](QObject* mainForm) {
        if (auto* main = qobject_cast<TMainFormTalvir*>(mainForm))
            main->InstallPrintProgram();
    };
    return RunApplication(app.arguments().mid(1), forms);
}
