// The communication settings window over manager folders of the test's own with the fake programs.
#include "CommFixture.h"
#include "exchange/comm/frmSetComm.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/win/IniFile.h"
#include "support/FormScript.h"
#include "support/OwnConfigFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using commtest::CommFolders;

// A manager folder without its configuration and with no stored variant or station, so that every
// test builds up just what it needs. These settings are read by the window when it is built or
// shown, so a test must change them before that.
struct SetCommFolders : CommFolders {
    // As a member it is set up after the CommFolders base and taken down before it, and it is
    // already in force when the constructor's body runs.
    testsupport::OwnConfigFolder ownConfig;
    SetCommFolders() {
        QFile::remove(manager(QStringLiteral("TALVREL.CFG")));
        Settings()->SetTalvrel->TalvrelVersion->Value = QStringLiteral("0");
        Settings()->SetTalvrel->Station->Value = QStringLiteral("0");
    }
    void program(const char* name) const { installManager(QString::fromLatin1(name)); }
    // The content hardly matters to most callers; the presence of the file is what makes the
    // manager count as configured.
    void writeConfig(const QByteArray& text = "ReceivePath=x\r\n") const {
        commtest::writeFile(manager(QStringLiteral("TALVREL.CFG")), text);
    }
};

// Asks whether the widget itself was hidden, not whether it can be seen: isVisible() would also be
// false when a parent is not on show.
bool shown(QWidget* w) {
    return !w->isHidden();
}

TEST(SetComm, TheVariantFoundInTheManagerFolder) {
    // In programs, D puts ZEM.EXE and W puts ZEM_WIN.EXE into the folder. A stored "0" leaves the
    // choice to what is found, and the Windows program wins when both are there. Without an
    // expected variant that check is skipped.
    const struct {
        const char* programs;
        const char* stored;
        bool config;
        const char* variant;
        bool remote, setup, found, notFound;
    } cases[] = {
        {"D", "0", true, "ДОС-Версия", true, false, false, false},
        {"W", "0", true, "WINDOWS-Версия", true, false, false, false},
        {"DW", "0", true, "WINDOWS-Версия", true, false, false, false},
        {"W", "1", true, "ДОС-Версия", true, false, false, false},  // the stored variant stays
        {"D", "2", true, "WINDOWS-Версия", true, false, false, false},
        // The mode view shows the station panel again whenever the manager is not reached over HTTP.
        {"W", "0", false, nullptr, true, true, true, false},
        {"", "0", false, nullptr, true, false, false, true},
    };
    for (const auto& c : cases) {
        // New folders in each round, so that programs and configuration of one case cannot be
        // found by the next.
        SetCommFolders f;
        const std::string programs = c.programs;
        if (programs.find('D') != std::string::npos)
            f.program("ZEM.EXE");
        if (programs.find('W') != std::string::npos)
            f.program("ZEM_WIN.EXE");
        if (c.config)
            f.writeConfig();
        Settings()->SetTalvrel->TalvrelVersion->Value = QString::fromLatin1(c.stored);
        TfrmSetComm w;
        w.show();
        const std::string what = programs + "/" + c.stored;
        if (c.variant) {
            EXPECT_EQ(w.setTalvrelVersion->currentText().toStdString(), c.variant) << what;
        }
        EXPECT_EQ(shown(w.pnlRemote), c.remote) << what;
        // The setup button needs a manager program and no configuration: with the configuration
        // there is nothing to set up, and without a program nothing could do it.
        EXPECT_EQ(shown(w.btnSetupTalvrel), c.setup) << what;
        EXPECT_EQ(shown(w.lblFound), c.found) << what;
        EXPECT_EQ(shown(w.lblNotFound), c.notFound) << what;
    }
}

