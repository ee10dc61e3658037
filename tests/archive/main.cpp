#include "core/data/UsersTableSupport.h"
#include "support/OffscreenTestMain.h"

int main(int argc, char** argv) {
    // The browser asks the users module for rights from its first test on.
    ::testing::AddGlobalTestEnvironment(new admintest::ProgramUsers);
    return offscreen_tests::run(argc, argv);
}
