#include "core/data/UsersTableSupport.h"
#include "platform/vcl/Application.h"
#include "support/UiTestMain.h"

int main(int argc, char** argv) {
    // The save's rights come from the program's users module, which must know its users table first.
    ::testing::AddGlobalTestEnvironment(new admintest::ProgramUsers);
    return ui_tests::run<vcl::Application>(argc, argv);
}
