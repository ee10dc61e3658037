// Packwell: the update manager of the installed talv_zrn. Started by the user or its desktop entry, with
// no arguments; this file makes the application object and the dialogs host and runs the program body.
#include "Program.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/DialogsHost.h"

int main(int argc, char** argv) {
    vcl::Application app(argc, argv);
    vcl::DialogsHost dialogs;
    return RunPackwell(QCoreApplication::applicationDirPath());
}
