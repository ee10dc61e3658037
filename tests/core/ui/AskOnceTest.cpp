/*
 * Checks that a question can be answered once and then skipped, with scripted dialog answers in
 * place of a user and a registry store kept in a temporary folder. The fixture redirects the
 * config folder, builds a store and registers it, so an answer travels from the scripted press
 * through AskOnceEx into the "Confirmations" section, where the tests read it back. The tick box
 * has its own saved state in the nested "CHECKED" section. The last test runs with no store and
 * expects no file.
 */
#include "core/ui/AskOnce.h"

#include "core/ui/MessageDialogEx.h"
#include "platform/win/Registry.h"
#include "support/LookingUser.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The user's config folder, and with it the registry store, in a temporary folder while it lives.
class ConfigHome {
  public:
    ConfigHome() : previous_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir_.path()));
    }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", previous_); }

  private:
    testsupport::TempDir dir_;
    QByteArray previous_;
};

class AskOnceTest : public ::testing::Test {
  protected:
    // The store is registered by address, so it is set once ini_ exists and withdrawn in the
    // destructor body, before ini_ is destroyed.
    AskOnceTest() { SetConfirmationsStore(&ini_); }
    ~AskOnceTest() override { SetConfirmationsStore(nullptr); }

    int askExit() {
        // The box starts unticked, and the closing list names the answers that are not remembered
        // even when it is ticked.
        return AskOnceEx("AppTerminate", "Вы действительно хотите закончить\r  работу с программой ?",
                         mdtConfirmation, rtl::mbYes | rtl::mbNo | rtl::mbCancel, {}, QString(), false,
                         QString(), {rtl::mrNo, rtl::mrCancel});
    }
    QString stored(const QString& section) const {
        return ini_.readString(section, "AppTerminate", "<none>");
    }

    // Declared before ini_, so the folder is redirected before the store is built and put back
    // after the store is gone.
    ConfigHome home_;
    win::RegistryIniFile ini_{win::RegistryRoot::CurrentUser, "/opt/talv/TALVIR.ini"};
};

TEST_F(AskOnceTest, RememberedAnswerComesBackWithoutAWindowUntilTheSectionIsCleared) {
    vcl::ScriptedDialogs user;
    user.pressChecked("Да", true);
    EXPECT_EQ(askExit(), rtl::mrYes);
    EXPECT_EQ(stored("Confirmations"), "6");
    EXPECT_EQ(askExit(), rtl::mrYes);
    EXPECT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].checkBoxText, "Больше не спрашивать");

    ini_.eraseSection("Confirmations");
    user.press("Нет");
    EXPECT_EQ(askExit(), rtl::mrNo);
    EXPECT_EQ(user.asked().size(), 2u);
}

TEST_F(AskOnceTest, StorageRules) {
    const struct {
        const char* what;
        bool tick;
        const char* press;
        int answer;
        const char* remembered;  // in "Confirmations"
        const char* box;         // in "Confirmations\CHECKED"
    } cases[] = {
        {"ticked yes is kept", true, "Да", rtl::mrYes, "6", "1"},
        {"ticked no, never remembered: only the box", true, "Нет", rtl::mrNo, "<none>", "1"},
        {"ticked cancel, never remembered", true, "Отмена", rtl::mrCancel, "<none>", "1"},
        {"unticked yes: only the box", false, "Да", rtl::mrYes, "<none>", "0"},
    };
    for (const auto& c : cases) {
        // Erasing "Confirmations" resets the nested CHECKED section as well: the case before may
        // have left "1" there, yet the first window is expected to open unticked.
        ini_.eraseSection("Confirmations");
        QList<bool> shownTicked;
        LookingUser user([&](QDialog& d) { shownTicked << d.findChild<QCheckBox*>()->isChecked(); });
        // The second answer serves the repeat call below. In the first case it stays unused,
        // because the remembered 6 answers without a window.
        user.scripted.pressChecked(c.press, c.tick).press("Отмена");
        EXPECT_EQ(askExit(), c.answer) << c.what;
        EXPECT_EQ(stored("Confirmations"), c.remembered) << c.what;
        EXPECT_EQ(stored("Confirmations\\CHECKED"), c.box) << c.what;
        // Asked again unless kept, with the box as it was left.
        askExit();
        if (QString(c.remembered) == "<none>")
            EXPECT_EQ(shownTicked, QList<bool>({false, c.tick})) << c.what;
        else
            EXPECT_EQ(shownTicked, QList<bool>({false})) << c.what;
    }
}

TEST_F(AskOnceTest, ZeroOrUnreadableStoredAnswerAsksAgainWithTheDefaultTick) {
    QList<bool> shownTicked;
    LookingUser user([&](QDialog& d) { shownTicked << d.findChild<QCheckBox*>()->isChecked(); });
    for (const char* text : {"0", "да"}) {
        ini_.writeString("Confirmations", "DeleteGoodNumber", text);
        user.scripted.pressChecked("OK", false);
        EXPECT_EQ(AskOnce("DeleteGoodNumber", "Удалить из декларации товар № 3", mdtConfirmation,
                          rtl::mbOK | rtl::mbCancel, {}, QString(), true, "Больше не выводить это сообщение"),
                  rtl::mrOk);
        // The unticked press leaves a saved box state, which would replace the default tick of
        // true in the second round.
        ini_.deleteKey("Confirmations\\CHECKED", "DeleteGoodNumber");
    }
    EXPECT_EQ(shownTicked, QList<bool>({true, true}));
    EXPECT_EQ(user.scripted.asked()[1].checkBoxText, "Больше не выводить это сообщение");
}

TEST(AskOnce, WithoutAStoreAsksEveryTimeAndKeepsNothing) {
    // Gives the file check at the end an empty folder, so the user's own registry store cannot
    // make it fail.
    ConfigHome home;
    vcl::ScriptedDialogs user;
    user.pressChecked("OK", true).press("OK");
    AskOnce("FIELD DISABLED", "В этом режиме поле не заполняется", mdtInformation, rtl::mbOK);
    AskOnce("FIELD DISABLED", "В этом режиме поле не заполняется", mdtInformation, rtl::mbOK);
    EXPECT_EQ(user.asked().size(), 2u);
    EXPECT_FALSE(QFile::exists(win::registryStorePath()));
}

}  // namespace
