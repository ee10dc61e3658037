/*
 * Runs these window tests under vcl::Application through the shared test runner.
 */
#include "platform/vcl/Application.h"
#include "support/UiTestMain.h"

int main(int argc, char** argv) {
    return ui_tests::run<vcl::Application>(argc, argv);
}
