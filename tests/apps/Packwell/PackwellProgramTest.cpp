/*
 * Runs the Packwell program inside the test's own process on a copy of the demo folder, with a
 * timer playing the user: it waits for the form, points it at the folder and the packet, and
 * starts the update. Questions and dialogs are answered from scripts made before the program
 * starts. Afterwards the folder, the questions asked and the menu entry are checked, and Inishift,
 * started as a separate process on the same folder, must finish what the update left.
 */
#include "apps/Packwell/Program.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "support/MadeDemoFolder.h"
#include "support/OwnConfigFolder.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"
#include "updater/frmTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    // An unreadable file gives a text without the searched markers, so a missing file fails the
    // expectation instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

updater::TfrmTest* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<updater::TfrmTest*>(w);
        // The window counts once its label has text, so the driver does not read or click a form
        // that has yet to report on the installed version.
        if (form && form->isVisible() && !form->lblDeclInfo->text().isEmpty())
            return form;
    }
    return nullptr;
}

TEST(Packwell, InstallsTheDemoPacketAsTheReadmeShowsAndInishiftSwapsItsNewCopy) {
    const testsupport::MadeDemoFolder& demo = testsupport::madeDemoFolder();
    ASSERT_TRUE(demo.made) << demo.error;
    testsupport::OwnConfigFolder config;
    testsupport::TempDir dir;
    const QString copy = QString::fromStdString(dir.file("demo"));
    ASSERT_EQ(testsupport::copyMadeFolder(demo.dir.path().toStdString(), copy.toStdString()), "");
    testsupport::writeFile(copy + "/talv_zrn", "program");  // the program folder holds its program
    // The user's desktop and menu folders, the test's own.
    const QString desktop = QString::fromStdString(dir.file("Desktop"));
    testsupport::writeFile(config.path() + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + desktop.toUtf8() + "\"\n");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.file("data").c_str());
    const QString savedCurrent = QDir::currentPath();
    QDir::setCurrent(copy);

    rtl::ScriptedQuestioner user;
    // One answer for each of the three messages compared below.
    user.answer(rtl::mrOk).answer(rtl::mrOk).answer(rtl::mrOk);
    vcl::ScriptedDialogs dialogs;
    dialogs.press("Выбрать").type(copy + "/DEMO.pack", "OK");
    QString before;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        updater::TfrmTest* form = shownWindow();
        if (!form)
            return;
        // Stopped first, since a click that runs an event loop of its own would let the timer fire
        // into this code again.
        driver.stop();
        before = form->lblDeclInfo->text();
        form->btnDecl->click();        // "Путь установки: " the demo folder
        form->btnPacket->click();      // "Обзор..." DEMO.pack
        if (form->btnUpdate->isVisible())
            form->btnUpdate->click();  // "УСТАНОВИТЬ..."
        else
            form->close();
    });
    // Started before the call, because the ticks are delivered by the event loop that runs inside
    // RunPackwell.
    driver.start(10);
    const int code = RunPackwell(copy);
    QDir::setCurrent(savedCurrent);
    qputenv("XDG_DATA_HOME", savedData);

    EXPECT_EQ(code, 0);
    EXPECT_EQ(before, "НЕ НАЙДЕНО установленной версии АРМ \"Талвир\"");
    QStringList told;
    for (const rtl::Question& q : user.questions())
        told << q.text;
    EXPECT_EQ(told, (QStringList{"Программа АРМ Талвир не найдена. Расположение программы укажите вручную.",
                                 "Возникли проблемы при работе с реестром.",
                                 "Обновление успешно произведено. Обновлено 1 файлов."}));
    EXPECT_TRUE(readAll(copy + "/ver.inf").contains("version=17.01"));
    EXPECT_TRUE(readAll(copy + "/PRINTER/PRNFDEFS.INI_").contains("DEMOUPDATE"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dir.file("data")) +
                              "/applications/АРМ Талвир/Обновление АРМ Талвир.desktop"));

    QProcess inishift;
    inishift.start(QStringLiteral(TALV_BINARY_DIR "/apps/Inishift/Inishift"), {copy + u'/'});
    ASSERT_TRUE(inishift.waitForFinished(30000));
    EXPECT_EQ(inishift.exitCode(), 0);
    // The update left the new settings beside the old ones as PRNFDEFS.INI_; after Inishift the
    // marker is in PRNFDEFS.INI and the underscored copy is gone.
    EXPECT_TRUE(readAll(copy + "/PRINTER/PRNFDEFS.INI").contains("DEMOUPDATE"));
    EXPECT_FALSE(QFile::exists(copy + "/PRINTER/PRNFDEFS.INI_"));
}

}  // namespace
