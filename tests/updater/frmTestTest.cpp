#include "updater/frmTest.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/Registry.h"
#include "platform/win/ReplaceFiles.h"
#include "platform/win/StoredPath.h"
#include "support/OwnConfigFolder.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"
#include "updater/PacketSignature.h"
#include "updater/PacketWriter.h"
#include "updater/Shortcuts.h"
#include "updater/frmProc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "Cp1251Text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using namespace updater;
using win::Registry;
using win::RegistryRoot;

// 240 characters, the length a packet key must have; the settings file and the packet writer share
// it, so the window can read what the tests write.
const QByteArray kWindowKey = QByteArray("W").repeated(240);
const QString kRegistryKey = QStringLiteral("Software\\brightmoor");

using updater_tests::cp1251;

// A file that cannot be opened reads as (none), which keeps a missing file apart from an empty one
// in a failed comparison.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// An installation of talv_zrn at a version, the registry pointing at it, a packet key, shortcut folders.
class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        install = QString::fromStdString(dir.file("INSTALL"));
        testsupport::writeFile(install + "/talv_zrn", "old program");
        testsupport::writeFile(install + "/APPS/CONVZRN.INI", "old ini");
        testsupport::writeFile(install + "/ver.inf", "[main]\r\nrelease=2.00\r\nversion=17.00\r\ndate=01.06.2026\r\n");
        Registry::writeString(RegistryRoot::CurrentUser, kRegistryKey, "path", StoredFolder(install));
        settings = QString::fromStdString(dir.file("Packwell.ini"));
        testsupport::writeFile(settings, "[Packet]\r\nKey=" + kWindowKey + "\r\n");
        folders = {QString::fromStdString(dir.file("Desktop")), QString::fromStdString(dir.file("Applications"))};
    }
    // A packet of the description's lines (UTF-8 here, Windows-1251 in the packet) and the files given.
    QString packet(const QStringList& description, const QMap<QString, QByteArray>& files,
                   const QString& executable = QString()) {
        const QString source = QString::fromStdString(dir.file("SRC"));
        // Cleared first, because a test may build several packets and files of an earlier one
        // would otherwise be packed again.
        QDir(source).removeRecursively();
        for (auto it = files.begin(); it != files.end(); ++it)
            testsupport::writeFile(source + u'/' + it.key(), it.value());
        // The mark is set on the source file so that a test can check it survives packing and
        // installing.
        if (!executable.isEmpty())
            QFile::setPermissions(source + u'/' + executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString file = QString::fromStdString(dir.file("P.pack"));
        QString error;
        // The private key is thrown away after signing; this works because the window's settings
        // name no public key to check it against.
        EXPECT_TRUE(WritePacket(cp1251(description.join("\r\n")), source, file, {kWindowKey, {}},
                                MakePacketKeyPair().privateKey, error))
            << error.toStdString();
        return file;
    }
    // The order of the lines matters: one test replaces the second, the registry key, by its
    // index. By default the packet suits any installed version.
    QStringList programPacket(const QString& version, const QString& forVer = "0.0.0.0") {
        return {"[ver_updater]=1.4",     "[registry]=Software\\brightmoor", "[ver_update]=" + version,
                "[ver_date]=15.12.2026", "[for_ver]=" + forVer,            "[note]=Исправления<br>Новые формы",
                "[make_update_decl]=1",  "[link_name]=АРМ Талвир 2",      "[prg_folder_name]=АРМ Талвир 2"};
    }
    // The window on screen with what it found shown; the messages it gave go to the scripted user.
    std::unique_ptr<TfrmTest> open() {
        // ShowFound is called here directly, so the installation has been examined and shown by
        // the time the window is returned. Messages appear during that call, so their answers must
        // be queued before it.
        auto w = std::make_unique<TfrmTest>(settings, folders);
        w->show();
        w->ShowFound();
        return w;
    }
    void choosePacket(TfrmTest& w, const QString& file) {
        vcl::ScriptedDialogs user;
        // The script has to exist before the click, which opens the dialog and returns once the
        // file is typed and OK pressed.
        user.type(file, "OK");
        w.btnPacketClick();
    }

    testsupport::OwnConfigFolder config;
    testsupport::TempDir dir;
    QString install;
    QString settings;
    TShortcutFolders folders;
};

