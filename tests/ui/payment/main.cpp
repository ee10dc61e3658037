#include "platform/vcl/Application.h"
#include "support/UiTestMain.h"

int main(int argc, char** argv) {
    // The windows take their keys through the program's application, as in the running program.
    return ui_tests::run<vcl::Application>(argc, argv);
}
