/*
 * Checks the dialog that offers a list of texts as buttons and returns the number of the one
 * pressed, or 0 when it is closed without a choice. Scripted users press a button by its caption;
 * where a test must see the real window, a callback inspects it while it is open and may close it.
 * The later tests add a check box and a registry store, so that a ticked choice is written under
 * the caller's key and returned next time without a window.
 */
#include "core/ui/ChoiceDialog.h"

#include "core/ui/AskOnce.h"
#include "platform/win/Registry.h"
#include "support/LookingUser.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// An item is "caption|hint", and without a bar it has no hint. The blank second item gets no
// button but still uses up number 2, so "Дата" answers 4.
const QStringList kMacros = {"№ ГТД|Номер ГТД, к которой\rприлагается данная опись", "",
                             "архивный № описи|архивный № описи", "Дата"};

void pressEscape(QDialog& d) {
    // sendEvent delivers the key before it returns, so a caller can check at once whether the
    // window is still open.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &esc);
}

TEST(ChoiceDialog, PressedButtonGivesItsPlaceFromOneAndBlankItemsKeepTheirPlace) {
    const struct {
        const char* press;
        int answer;
    } cases[] = {{"№ ГТД", 1}, {"архивный № описи", 3}, {"Дата", 4}};
    for (const auto& c : cases) {
        vcl::ScriptedDialogs user;
        user.press(c.press);
        EXPECT_EQ(ChoiceDialog(false, "Выберите макрос", QString(), kMacros), c.answer) << c.press;
        EXPECT_EQ(user.asked()[0].buttons, QStringList({"№ ГТД", "архивный № описи", "Дата"}));
        EXPECT_EQ(user.asked()[0].title, "Выберите макрос");
    }
}

TEST(ChoiceDialog, HintsNamesDefaultButtonAndEscapeWithoutAChoice) {
    LookingUser user([](QDialog& d) {
        auto* first = d.findChild<QPushButton*>("BTN0");
        auto* third = d.findChild<QPushButton*>("BTN2");
        ASSERT_TRUE(first && third);
        EXPECT_EQ(d.findChild<QPushButton*>("BTN1"), nullptr);
        EXPECT_EQ(first->toolTip(), "Номер ГТД, к которой\rприлагается данная опись");
        EXPECT_EQ(d.findChild<QPushButton*>("BTN3")->toolTip(), QString());
        EXPECT_TRUE(third->isDefault());
        EXPECT_FALSE(first->isDefault());
        EXPECT_EQ(d.findChild<QLabel*>()->text(), "Я собираюсь ...");
        pressEscape(d);
    });
    // The last argument counts from one while the button names count from zero, so 3 makes BTN2
    // the default. Escape in the callback ends the call, hence no scripted press and the result 0.
    EXPECT_EQ(ChoiceDialog(false, QString(), "  Я собираюсь ... ", kMacros, false, 3), 0);
    EXPECT_EQ(user.asked[0].text, "Я собираюсь ...");
}

TEST(ChoiceDialog, MustChooseRefusesEscapeAndTheCloseBox) {
    LookingUser user([](QDialog& d) {
        pressEscape(d);
        d.close();
        EXPECT_TRUE(d.isVisible());
    });
    // Both attempts to close are refused while the callback runs, so this press is what ends the
    // dialog.
    user.scripted.press("Дата");
    EXPECT_EQ(ChoiceDialog(true, "Выберите макрос", QString(), kMacros, true), 4);
}

// The window's size and its buttons' places follow the texts: a column is as wide as the widest caption
// (or the window's caption) + 20, a row spreads the buttons from x = 40 with the frame width between.
TEST(ChoiceDialog, LayoutInARowAndInAColumn) {
    const QStringList texts = {"Да|совсем", "Нет, не надо", "", "Потом"};
    for (const bool horizontal : {false, true}) {
        LookingUser user([&](QDialog& dialog) {
            auto& d = static_cast<TdlgForm&>(dialog);
            const QFontMetrics fm(d.font());
            const int bw = d.BorderWidth();
            const int h = fm.height() + 10;
            // A row does not take the window's caption into account, so its width starts from 0; a
            // column starts from the caption's width.
            int e = horizontal ? 0 : fm.horizontalAdvance("Длинный заголовок окна");
            for (const char* t : {"Да", "Нет, не надо", "Потом"})
                e = std::max(e, fm.horizontalAdvance(t));
            e += 20;
            const QList<QPushButton*>& b = d.Buttons();
            ASSERT_EQ(b.size(), 3);
            for (int k = 0; k < 3; ++k) {
                // With e = 100 and bw = 4 the third button of a row starts at 40 + 104 * 2 = 248
                // and ends at 348, which leaves 40 on the right in a window 388 wide.
                const QRect expected = horizontal ? QRect(40 + (bw + e) * k, 10, e, h)
                                                  : QRect(40, 10 + (bw + h) * k, e, h);
                EXPECT_EQ(b[k]->geometry(), expected) << horizontal << k;
            }
            EXPECT_EQ(d.width(), horizontal ? bw + (bw + e) * 3 + 80 - 2 * bw : e + 80);
            EXPECT_EQ(d.height(), horizontal ? h + 20 : (bw + h) * 3 + 20);
            b[2]->click();
        });
        EXPECT_EQ(ChoiceDialog(horizontal, "Длинный заголовок окна", QString(), texts), 4);
    }
}

