/*
 * Runs the remote check's settings dialog against a remote.ini in a temporary folder and compares
 * its controls with the file. Each test writes its keys before it builds the form on that folder,
 * then gives a FormScript the user's steps, which run during Execute. The file is then read back
 * to see what was saved. GoogleTest makes a new fixture for every test, but the rounds of a loop
 * within one test share the file.
 */
#include "exchange/remotecheck/frmSettingsRMI.h"

#include "exchange/remotecheck/PasswordStore.h"
#include "platform/rtl/Questions.h"
#include "platform/win/IniFile.h"
#include "support/FormScript.h"
#include "support/OwnConfigFolder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class SettingsWindow : public ::testing::Test {
  protected:
    QString folder() const { return QString::fromStdString(dir_.path()) + u'/'; }
    win::IniFile ini() const { return win::IniFile(folder() + QStringLiteral("remote.ini")); }
    // A missing key gives "(none)", so it can be told from a key stored with empty text.
    QString value(const char* section, const char* key) const {
        return ini()
            .value(QString::fromLatin1(section), QString::fromLatin1(key))
            .value_or(QStringLiteral("(none)"));
    }
    void write(const char* section, const char* key, const QString& v) {
        ini().writeString(QString::fromLatin1(section), QString::fromLatin1(key), v);
    }

    testsupport::OwnConfigFolder config_;
    testsupport::TempDir dir_;
};

}  // namespace

TEST_F(SettingsWindow, ShowsTheFileAndWritesItBackOnlyAfterAChange) {
    write("Connection", "host", "check.example");
    write("Connection", "port", "8443");
    write("Connection", "password", "plain");
    write("Proxy", "proxyip", "10.0.0.1");
    write("Declarant", "declarant", "Иванов");
    TfrmSettingsRMI form(folder());
    EXPECT_EQ(form.edHost->text(), QStringLiteral("check.example"));
    EXPECT_EQ(form.edPort->text(), QStringLiteral("8443"));
    EXPECT_EQ(form.edResource->text(), QString());
    EXPECT_EQ(form.edProxyPort->text(), QString());
    EXPECT_EQ(form.edPassword->text(), QStringLiteral("plain"));
    EXPECT_EQ(form.edPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.edDeclarant->text(), QStringLiteral("Иванов"));
    // A missing ssl key leaves the box clear, unlike a key with empty text, which ticks it.
    EXPECT_FALSE(form.chbSSL->isChecked());
    EXPECT_FALSE(form.btnApply->isEnabled());
    form_script::FormScript user;
    user.act([&](QDialog&) {
        // setText emits textChanged but not textEdited, so Apply has to react to changes made by
        // code as well.
        form.edResource->setText(QStringLiteral("/rmi"));
        EXPECT_TRUE(form.btnApply->isEnabled());
        form.btnApply->click();
    });
    form.Execute();
    EXPECT_EQ(value("Connection", "resource"), QStringLiteral("/rmi"));
    EXPECT_EQ(value("Connection", "ssl"), QStringLiteral("0"));
    // The empty field is saved as an empty value; had the key been left out, this would read
    // "(none)".
    EXPECT_EQ(value("Proxy", "proxyport"), QString());
    // The plain password is protected at this save.
    const QString stored = value("Connection", "password");
    EXPECT_TRUE(stored.startsWith(password_store::kPrefix)) << stored.toStdString();
    EXPECT_EQ(password_store::Unprotect(stored), QStringLiteral("plain"));
    EXPECT_EQ(TfrmSettingsRMI(folder()).edPassword->text(), QStringLiteral("plain"));
}

TEST_F(SettingsWindow, CancelAsksWhetherToSaveAChange) {
    for (const int answer : {rtl::mrYes, rtl::mrNo}) {
        // The mrYes round leaves "new" in the file. Without this reset the mrNo form would open
        // with "new", and setting the same text would change nothing to ask about.
        write("Connection", "host", "old");
        TfrmSettingsRMI form(folder());
        rtl::ScriptedQuestioner questions;
        questions.answer(answer);
        form_script::FormScript user;
        user.act([&](QDialog&) {
            form.edHost->setText(QStringLiteral("new"));
            form.btnCancel->click();
        });
        form.Execute();
        ASSERT_EQ(questions.questions().size(), 1u);
        EXPECT_EQ(questions.questions()[0].text, QStringLiteral("Настройки были изменены, сохранить ?"));
        EXPECT_EQ(questions.questions()[0].kind, rtl::DlgKind::Information);
        EXPECT_EQ(value("Connection", "host"),
                  answer == rtl::mrYes ? QStringLiteral("new") : QStringLiteral("old"));
    }
    // Nothing changed: nothing asked.
    TfrmSettingsRMI form(folder());
    rtl::ScriptedQuestioner none;
    form_script::FormScript user;
    user.press(QStringLiteral("Отмена"));
    form.Execute();
    EXPECT_TRUE(none.questions().empty());
}

TEST_F(SettingsWindow, EveryValueButZeroShowsSslOnAndSavesOne) {
    const struct {
        const char* stored;
        bool ticked;
        const char* saved;
    } cases[] = {{"0", false, "0"}, {"1", true, "1"}, {"2", true, "1"}, {"yes", true, "1"}, {"", true, "1"}};
    for (const auto& c : cases) {
        write("Connection", "ssl", QString::fromLatin1(c.stored));
        TfrmSettingsRMI form(folder());
        EXPECT_EQ(form.chbSSL->isChecked(), c.ticked) << c.stored;
        form_script::FormScript user;
        user.act([&](QDialog&) {
            // Another field is edited so that Apply saves while the box stays untouched. The text
            // differs in each round ("login 0", then "login 1") because the last one is already in
            // the file, and the same text again would be no change.
            form.edLogin->setText(QStringLiteral("login ") + QString::fromLatin1(c.stored));
            form.btnApply->click();
        });
        form.Execute();
        EXPECT_EQ(value("Connection", "ssl"), QString::fromLatin1(c.saved)) << c.stored;
    }
}