TEST_F(Window, ShowsTheInstalledProgramInEachState) {
    rtl::ScriptedQuestioner user;
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Менеджер версий программы АРМ \"Талвир\"    ver. 2.00");
    EXPECT_EQ(w->lblDeclInfo->text(), "АРМ ТАЛВИР : \nверсия : 2.00.17.00\nдата : 01.06.2026\n");
    EXPECT_TRUE(w->lblDeclInfo->styleSheet().contains("blue"));
    EXPECT_EQ(w->lblBaseInfo->text(), "БАЗА ДАННЫХ:\nверсия : неизвестная\nдата : неизвестная");
    EXPECT_EQ(w->lblPathForInstall->text(), install);
    EXPECT_TRUE(w->btnPacket->isVisible());
    EXPECT_FALSE(w->btnUpdate->isVisible());

    // Without a date the window says it is unknown, while the version is still shown, here with
    // the suffix (16).
    testsupport::writeFile(install + "/ver.inf", "[main]\r\nrelease=2.00\r\nversion=04.15\r\n");
    w = open();
    EXPECT_EQ(w->lblDeclInfo->text(), "АРМ ТАЛВИР : \nверсия : 2.00.04.15(16)\nдата : неизвестная\n");

    // Without ver.inf no version is known, but the program is there, so packets can still be
    // chosen and no question is asked.
    QFile::remove(install + "/ver.inf");
    w = open();
    EXPECT_EQ(w->lblDeclInfo->text(), "АРМ \"Талвир\" версия неизвестна");
    EXPECT_EQ(w->lblWarning->text(), "Найдена старая версия АРМ \"Талвир\".");
    EXPECT_EQ(w->lblBaseInfo->text(), "БАЗА ДАННЫХ: дата последнего обновления не известна");
    EXPECT_TRUE(w->btnPacket->isVisible());
    EXPECT_TRUE(user.questions().empty());

    // With the program gone a message asks for the folder, and the packet button stays hidden
    // until a folder with the program is chosen.
    QFile::remove(install + "/talv_zrn");
    user.answer(rtl::mrOk);
    w = open();
    EXPECT_EQ(w->lblDeclInfo->text(), "НЕ НАЙДЕНО установленной версии АРМ \"Талвир\"");
    EXPECT_TRUE(w->lblDeclInfo->styleSheet().contains("red"));
    EXPECT_EQ(w->lblWarning->text(), "АРМ \"Талвир НЕ НАЙДЕН ! \"");
    EXPECT_EQ(w->lblPathForInstall->text(), "Место расположения АРМ Талвир ");
    EXPECT_TRUE(w->btnDecl->isVisible());
    EXPECT_FALSE(w->btnPacket->isVisible());
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, "Программа АРМ Талвир не найдена. Расположение программы укажите вручную.");

    // The folder chosen by hand holds the program: the packet controls come.
    testsupport::writeFile(install + "/talv_zrn", "old program");
    vcl::ScriptedDialogs chooser;
    chooser.press("Выбрать");
    // The path is set beforehand because the script presses the button without entering a folder.
    w->CurVer.Path = StoredFolder(install);
    w->btnDeclClick();
    EXPECT_TRUE(w->btnPacket->isVisible());
    // State 0: the program was found in the chosen folder, but ver.inf was removed above and gives
    // no version.
    EXPECT_EQ(w->CurVer.State, 0);
}