TEST(ChoiceDialog, FromStringsUsesTheItemsFirstToLastWholeAsCaptions) {
    // The range 1 to 2 counts from zero and includes both ends, so "ноль" and "три" get no button.
    // A bar is not split here: "один|1" stays one caption without a hint.
    const QStringList list = {"ноль", "один|1", "два", "три"};
    LookingUser user([](QDialog& d) {
        EXPECT_EQ(d.findChild<QPushButton*>("BTN0")->text(), "один|1");
        EXPECT_EQ(d.findChild<QPushButton*>("BTN0")->toolTip(), QString());
        EXPECT_EQ(d.findChild<QPushButton*>("BTN2"), nullptr);
    });
    user.scripted.press("два");
    EXPECT_EQ(ChoiceDialogFromStrings(false, "Источник", QString(), list, 1, 2), 2);
    EXPECT_EQ(user.asked[0].buttons, QStringList({"один|1", "два"}));
}

// The registry store in a temporary folder while the test runs.
class RememberedChoice : public ::testing::Test {
  protected:
    RememberedChoice() : previous_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir_.path()));
        SetConfirmationsStore(&ini_);
    }
    ~RememberedChoice() override {
        // Detached first, since ini_ is destroyed after this body and the registered pointer would
        // be left dangling.
        SetConfirmationsStore(nullptr);
        qputenv("XDG_CONFIG_HOME", previous_);
    }
    int ask(TCheckBoxData& data) {
        return ShowChoiceDialog(&data, true, "Паспорт сделки", "Какой паспорт?", {"Импорт", "Экспорт"});
    }

    testsupport::TempDir dir_;
    QByteArray previous_;
    win::RegistryIniFile ini_{win::RegistryRoot::CurrentUser, "/opt/talv/TALVIR.ini"};
};

TEST_F(RememberedChoice, KeptOnlyWhenTickedThenGivenWithoutAWindow) {
    TCheckBoxData data{"PassportKind", false, QString()};
    {
        vcl::ScriptedDialogs user;
        // The first press leaves the box unticked, so 2 is returned but not written. The second is
        // ticked: it writes the 2 and sets Checked in the caller's data.
        user.pressChecked("Экспорт", false).pressChecked("Экспорт", true);
        EXPECT_EQ(ask(data), 2);
        EXPECT_FALSE(ini_.valueExists(kConfirmationsSection, "PassportKind"));
        EXPECT_EQ(ask(data), 2);
        EXPECT_TRUE(data.Checked);
        EXPECT_EQ(user.asked()[0].checkBoxText, "Больше не спрашивать");
    }
    EXPECT_EQ(ini_.readInteger(kConfirmationsSection, "PassportKind", 0), 2);
    vcl::ScriptedDialogs nobody;
    EXPECT_EQ(ask(data), 2);
    EXPECT_TRUE(nobody.asked().empty());
}

TEST_F(RememberedChoice, ClosingWithoutAChoiceIsNotKeptAndNoKeyKeepsNothing) {
    TCheckBoxData noKey{QString(), true, "Запомнить|на этом месте"};
    TCheckBoxData keyed{"PassportKind", true, QString()};
    int shown = 0;
    LookingUser user([&](QDialog& d) {
        auto* box = d.findChild<QCheckBox*>("CHECKBOX1");
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isChecked());
        // The first window is left to the scripted press; the second is closed here by Escape.
        if (++shown == 2)
            pressEscape(d);
    });
    user.scripted.press("Импорт");
    EXPECT_EQ(ask(noKey), 1);
    EXPECT_EQ(user.asked[0].checkBoxText, "Запомнить");
    EXPECT_EQ(ask(keyed), 0);
    // Both windows had the box ticked, so the empty section shows that a missing key and a result
    // of 0 each prevent the write.
    EXPECT_EQ(ini_.readSection(kConfirmationsSection), QStringList());
}

}  // namespace
