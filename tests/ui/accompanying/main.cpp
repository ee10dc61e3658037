#include "platform/vcl/Application.h"
#include "support/UiTestMain.h"

int main(int argc, char** argv) {
    // The document windows' keys reach them through the program's application, as in the program.
    return ui_tests::run<vcl::Application>(argc, argv);
}