TEST_F(Window, ShowsAnAcceptedPacketAgainstTheInstalledVersion) {
    rtl::ScriptedQuestioner user;
    // One window serves all the cases, so each new packet must replace the warning and the button
    // text of the one before.
    auto w = open();
    struct Case {
        const char* what;
        QStringList description;
        QString warning;
        QString button;
    };
    const Case cases[] = {
        {"newer, made for any version", programPacket("2.00.17.01"), "", "УСТАНОВИТЬ..."},
        {"equal", programPacket("2.00.17.00"), "Данная версия АРМ \"Талвир\" уже установлена на Вашем компьютере.",
         "Обновить повторно..."},
        {"lower", programPacket("2.00.16.99"),
         "Данная версия АРМ \"Талвир\" ниже, чем установленная на Вашем компьютере.", "Всё равно обновить ..."},
        {"made for other versions", programPacket("2.00.17.01", "2.00.16.05<br>2.00.16.06"),
         "Обновление может некорректно работать на текущей версии АРМ \"Талвир\". Обновление разработано для "
         "версий :   2.00.16.05 ;  2.00.16.06",
         "УСТАНОВИТЬ..."},
        {"no program update", {"[ver_updater]=1.4", "[note]=База"},
         "Данная версия БАЗЫ ДАННЫХ уже установлена на Вашем компьютере.", "Обновить повторно..."},
    };
    for (const Case& c : cases) {
        choosePacket(*w, packet(c.description, {{"talv_zrn", "new"}}));
        // A refused packet leaves none in the window, and the checks below would then compare
        // texts of the wrong state.
        ASSERT_NE(w->Packet(), nullptr) << c.what;
        EXPECT_EQ(w->lblWarning->text(), c.warning) << c.what;
        EXPECT_EQ(w->lblWarning->isVisible(), !c.warning.isEmpty()) << c.what;
        EXPECT_EQ(w->btnUpdate->text(), c.button) << c.what;
        EXPECT_TRUE(w->btnUpdate->isVisible()) << c.what;
    }
    // The last row left a database packet in the window, so a program packet is chosen again
    // before its description is checked.
    choosePacket(*w, packet(programPacket("2.00.17.01"), {{"talv_zrn", "new"}}));
    EXPECT_EQ(w->memInfo->toPlainText(), "Обновление АРМ ТАЛВИР:\nВерсия 2.00.17.01  от 15.12.2026\nИсправления\nНовые формы");
    EXPECT_TRUE(user.questions().empty());
}

