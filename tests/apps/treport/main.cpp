#include "platform/vcl/Application.h"
#include "platform/vcl/DialogsHost.h"
#include "support/UiTestMain.h"

int main(int argc, char** argv) {
    // The library's messages and the table layer's questions come as real dialogs, for the scripted user.
    vcl::DialogsHost dialogs;
    return ui_tests::run<vcl::Application>(argc, argv);
}
