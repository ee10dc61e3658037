#include "core/ui/MessageDialogEx.h"

#include "LookingUser.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString kBusy = QStringLiteral("Файл паролей занят корректируется...");

TEST(MessageDialogEx, GivesThePressedButtonAndTheCheckBoxOnlyWhenThereIsOne) {
    vcl::ScriptedDialogs user;
    user.pressChecked("Да", true).press("Нет").press("Повторить");
    bool checked = false;
    EXPECT_EQ(MessageDialogEx("Удалить?", mdtConfirmation, rtl::mbYes | rtl::mbNo, {}, "Удаление", checked,
                              "Больше не спрашивать", 0),
              rtl::mrYes);
    EXPECT_TRUE(checked);
    // Unchanged by the user: the preset state comes back.
    EXPECT_EQ(MessageDialogEx("Удалить?", mdtConfirmation, rtl::mbYes | rtl::mbNo, {}, QString(), checked,
                              " удалить все связанные", 0),
              rtl::mrNo);
    EXPECT_TRUE(checked);
    bool untouched = true;
    EXPECT_EQ(MessageDialogEx(kBusy, mdtWarning, rtl::mbAbort | rtl::mbRetry, {}, "Проверка пароля...",
                              untouched, QString(), 0),
              rtl::mrRetry);
    EXPECT_TRUE(untouched);

    ASSERT_EQ(user.asked().size(), 3u);
    EXPECT_EQ(user.asked()[0].title, "Удаление");
    EXPECT_EQ(user.asked()[0].checkBoxText, "Больше не спрашивать");
    EXPECT_EQ(user.asked()[1].title, "Подтверждение");
    EXPECT_EQ(user.asked()[2].title, "Проверка пароля...");
    EXPECT_EQ(user.asked()[2].buttons, QStringList({"Прервать", "Повторить"}));
    EXPECT_EQ(user.asked()[2].checkBoxText, QString());
}

TEST(MessageDialogEx, TimeRunningOutAnswersCancelled) {
    bool checked = false;
    {
        vcl::ScriptedDialogs user;
        user.letAutoClose();
        EXPECT_EQ(MessageDialogEx(kBusy, mdtWarning, rtl::mbAbort | rtl::mbRetry, {"!Retry|"},
                                  "Проверка пароля...", checked, QString(), 1000),
                  rtl::mrCancel);
    }
    // With no one to answer, the box's own timer ends it.
    EXPECT_EQ(MessageDialogEx("Неверен пароль!", mdtError, rtl::mbOK, {}, QString(), checked, QString(), 30),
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
    const QStringList lines = {
        "Yes;Сохранить|1|Первая строка|вторая", "!no|Без сохранения", "!Cancel|0|",
        "Ignore;Пропуск|нет такой кнопки",      "Cancel;без черты",   ";Пусто|без имени",
    };
    EXPECT_EQ(
        MessageDialogEx("Были изменения, сохранить?", mdtConfirmation, rtl::mbYes | rtl::mbNo | rtl::mbCancel,
                        lines, QString(), checked, QString(), 0),
        rtl::mrYes);
    EXPECT_EQ(user.scripted.asked()[0].buttons, QStringList({"Сохранить", "Нет", "Отмена"}));
}

}  // namespace
