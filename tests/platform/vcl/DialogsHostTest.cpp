#include "platform/vcl/DialogsHost.h"

#include "platform/vcl/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

rtl::Question question(rtl::DlgButtons buttons, int defaultResult = rtl::mrNone) {
    rtl::Question q;
    q.kind = rtl::DlgKind::Confirmation;
    q.text = QStringLiteral("Файл \"A.DBF\" занят другим пользователем. Повторить ?");
    q.buttons = buttons;
    q.defaultResult = defaultResult;
    return q;
}

TEST(DialogsHost, PressedButtonGivesTheClassLibraryResult) {
    const struct {
        rtl::DlgButtons buttons;
        QString press;
        int result;
    } cases[] = {
        {rtl::mbYes | rtl::mbNo | rtl::mbCancel, "Нет", rtl::mrNo},
        {rtl::mbYes | rtl::mbNo | rtl::mbCancel, "&Да", rtl::mrYes},
        {rtl::mbOK | rtl::mbCancel, "Отмена", rtl::mrCancel},
        {rtl::mbAbort | rtl::mbRetry | rtl::mbIgnore, "Повторить", rtl::mrRetry},
        {rtl::mbAbort | rtl::mbRetry | rtl::mbIgnore, "Прервать", rtl::mrAbort},
        {rtl::mbYes | rtl::mbAll, "Для всех", rtl::mrAll},
        {rtl::mbOK, "OK", rtl::mrOk},
    };
    vcl::DialogsHost host;
    for (const auto& c : cases) {
        vcl::ScriptedDialogs user;
        user.press(c.press);
        EXPECT_EQ(rtl::questioner().ask(question(c.buttons)).result, c.result) << c.press.toStdString();
        EXPECT_EQ(user.pending(), 0u);
    }
}

TEST(DialogsHost, RecordsTitleTextAndButtonsInLayoutOrder) {
    vcl::DialogsHost host;
    vcl::ScriptedDialogs user;
    user.press("OK").press("OK");
    rtl::questioner().ask(question(rtl::mbCancel | rtl::mbOK | rtl::mbYes));
    rtl::Question titled = question(rtl::mbOK);
    titled.kind = rtl::DlgKind::Error;
    titled.title = QStringLiteral("Открытие");
    rtl::questioner().ask(titled);

    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].sort, "message");
    EXPECT_EQ(user.asked()[0].title, "Подтверждение");
    EXPECT_EQ(user.asked()[0].text, question(0).text);
    EXPECT_EQ(user.asked()[0].buttons, QStringList({"Да", "OK", "Отмена"}));
    EXPECT_EQ(user.asked()[1].title, "Открытие");
}

TEST(DialogsHost, CheckBoxStateComesBackWithTheAnswer) {
    vcl::DialogsHost host;
    vcl::ScriptedDialogs user;
    rtl::Question q = question(rtl::mbYes | rtl::mbNo);
    q.checkBoxText = QStringLiteral("Больше не спрашивать");
    q.checkBoxChecked = true;
    user.press("Да").pressChecked("Нет", false);

    const rtl::Answer kept = rtl::questioner().ask(q);
    EXPECT_EQ(kept.result, rtl::mrYes);
    EXPECT_TRUE(kept.checked);
    const rtl::Answer cleared = rtl::questioner().ask(q);
    EXPECT_EQ(cleared.result, rtl::mrNo);
    EXPECT_FALSE(cleared.checked);
    EXPECT_EQ(user.asked()[0].checkBoxText, q.checkBoxText);
}

TEST(DialogsHost, AutoCloseGivesTheDefaultResultOrCancel) {
    vcl::DialogsHost host;
    vcl::ScriptedDialogs user;
    user.letAutoClose().letAutoClose();
    rtl::Question q = question(rtl::mbAbort | rtl::mbRetry, rtl::mrRetry);
    q.autoCloseSeconds = 600;
    EXPECT_EQ(rtl::questioner().ask(q).result, rtl::mrRetry);
    q.defaultResult = rtl::mrNone;
    EXPECT_EQ(rtl::questioner().ask(q).result, rtl::mrCancel);
    EXPECT_EQ(user.asked()[0].title, "Подтверждение");

    vcl::MessageDialog shown(q);
    EXPECT_EQ(shown.windowTitle(), "Подтверждение (600)");
}

TEST(DialogsHost, AutoCloseInMillisecondsWithItsOwnResult) {
    rtl::Question q = question(rtl::mbAbort | rtl::mbRetry, rtl::mrRetry);
    {
        // Nobody answers: the box's own timer closes it, with the result it was given.
        vcl::MessageDialog d(q);
        d.setAutoClose(50, rtl::mrCancel);
        EXPECT_EQ(d.windowTitle(), "Подтверждение (1)");
        EXPECT_EQ(d.run().result, rtl::mrCancel);
    }
    {
        vcl::ScriptedDialogs user;
        user.letAutoClose();
        vcl::MessageDialog d(q);
        d.setAutoClose(1500, rtl::mrCancel);
        EXPECT_EQ(d.windowTitle(), "Подтверждение (2)");
        EXPECT_EQ(d.run().result, rtl::mrCancel);
    }
    {
        vcl::MessageDialog d(q);
        d.setAutoClose(1500, rtl::mrCancel);
        d.setAutoClose(0, rtl::mrCancel);
        EXPECT_EQ(d.windowTitle(), "Подтверждение");
        EXPECT_FALSE(d.autoClose());
    }
}