TEST_F(Window, InstallsThePacketRecordsTheVersionAndRenamesTheShortcuts) {
    // The two desktop names differ in letter case and ending, yet both begin with the old program
    // name; the menu folder holds an entry for the program and one for removing it.
    testsupport::writeFile(folders.desktop + "/АРМ Талвир.desktop", "[Desktop Entry]\nName=АРМ Талвир\n");
    testsupport::writeFile(folders.desktop + "/арм талвир копия.desktop", "[Desktop Entry]\nName=копия\n");
    testsupport::writeFile(folders.applications + "/АРМ Талвир/АРМ Талвир.desktop", "[Desktop Entry]\nName=x\n");
    testsupport::writeFile(folders.applications + "/АРМ Талвир/Uninstall АРМ Талвир.desktop", "[Desktop Entry]\n");
    Registry::createKey(RegistryRoot::CurrentUser, kRegistryKey);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    auto w = open();
    // The names are spelt in different ways on purpose: apps/convzrn.ini must replace the existing
    // APPS/CONVZRN.INI, and a backslash must become a folder boundary. The last argument marks the
    // new program as executable.
    choosePacket(*w, packet(programPacket("2.00.17.01"),
                            {{"talv_zrn", "new program"}, {"apps/convzrn.ini", "new ini"},
                             {"PRINTER\\PRNFDEFS.INI_", "new defs"}},
                            "talv_zrn"));
    ASSERT_NE(w->Packet(), nullptr);
    // Runs the whole installation: files, registry, ver.inf and shortcuts are finished and the
    // closing message answered when the click returns.
    w->btnUpdate->click();
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, "Обновление успешно произведено. Обновлено 3 файлов.");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(readAll(install + "/talv_zrn"), "new program");
    EXPECT_TRUE(QFileInfo(install + "/talv_zrn").isExecutable());
    EXPECT_EQ(readAll(install + "/APPS/CONVZRN.INI"), "new ini");
    // On a file system that tells letter case apart, a second folder in lower case would show that
    // the existing one had not been matched.
    EXPECT_FALSE(QFile::exists(install + "/apps"));
    EXPECT_EQ(readAll(install + "/PRINTER/PRNFDEFS.INI_"), "new defs");
    EXPECT_EQ(Registry::readString(RegistryRoot::CurrentUser, kRegistryKey, "version").value_or(""), "17.01");
    EXPECT_EQ(Registry::readString(RegistryRoot::CurrentUser, kRegistryKey, "date").value_or(""), "15.12.2026");
    EXPECT_TRUE(readAll(install + "/ver.inf").contains("version=17.01"));
    // Hidden entries are listed too, so a temporary file or a saved copy left by the replacement
    // would make this fail.
    EXPECT_EQ(QDir(install).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"APPS", "PRINTER", "talv_zrn", "ver.inf"}));
    // Of two desktop entries the first takes the name; the second stays as it was.
    EXPECT_TRUE(readAll(folders.desktop + "/АРМ Талвир 2.desktop").contains("Name=АРМ Талвир 2"));
    EXPECT_EQ(QDir(folders.desktop).entryList(QDir::Files).size(), 2);
    // The menu folder itself takes the name given by the packet, and the entries in it are renamed
    // along with it.
    const QString menu = folders.applications + "/АРМ Талвир 2";
    EXPECT_TRUE(QFile::exists(menu + "/АРМ Талвир 2.desktop"));
    EXPECT_TRUE(QFile::exists(menu + "/Uninstall АРМ Талвир 2.desktop"));
    // Besides the renamed entries the folder gets a new one that starts the updater, pointing at
    // the program now running, which here is the test.
    const QByteArray entry = readAll(menu + "/Обновление АРМ Талвир.desktop");
    EXPECT_TRUE(entry.contains("Comment=Обновление программы АРМ Талвир"));
    EXPECT_TRUE(entry.contains("Exec=" + DesktopExec(QCoreApplication::applicationFilePath()).toUtf8()));
}

TEST_F(Window, APacketThatIsNoProgramUpdatePlacesTheUpdatersEntryInTheCurrentFolder) {
    const QString current = QString::fromStdString(dir.file("CURRENT"));
    QDir().mkpath(current);
    const QString saved = QDir::currentPath();
    // The entry goes to the current folder of the process, so the test moves to one of its own and
    // returns before the first ASSERT, which could leave the test early.
    QDir::setCurrent(current);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    auto w = open();
    choosePacket(*w, packet({"[ver_updater]=1.4", "[note]=База"}, {{"DBF/NEW.DBF", "table"}}));
    w->btnUpdate->click();
    QDir::setCurrent(saved);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, "Обновление успешно произведено. Обновлено 1 файлов.");
    EXPECT_EQ(readAll(install + "/DBF/NEW.DBF"), "table");
    EXPECT_TRUE(QFile::exists(current + "/Обновление АРМ Талвир.desktop"));
    // Without the program flag the files are installed, but the recorded version stays at 17.00.
    EXPECT_TRUE(readAll(install + "/ver.inf").contains("version=17.00"));
    // The menu folder is not even created for such a packet.
    EXPECT_FALSE(QDir(folders.applications).exists());
}

TEST_F(Window, AMissingRegistryKeyIsToldAndTheRestStillHappens) {
    rtl::ScriptedQuestioner user;
    // Two messages are expected, the registry's failure and then the success, and each needs its
    // answer.
    user.answer(rtl::mrOk).answer(rtl::mrOk);
    auto w = open();
    QStringList description = programPacket("2.00.17.01");
    // Index 1 is the registry line of programPacket; the other lines stay as they are.
    description[1] = "[registry]=Software\\missing";
    choosePacket(*w, packet(description, {{"talv_zrn", "new program"}}));
    w->btnUpdate->click();
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(user.questions()[0].text, "Возникли проблемы при работе с реестром.");
    EXPECT_EQ(user.questions()[1].text, "Обновление успешно произведено. Обновлено 1 файлов.");
    // The failure in the registry does not stop ver.inf from being brought up to date, and the
    // missing key is not created.
    EXPECT_TRUE(readAll(install + "/ver.inf").contains("version=17.01"));
    EXPECT_FALSE(Registry::keyExists(RegistryRoot::CurrentUser, "Software\\missing"));
}

