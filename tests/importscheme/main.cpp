/*
 * Hands the program's arguments to the offscreen test runner and returns its exit code.
 */
#include "support/OffscreenTestMain.h"

int main(int argc, char** argv) {
    return offscreen_tests::run(argc, argv);
}
