// Helpers of the tests of the file, process and system routines: the temporary folder and file helpers
// of the platform tests, and one application object for the tests that need events or widgets.
#pragma once

#include "platform/win/WinTestSupport.h"

#include <QApplication>

namespace systest {

using testing_win::readBytes;
using testing_win::TempFolder;
using testing_win::writeBytes;

// The widget application of the test program, made on first use (offscreen, no display needed).
inline QApplication* guiApp() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app;
    if (QCoreApplication::instance())
        return nullptr;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "core_text_tests";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

}  // namespace systest