TEST(DialogsHost, LettingABoxWithoutTimeCloseItselfIsNoAnswer) {
    vcl::DialogsHost host;
    vcl::ScriptedDialogs user;
    QStringList reported;
    auto before = vcl::ScriptedDialogs::setFailureReporter([&](const QString& why) { reported << why; });
    user.letAutoClose();
    EXPECT_THROW(rtl::questioner().ask(question(rtl::mbOK)), rtl::UnansweredQuestion);
    vcl::ScriptedDialogs::setFailureReporter(before);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains("No auto-close time")) << reported[0].toStdString();
}

TEST(DialogsHost, UnscriptedQuestionFailsAtOnceAndClosesTheDialog) {
    vcl::DialogsHost host;
    vcl::ScriptedDialogs user;
    QStringList reported;
    auto before = vcl::ScriptedDialogs::setFailureReporter([&](const QString& why) { reported << why; });
    EXPECT_THROW(rtl::questioner().ask(question(rtl::mbOK)), rtl::UnansweredQuestion);
    // A step that names a button the dialog lacks is no answer either.
    user.press("Повторить");
    EXPECT_THROW(rtl::questioner().ask(question(rtl::mbOK)), rtl::UnansweredQuestion);
    vcl::ScriptedDialogs::setFailureReporter(before);

    ASSERT_EQ(reported.size(), 2);
    EXPECT_TRUE(reported[0].contains("No scripted answer")) << reported[0].toStdString();
    EXPECT_TRUE(reported[1].contains("Повторить")) << reported[1].toStdString();
    EXPECT_EQ(user.asked().size(), 2u);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
}

TEST(DialogsHost, HelpLeavesTheBoxOpenForTheNextStep) {
    vcl::DialogsHost host;
    vcl::ScriptedDialogs user;
    user.press("Помощь").press("OK");
    EXPECT_EQ(rtl::questioner().ask(question(rtl::mbOK | rtl::mbHelp)).result, rtl::mrOk);
    EXPECT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.pending(), 0u);
}

TEST(DialogsHost, EscapeAnswersCancelThenNoThenOkAndTheCloseBoxCancels) {
    const struct {
        rtl::DlgButtons buttons;
        int onEscape;
    } cases[] = {
        {rtl::mbYes | rtl::mbNo | rtl::mbCancel, rtl::mrCancel},
        {rtl::mbYes | rtl::mbNo, rtl::mrNo},
        {rtl::mbOK | rtl::mbRetry, rtl::mrOk},
        {rtl::mbAbort | rtl::mbRetry, rtl::mrNone},
    };
    for (const auto& c : cases) {
        vcl::MessageDialog d(question(c.buttons));
        d.open();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &esc);
        EXPECT_EQ(d.result(), c.onEscape);
        EXPECT_EQ(d.isVisible(), c.onEscape == rtl::mrNone);
        d.close();
        EXPECT_EQ(d.result(), c.onEscape == rtl::mrNone ? int(rtl::mrCancel) : c.onEscape);
    }
}

TEST(DialogsHost, DefaultResultButtonHasTheFocus) {
    vcl::MessageDialog d(question(rtl::mbYes | rtl::mbNo, rtl::mrNo));
    auto* no = qobject_cast<QPushButton*>(d.button(rtl::mrNo));
    ASSERT_NE(no, nullptr);
    EXPECT_TRUE(no->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(d.button(rtl::mrYes))->isDefault());
}

TEST(DialogsHost, InputBoxGivesTypedTextOrNothingOnCancel) {
    vcl::DialogsHost host;
    vcl::ScriptedDialogs user;
    user.type("12345").type("abc", "Отмена").press("OK");
    rtl::InputRequest r;
    r.title = QStringLiteral("Номер");
    r.prompt = QStringLiteral("Введите номер");
    r.value = QStringLiteral("1");
    EXPECT_EQ(rtl::questioner().input(r), std::optional<QString>("12345"));
    EXPECT_EQ(rtl::questioner().input(r), std::nullopt);
    EXPECT_EQ(rtl::questioner().input(r), std::optional<QString>("1"));
    EXPECT_EQ(user.asked()[0].sort, "input");
    EXPECT_EQ(user.asked()[0].text, "Введите номер");
}

TEST(DialogsHost, ChoiceListAndCheckList) {
    vcl::DialogsHost host;
    vcl::ScriptedDialogs user;
    user.pick(2).press("Отмена").mark({true, false, true});
    rtl::ChoiceRequest r;
    r.title = QStringLiteral("Выбор");
    r.items = {"один", "два", "три"};
    r.index = -1;
    const auto chosen = rtl::questioner().choose(r);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->index, 2);
    EXPECT_EQ(rtl::questioner().choose(r), std::nullopt);

    r.multiple = true;
    r.checked = {false, true};
    const auto marked = rtl::questioner().choose(r);
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->checked, QList<bool>({true, false, true}));
    EXPECT_EQ(user.asked()[0].items, r.items);
}

}  // namespace
