#include "platform/vcl/Application.h"
#include "platform/vcl/DialogsHost.h"
#include "support/UiTestMain.h"

int main(int argc, char** argv) {
    // The runner's messages, the wait window and the number dialog come as the program's real dialogs,
    // for the scripted user to answer.
    vcl::DialogsHost dialogs;
    return ui_tests::run<vcl::Application>(argc, argv);
}