TEST(SetComm, StationsFromTheNodeFiles) {
    // The stored station counts from 1 and the list from 0, so a stored "2" selects index 1; "0"
    // means none is stored.
    for (const char* stored : {"0", "2"}) {
        SetCommFolders f;
        f.program("ZEM_WIN.EXE");
        f.writeConfig();
        // The label is written in the manager's OEM page: "Узел".
        commtest::writeFile(f.manager(QStringLiteral("NODE001.CFG")), "NodeLabel=first\r\n");
        // The blanks around the label are taken off. The number in front of it comes from the
        // file's name, not from its position: NODE012 is the third entry but reads (012).
        commtest::writeFile(f.manager(QStringLiteral("NODE002.CFG")), "NodeLabel=  second  \r\n");
        commtest::writeFile(f.manager(QStringLiteral("NODE012.CFG")), "NodeLabel=\x93\xa7\xa5\xab\r\n");
        Settings()->SetTalvrel->Station->Value = QString::fromLatin1(stored);
        TfrmSetComm w;
        w.show();
        ASSERT_EQ(w.setStation->count(), 3);
        EXPECT_EQ(w.setStation->itemText(0), QStringLiteral("(001) FIRST"));
        EXPECT_EQ(w.setStation->itemText(1), QStringLiteral("(002) SECOND"));
        // Latin labels are raised to capitals, while the Cyrillic one keeps its small letters.
        EXPECT_EQ(w.setStation->itemText(2), QStringLiteral("(012) Узел"));
        // Without a stored station the third is chosen; a stored one is its position plus one.
        EXPECT_EQ(w.setStation->currentIndex(), std::string(stored) == "0" ? 2 : 1) << stored;
    }
}

TEST(SetComm, TheFolderListFromTheManagersInstallationList) {
    SetCommFolders f;
    const QString second = f.root(QStringLiteral("SECOND"));
    QDir().mkpath(second);
    // The text is written as raw bytes because the key is repeated, which an ini writer would not
    // do. It covers another letter case, a line commented out, a folder that does not exist and
    // blanks around the equals sign.
    commtest::writeFile(QDir(RealPath(win::windowsFolder())).filePath(QStringLiteral("TALVREL.INI")),
                        "[Main]\r\nInstallDir=" + f.manager().toUtf8() + "\r\n;INSTALLDIR=" +
                            second.toUtf8() + "\r\nINSTALLDIR=" + f.root(QStringLiteral("MISSING")).toUtf8() +
                            "\r\nINSTALLDIR = " + second.toUtf8() + "\r\n");
    const struct {
        const char* stored;
        const char* tvlpath;  // nullptr: no INSTALL.INF
        int chosen;
    } cases[] = {{"", nullptr, 1}, {"", "SECOND", 1}, {"", "NOWHERE", 0}};
    for (const auto& c : cases) {
        Settings()->SetTalvrel->TalvrelPath->Value = QString::fromLatin1(c.stored);
        // The program folder is shared by all rounds, so the file of the round before has to go
        // first.
        QFile::remove(RealPath(ProgramDir + QStringLiteral("INSTALL.INF")));
        if (c.tvlpath)
            win::IniFile(ProgramDir + QStringLiteral("INSTALL.INF"))
                .writeString(QStringLiteral("RVK"), QStringLiteral("TVLPATH"),
                             std::string(c.tvlpath) == "SECOND" ? second : QString::fromLatin1(c.tvlpath));
        TfrmSetComm w;
        w.show();
        // Two entries remain of the four lines: the commented one adds nothing and the missing
        // folder is dropped.
        ASSERT_EQ(w.setTalvrelPath->count(), 2);
        EXPECT_EQ(w.setTalvrelPath->itemText(0), f.manager());
        EXPECT_EQ(w.setTalvrelPath->itemText(1), second);
        EXPECT_EQ(w.setTalvrelPath->currentIndex(), c.chosen) << (c.tvlpath ? c.tvlpath : "none");
    }
}

