// Dialog tests run without a display: the offscreen platform is chosen before the application exists.
// A dialog that the scripted user cannot answer fails the running test.
#include "platform/vcl/ScriptedDialogs.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {
QtMessageHandler qtDefault = nullptr;

// The offscreen platform says this of every window it shows; it tells nothing about the code.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("propagateSizeHints")))
        return;
    if (qtDefault)
        qtDefault(type, context, text);
}
}  // namespace

int main(int argc, char** argv) {
    qtDefault = qInstallMessageHandler(quietHandler);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vcl::ScriptedDialogs::setFailureReporter([](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
