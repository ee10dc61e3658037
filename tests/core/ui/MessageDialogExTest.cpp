/*
 * Runs the message boxes with scripted answers and compares the results, the recorded questions
 * and the live widgets. ScriptedDialogs queues button captions, answers the boxes in that order
 * and keeps what was asked. LookingUser adds a callback that inspects the open dialog before the
 * scripted press closes it. The button lines are tried in both functions, because MessageDialogEx
 * reads focus marks and tab order from them and MessageDialogButtons does not.
 */
#include "core/ui/MessageDialogEx.h"

#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "support/LookingUser.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString kBusy = QStringLiteral("Файл паролей занят корректируется...");

TEST(MessageDialogEx, GivesThePressedButtonAndTheCheckBoxOnlyWhenThereIsOne) {
    vcl::ScriptedDialogs user;
    // Answers are matched by caption and used in order, one for each of the three calls below. The
    // first also ticks the check box, the second leaves it as it was preset.
    user.pressChecked("Да", true).press("Нет").press("Повторить");
    bool checked = false;
    EXPECT_EQ(MessageDialogEx("Удалить?", mdtConfirmation, rtl::mbYes | rtl::mbNo, 0, "Больше не спрашивать",
                              checked, "Удаление", {}),
              rtl::mrYes);
    EXPECT_TRUE(checked);
    // Unchanged by the user: the preset state comes back.
    EXPECT_EQ(MessageDialogEx("Удалить?", mdtConfirmation, rtl::mbYes | rtl::mbNo, 0, " удалить все связанные",
                              checked, QString(), {}),
              rtl::mrNo);
    EXPECT_TRUE(checked);
    // With an empty check box text there is no box, so the caller's variable has to keep its
    // value. It starts as true so that a reset to false would show.
    bool untouched = true;
    EXPECT_EQ(MessageDialogEx(kBusy, mdtWarning, rtl::mbAbort | rtl::mbRetry, 0, QString(), untouched,
                              "Проверка пароля...", {}),
              rtl::mrRetry);
    EXPECT_TRUE(untouched);

    ASSERT_EQ(user.asked().size(), 3u);
    EXPECT_EQ(user.asked()[0].title, "Удаление");
    EXPECT_EQ(user.asked()[0].checkBoxText, "Больше не спрашивать");
    // An empty title falls back to one chosen by the dialog type, here the confirmation one.
    EXPECT_EQ(user.asked()[1].title, "Подтверждение");
    EXPECT_EQ(user.asked()[2].title, "Проверка пароля...");
    EXPECT_EQ(user.asked()[2].buttons, QStringList({"Прервать", "Повторить"}));
    EXPECT_EQ(user.asked()[2].checkBoxText, QString());
}

TEST(MessageDialogEx, TimeRunningOutAnswersCancelled) {
    bool checked = false;
    {
        // The inner scope ends the scripted user before the next call, so the second box has to be
        // closed by its own timer. Both calls give mrCancel although neither box has a Cancel
        // button.
        vcl::ScriptedDialogs user;
        user.letAutoClose();
        EXPECT_EQ(MessageDialogEx(kBusy, mdtWarning, rtl::mbAbort | rtl::mbRetry, 5000, QString(), checked,
                                  "Проверка пароля...", {"!Retry|"}),
                  rtl::mrCancel);
    }
    // With no one to answer, the box's own timer ends it.
    EXPECT_EQ(MessageDialogEx("Неверен пароль!", mdtError, rtl::mbOK, 30, QString(), checked, QString(), {}),
              rtl::mrCancel);
}

