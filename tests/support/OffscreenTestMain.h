// The main of the widget test programs: no display is needed, since the offscreen platform is chosen
// before the application exists, and a dialog the scripted user cannot answer fails the running test.
#pragma once

#include "platform/vcl/ScriptedDialogs.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace offscreen_tests {

inline QtMessageHandler qtDefault = nullptr;

// The offscreen platform says this of every window it shows; it tells nothing about the code.
inline void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("propagateSizeHints")))
        return;
    if (qtDefault)
        qtDefault(type, context, text);
}

// App is the application class the tests run under (QApplication, or the class library's own).
template <typename App = QApplication>
int run(int argc, char** argv) {
    qtDefault = qInstallMessageHandler(quietHandler);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    vcl::ScriptedDialogs::setFailureReporter([](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace offscreen_tests