TEST(SetComm, TheHttpOptionAndTheMotto) {
    SetCommFolders f;
    TfrmSetComm w;
    w.show();
    // click() toggles the box and runs its handler as a user would, so each further click below
    // switches the mode back again.
    w.ChkFTP->click();
    EXPECT_EQ(w.setTalvrelVersion->currentText(), QStringLiteral("FTP-соединение"));
    // The motto is filled; the edit's mask (letters and digits) keeps the "_" of "FTP_USER" out.
    EXPECT_TRUE(w.setDeviz->value().startsWith(QStringLiteral("FTP")));
    EXPECT_TRUE(shown(w.btnSettingsRemote));
    EXPECT_FALSE(shown(w.pnlRemote));
    EXPECT_FALSE(shown(w.setTalvrelPath));
    // The relay is looked for under the folder text as typed.
    w.setTalvrelPath->setEditText(StoredFolder(f.manager()));
    w.setTalvrelPathChange();
    EXPECT_EQ(w.lblNotFound->text(), QStringLiteral("Файл ") + StoredFolder(f.manager()) +
                                         QStringLiteral("\\netrelay.exe  не найден !!!"));
    w.ChkFTP->click();
    // With the option off the variant falls back to the DOS one, as no program lies in the folder
    // to suggest another.
    EXPECT_EQ(w.setTalvrelVersion->currentText(), QStringLiteral("ДОС-Версия"));
    EXPECT_FALSE(shown(w.btnSettingsRemote));
    // A motto is kept; leaving the edit takes every blank out.
    w.setDeviz->setValue(QStringLiteral(" ab c"));
    w.ChkFTP->click();
    w.setDeviz->setFocus();
    QFocusEvent out(QEvent::FocusOut);
    // The event is sent directly, because a test window may never get the real keyboard focus and
    // so could not lose it either.
    QApplication::sendEvent(w.setDeviz, &out);
    EXPECT_EQ(w.setDeviz->value().trimmed(), QStringLiteral("ABC"));
    // The mask raises letters to capitals and has ten optional places for letters and digits, so "
    // ab c" can end as ABC and longer mottos are cut to ten.
    EXPECT_EQ(w.setDeviz->editMask(), QStringLiteral(">aaaaaaaaaa;0; "));
}

TEST(SetComm, SetupRunsTheWizardAndWaitsForItsLock) {
    SetCommFolders f;
    f.program("ZEM_WIN.EXE");
    f.program("TVL_WIN.EXE");
    // A lock from an earlier run must not remain: it is checked at the end that the file is gone.
    commtest::writeFile(f.manager(QStringLiteral("COMMGR.LCK")), "stale");
    Settings()->SetTalvrel->TalvrelPath->Value = StoredFolder(f.manager());
    TfrmSetComm w;
    w.show();
    EXPECT_TRUE(shown(w.btnSetupTalvrel));
    // The wizard leaves the configuration behind.
    f.writeConfig();
    w.btnSetupTalvrel->click();
    EXPECT_EQ(f.calls(), QStringList{QStringLiteral("/Wizard")});
    EXPECT_TRUE(shown(w.pnlRemote)) << "the folder was looked at again";
    EXPECT_FALSE(QFileInfo::exists(f.manager(QStringLiteral("COMMGR.LCK"))));
}

TEST(SetComm, ASetupThatNeverRunsIsTold) {
    SetCommFolders f;
    f.program("ZEM.EXE");
    f.program("TALVREL.EXE");
    commtest::writeFile(f.manager(QStringLiteral("NOLOCK")), "");
    Settings()->SetTalvrel->TalvrelPath->Value = StoredFolder(f.manager());
    TfrmSetComm w;
    qint64 now = 0;
    // Each reading of the clock moves it on by 1000, so the wait for the lock runs out after a few
    // readings instead of in real time.
    w.Clock = [&now] { return now += 1000; };
    w.show();
    form_script::FormScript user;
    user.press(QStringLiteral("OK"));
    w.btnSetupTalvrel->click();
    EXPECT_EQ(user.texts(),
              QStringList{QStringLiteral("Ошибка запуска конфигурации коммуникационного менеджера")});
    // The log shows that the program was started. The message therefore comes from the lock that
    // never appeared, not from a failed start.
    EXPECT_TRUE(QFileInfo::exists(f.manager(QStringLiteral("CALLS.LOG")))) << "TALVREL.EXE ran";
}

