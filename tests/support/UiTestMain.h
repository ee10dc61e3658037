// The main of the test programs of the windows: the offscreen main, and a hole in the program's wiring
// (a handler nobody registered, a hook nobody installed) that a test meets fails that test.
#pragma once

#include "support/OffscreenTestMain.h"
#include "ui/kit/Unwired.h"

#include <gtest/gtest.h>

namespace ui_tests {

template <typename App = QApplication>
int run(int argc, char** argv) {
    SetUnwiredReporter([](const QString& what) { ADD_FAILURE() << "not wired: " << what.toStdString(); });
    return offscreen_tests::run<App>(argc, argv);
}

}  // namespace ui_tests
