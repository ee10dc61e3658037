/*
 * Runs the linked tests under a vcl::Application through the offscreen runner.
 */
#include "platform/vcl/Application.h"
#include "support/OffscreenTestMain.h"

int main(int argc, char** argv) {
    return offscreen_tests::run<vcl::Application>(argc, argv);
}