TEST(SetComm, ClosingWithChangesAsks) {
    // The third case leaves the window open, so its result is not checked and -1 is a mere filler.
    const struct {
        const char* answer;
        bool saved;
        bool closed;
        int result;
    } cases[] = {{"Да", true, true, QDialog::Accepted},
                 {"Нет", false, true, QDialog::Rejected},
                 {"Отмена", false, false, -1}};
    for (const auto& c : cases) {
        SetCommFolders f;
        form_script::FormScript user;
        int result = -1;
        bool closed = false;
        // The settings window comes first and is worked by this function; the question raised by
        // btnClose comes second and takes the answer queued after it. click() returns once the
        // question has been answered.
        user.act([&](QDialog& d) {
            auto& w = static_cast<TfrmSetComm&>(d);
            w.setDeviz->setValue(QStringLiteral("NEWMOTTO"));
            w.btnClose->click();
            closed = !w.isVisible();
            if (!closed)
                w.QDialog::done(QDialog::Rejected);
        });
        user.press(QString::fromUtf8(c.answer));
        TfrmSetComm w;
        result = w.Execute() ? QDialog::Accepted : QDialog::Rejected;
        // Text 0 belongs to the settings window and text 1 to the question. value() gives an empty
        // text if no question came, so the check fails instead of reading past the end.
        EXPECT_EQ(user.texts().value(1), QStringLiteral("Сохранить внесенные изменения ?")) << c.answer;
        EXPECT_EQ(closed, c.closed) << c.answer;
        if (c.closed) {
            EXPECT_EQ(result, c.result) << c.answer;
        }
        // Both the settings in memory and the file are checked: a refused change must reach
        // neither.
        EXPECT_EQ(Settings()->SetTalvrel->Deviz->Value == u"NEWMOTTO", c.saved) << c.answer;
        EXPECT_EQ(
            win::IniFile(WorkDir + QStringLiteral("TALVIR.INI"))
                    .readString(QStringLiteral("Talvrel"), QStringLiteral("Deviz"), QString()) == u"NEWMOTTO",
            c.saved)
            << c.answer;
    }
}

TEST(SetComm, EscSavesAndClosesWithCancel) {
    SetCommFolders f;
    // A key that the window does not know. Saving must clear it out of the section, which shows
    // that old content is not simply written over key by key.
    win::IniFile(WorkDir + QStringLiteral("TALVIR.INI"))
        .writeString(QStringLiteral("Talvrel"), QStringLiteral("Reclaim"), QStringLiteral("1"));
    form_script::FormScript user;
    user.act([](QDialog& d) {
        auto& w = static_cast<TfrmSetComm&>(d);
        w.setInterval->setValue(25);
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    TfrmSetComm w;
    // Esc reports a cancel to the caller although the settings were saved, so a false result does
    // not mean that nothing changed.
    EXPECT_FALSE(w.Execute());
    EXPECT_EQ(user.asked().size(), 1u) << "saved, so nothing to ask";
    // Opened after the window has closed, so that it reads what was saved.
    const win::IniFile ini(WorkDir + QStringLiteral("TALVIR.INI"));
    EXPECT_EQ(ini.readString(QStringLiteral("Talvrel"), QStringLiteral("Interval"), QString()),
              QStringLiteral("25"));
    EXPECT_FALSE(ini.value(QStringLiteral("Talvrel"), QStringLiteral("Reclaim")).has_value());
}

TEST(SetComm, TheHttpSettingsButtonOpensTheRemoteCheckSettings) {
    SetCommFolders f;
    // A stored "3" brings the window up in the HTTP mode, without a click on the option; it must
    // be set before the window is built.
    Settings()->SetTalvrel->TalvrelVersion->Value = QStringLiteral("3");
    TfrmSetComm w;
    w.show();
    ASSERT_TRUE(shown(w.btnSettingsRemote));
    form_script::FormScript user;
    QString opened;
    user.act([&](QDialog& d) {
        opened = d.objectName();
        // The settings dialog opens inside click(), so it has to be closed here for the test to go
        // on. Its name is noted first and compared afterwards.
        d.reject();
    });
    w.btnSettingsRemote->click();
    EXPECT_EQ(opened, QStringLiteral("frmSettingsRMI"));
}

}  // namespace
