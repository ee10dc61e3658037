#include "platform/vcl/DialogsHost.h"
#include "support/OffscreenTestMain.h"

int main(int argc, char** argv) {
    // The windows' questions come as the program's real dialogs, for the scripted user to answer.
    vcl::DialogsHost dialogs;
    return offscreen_tests::run(argc, argv);
}