TEST(MessageDialogEx, ButtonLinesGiveCaptionsHintsTabOrderAndFocus) {
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    LookingUser user([&](QDialog& d) {
        yes = d.findChild<QPushButton*>("Yes");
        no = d.findChild<QPushButton*>("No");
        cancel = d.findChild<QPushButton*>("Cancel");
        ASSERT_TRUE(yes && no && cancel);
        EXPECT_EQ(yes->text(), "Сохранить");
        EXPECT_EQ(yes->toolTip(), "Первая строка\nвторая");
        // The widget keeps the "&" of its shortcut, while the recorded button captions further
        // down are without it.
        EXPECT_EQ(no->text(), "&Нет");
        EXPECT_EQ(no->toolTip(), "Без сохранения");
        EXPECT_TRUE(no->isDefault());
        EXPECT_FALSE(yes->isDefault());
        EXPECT_EQ(cancel->toolTip(), QString());
        // Yes got 1, No 2 counting on, Cancel 0: Cancel, Yes, No; the second "!" is not the first.
        EXPECT_EQ(cancel->nextInFocusChain(), yes);
        EXPECT_EQ(yes->nextInFocusChain(), no);
    });
    user.scripted.press("Сохранить");
    bool checked = false;
    // A line is a button name, an optional caption after ";", then after "|" an optional tab
    // number and the hint lines. Names match in any case, as "!no" shows. Lines for an absent
    // button, without a bar or without a name change nothing, so Cancel keeps its standard
    // caption.
    const QStringList lines = {
        "Yes;Сохранить|1|Первая строка|вторая", "!no|Без сохранения", "!Cancel|0|",
        "Ignore;Пропуск|нет такой кнопки",      "Cancel;без черты",   ";Пусто|без имени",
    };
    EXPECT_EQ(
        MessageDialogEx("Были изменения, сохранить?", mdtConfirmation, rtl::mbYes | rtl::mbNo | rtl::mbCancel,
                        0, QString(), checked, QString(), lines),
        rtl::mrYes);
    EXPECT_EQ(user.scripted.asked()[0].buttons, QStringList({"Сохранить", "Нет", "Отмена"}));
}

// Here a number is plain hint text: "строка|1|вторая" becomes three hint lines. "!Cancel" matches
// no button, so its caption is not applied. Hints are cut at 255 characters, which the 300-letter
// one shows. Glyphs go with lines by position: the second belongs to the unmatched line and the
// third line has none, so Cancel stays without an icon.
TEST(MessageDialogButtons, LinesGiveCaptionsHintsAndGlyphsButNoFocusMarks) {
    QPixmap glyph(16, 16);
    glyph.fill(Qt::red);
    const QString longHint(300, u'х');
    LookingUser user([&](QDialog& d) {
        auto* ok = d.findChild<QPushButton*>("OK");
        auto* cancel = d.findChild<QPushButton*>("Cancel");
        ASSERT_TRUE(ok && cancel);
        EXPECT_EQ(ok->text(), "Принять");
        EXPECT_EQ(ok->toolTip(), "строка\n1\nвторая");
        EXPECT_FALSE(ok->icon().isNull());
        EXPECT_EQ(cancel->toolTip(), longHint.left(255));
        EXPECT_TRUE(cancel->icon().isNull());
        EXPECT_EQ(d.findChild<QCheckBox*>(), nullptr);
    });
    user.scripted.press("Принять");
    EXPECT_EQ(MessageDialogButtons("Принять изменения?", mdtConfirmation, rtl::mbOK | rtl::mbCancel, 0, QString(),
                                   {"OK;Принять|строка|1|вторая", "!Cancel;Отказ|знак не в счёт",
                                    "Cancel|" + longHint},
                                   {glyph, glyph}),
              rtl::mrOk);
}

TEST(MessageDialogEx, CheckBoxIsNamedCheckBox) {
    // The object name is what lets other code find the check box inside the dialog.
    LookingUser user([](QDialog& d) { EXPECT_TRUE(d.findChild<QCheckBox*>("CheckBox")); });
    user.scripted.press("OK");
    bool checked = true;
    EXPECT_EQ(MessageDialogEx("Готово", mdtInformation, rtl::mbOK, 0, "Больше не спрашивать", checked, QString(),
                              {}),
              rtl::mrOk);
}

}  // namespace
