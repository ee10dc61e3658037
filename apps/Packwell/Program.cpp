#include "Program.h"

#include "platform/vcl/WindowChannel.h"
#include "updater/PacketSettings.h"
#include "updater/Shortcuts.h"
#include "updater/frmTest.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int RunPackwell(const QString& programFolder) {
    const QString settings = QDir(programFolder).filePath(updater::kPacketSettingsFile);
    updater::TfrmTest form(settings, updater::StandardShortcutFolders());
    form.show();
    const auto channel = vcl::listenAsWindow(&form);
    // What was found is shown, and asked about, once the window is on screen.
    QTimer::singleShot(0, &form, &updater::TfrmTest::ShowFound);
    return QApplication::exec();
}