TEST_F(Window, AFailingWriteChangesNothingAndEndsTheProgram) {
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    auto w = open();
    choosePacket(*w, packet(programPacket("2.00.17.01"), {{"talv_zrn", "new program"}, {"APPS/CONVZRN.INI", "new"}}));
    // The hook returns an error number to make a step fail and 0 to let it go on. Only putting
    // talv_zrn in its place fails, so the other file may already have been replaced and must then
    // be restored.
    win::setReplaceHook([](win::ReplaceStep step, const std::string&, const std::string& to) {
        return step == win::ReplaceStep::Place && to.ends_with("talv_zrn") ? EACCES : 0;
    });
    w->btnUpdate->click();
    // The hook is taken out as soon as the click returns, before any assertion can end the test
    // and leave it set for the others.
    win::setReplaceHook(nullptr);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, "Возникли ошибки при распаковке данных...");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(readAll(install + "/talv_zrn"), "old program");
    EXPECT_EQ(readAll(install + "/APPS/CONVZRN.INI"), "old ini");
    // Neither the new files nor any hidden remains of the attempt may stay in the folder.
    EXPECT_EQ(QDir(install).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"APPS", "talv_zrn", "ver.inf"}));
}

TEST_F(Window, AFolderLinkedOutOfTheInstallationIsNotWrittenThrough) {
    const QString outside = QString::fromStdString(dir.file("OUTSIDE"));
    QDir().mkpath(outside);
    QDir(install + "/APPS").removeRecursively();
    // APPS now leads to a folder outside the installation, so writing APPS/CONVZRN.INI by its
    // plain path would create a file there.
    QFile::link(outside, install + "/APPS");
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    auto w = open();
    choosePacket(*w, packet(programPacket("2.00.17.01"), {{"talv_zrn", "new program"}, {"APPS/CONVZRN.INI", "new"}}));
    w->btnUpdate->click();
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, "Возникли ошибки при распаковке данных...");
    EXPECT_TRUE(QDir(outside).isEmpty());
    // The update is abandoned as a whole: the program is unchanged too, although its own place
    // lies within the installation.
    EXPECT_EQ(readAll(install + "/talv_zrn"), "old program");
}

TEST(TfrmProc, ADotPerTickEmptiedPastSixty) {
    TfrmProc busy;
    // Sixty ticks fill the label with sixty dots; the next one empties it instead of adding a dot,
    // and the count starts again.
    for (int i = 0; i < 60; ++i)
        busy.Tick();
    EXPECT_EQ(busy.lblProgress->text(), QString(60, u'.'));
    busy.Tick();
    EXPECT_EQ(busy.lblProgress->text(), "");
    // Puts one dot in the label, so that the empty text at the end shows it was cleared by showing
    // and hiding the window.
    busy.Tick();
    busy.show();
    EXPECT_TRUE(busy.Timer1->isActive());
    busy.hide();
    EXPECT_FALSE(busy.Timer1->isActive());
    EXPECT_EQ(busy.lblProgress->text(), "");
}

TEST(DesktopExec, QuotesTheProgramAsDesktopEntriesReadIt) {
    EXPECT_EQ(DesktopExec("/opt/talv/Packwell"), "\"/opt/talv/Packwell\"");
    // Two layers of escaping apply, one for the quoted argument and one for the string value of a
    // desktop entry. A dollar sign first gets one backslash, which is then doubled; a quote is
    // treated alike, and a backslash ends up as four. The percent sign is doubled, as it would
    // otherwise begin a field code, and the space needs nothing inside the quotes.
    EXPECT_EQ(DesktopExec("/a b/$x\"y%z\\w"), "\"/a b/\\\\$x\\\\\"y%%z\\\\\\\\w\"");
}

}  // namespace
