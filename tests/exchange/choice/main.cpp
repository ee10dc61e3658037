#include "platform/vcl/Application.h"
#include "platform/vcl/DialogsHost.h"
#include "support/UiTestMain.h"

int main(int argc, char** argv) {
    // The choice windows and their questions come as the program's real dialogs, for the scripted user.
    vcl::DialogsHost dialogs;
    return ui_tests::run<vcl::Application>(argc, argv);
}
