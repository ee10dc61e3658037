/*
 * Passes the command line to the shared UI test runner.
 */
#include "support/UiTestMain.h"

int main(int argc, char** argv) {
    return ui_tests::run(argc, argv);
}
