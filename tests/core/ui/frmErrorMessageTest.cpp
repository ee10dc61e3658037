/*
 * Checks the message dialog, which builds its buttons from a bit mask or a list of kinds and
 * answers with a number for the button pressed. Tests that need no more than a press queue
 * captions on ScriptedDialogs; those that look at geometry, focus, keys or formatting get the live
 * form through an ActingUser. Either one must be set up before the modal call, which returns after
 * the dialog has closed. Further tests cover the sources of titles and lines, the modeless window
 * and the dialog for editing lines.
 */
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/HelpRequests.h"

#include "platform/vcl/ScriptedDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A user who does what the test says with the dialog in front of him; a dialog he leaves open is closed
// and fails the test, so nothing waits for a hand that never comes.
class ActingUser : public vcl::DialogDriver {
  public:
    // Setting the driver returns the former one, which is kept for the destructor. Several users
    // may live in one test: the newest is in charge, and since locals are destroyed in reverse
    // order, each puts back the driver it found.
    explicit ActingUser(std::function<void(TfrmErrorMessage&)> act)
        : act_(std::move(act)), previous_(vcl::setDialogDriver(this)) {}
    ~ActingUser() override { vcl::setDialogDriver(previous_); }

    void drive(QDialog& dialog, const vcl::DialogRecord& record) override {
        // The record is kept before anything can fail, so the test can still read it after the
        // call.
        records.push_back(record);
        auto* form = qobject_cast<TfrmErrorMessage*>(&dialog);
        ASSERT_NE(form, nullptr);
        act_(*form);
        // A dialog that has been answered is hidden, so one still visible was left open by the
        // test's function.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "dialog left open";
            dialog.done(0);
        }
    }
    // Failures are reported to the test framework on the spot, so there is nothing to hand over
    // here.
    QString takeFailure() override { return QString(); }

    std::vector<vcl::DialogRecord> records;

  private:
    std::function<void(TfrmErrorMessage&)> act_;
    vcl::DialogDriver* previous_;
};

// The event is sent straight to the given widget and handled before the call returns, whichever
// widget has the focus.
void pressKey(QWidget& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&w, &e);
}

// Returns null when no button has the caption; a test that is not sure of the button must check
// before using it.
QPushButton* buttonOf(TfrmErrorMessage& d, const QString& caption) {
    for (QPushButton* b : d.Buttons())
        if (vcl::plainCaption(b->text()) == caption)
            return b;
    return nullptr;
}

TEST(MessageDialog, MaskGivesCaptionsInBitOrderAndTheirResults) {
    const struct {
        // The bit number is the button's kind, and buttons appear from the lowest bit up: 0x42008
        // has bits 3, 13 and 18 and gives three buttons in that order.
        uint32_t mask;
        QStringList captions;
        QString press;
        // The answers do not follow the bits: bit 10 answers 9006 and bit 11 answers 9005, so they
        // cannot be computed from the position.
        int result;
    } cases[] = {
        {0x6000, {"OK", "Отмена"}, "OK", 1},
        {0x6000, {"OK", "Отмена"}, "Отмена", 2},
        {0x42008, {"Настроить", "OK", "По умолчанию"}, "По умолчанию", 9012},
        {0x1E, {"Отложить", "Отключить", "Настроить", "Выполнить"}, "Отключить", 9002},
        {0x1E, {"Отложить", "Отключить", "Настроить", "Выполнить"}, "Отложить", 9001},
        {0x10, {"Выполнить"}, "Выполнить", 9004},
        {0xE0, {"Повторить", "Да", "Нет"}, "Повторить", 4},
        {0xE0, {"Повторить", "Да", "Нет"}, "Да", 6},
        {0xE0, {"Повторить", "Да", "Нет"}, "Нет", 7},
        {0x300, {"Да для всех", "Нет для всех"}, "Да для всех", 9009},
        {0x300, {"Да для всех", "Нет для всех"}, "Нет для всех", 9010},
        {0xC00, {"Очистить", "Добавить"}, "Очистить", 9006},
        {0xC00, {"Очистить", "Добавить"}, "Добавить", 9005},
        {0x1000, {"Для всех"}, "Для всех", 8},
        {0x38000, {"Закрыть", "Копия", "Продолжить"}, "Закрыть", 9000},
        {0x38000, {"Закрыть", "Копия", "Продолжить"}, "Копия", 9013},
        {0x38000, {"Закрыть", "Копия", "Продолжить"}, "Продолжить", 9011},
        // Bit 0 and the custom kind have no button of their own.
        {0x82001, {"OK"}, "OK", 1},
    };
    for (const auto& c : cases) {
        vcl::ScriptedDialogs user;
        user.press(c.press);
        EXPECT_EQ(ShowMessageForm("Заголовок", mtConfirmation, {"строка"}, c.mask), c.result)
            << c.press.toStdString();
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.asked()[0].buttons, c.captions) << std::hex << c.mask;
    }
}

TEST(MessageDialog, ButtonsStandInOneColumnAtTheRightEdge) {
    ActingUser user([](TfrmErrorMessage& d) {
        ASSERT_EQ(d.Buttons().size(), 3);
        for (int r = 0; r < 3; ++r) {
            // The tops are 10, 42 and 74, which leaves 7 pixels between buttons 25 high. The right
            // margin is 118 - 99 = 19.
            EXPECT_EQ(d.Buttons()[r]->geometry(), QRect(d.width() - 118, 32 * r + 10, 99, 25)) << r;
        }
        EXPECT_EQ(d.focusWidget(), d.Buttons()[0]);
        d.Buttons()[0]->click();
    });
    // The first button belongs to bit 3 and answers 9003.
    EXPECT_EQ(ShowMessageForm("", mtWarning, {}, 0x42008), 9003);
}

TEST(MessageDialog, EscapeAnswers9000AndTheCloseBoxCancel) {
    ActingUser esc([](TfrmErrorMessage& d) { pressKey(d, Qt::Key_Escape); });
    // 9000 is the answer of the close button, given here although the mask has no such button.
    EXPECT_EQ(ShowMessageForm("", mtError, {}, 0x6000), 9000);

    ActingUser shiftEsc([](TfrmErrorMessage& d) {
        pressKey(d, Qt::Key_Escape, Qt::ShiftModifier);
        // Escape together with Shift is not taken as an answer, so the dialog has to be closed by
        // its button.
        EXPECT_TRUE(d.isVisible());
        buttonOf(d, "OK")->click();
    });
    EXPECT_EQ(ShowMessageForm("", mtError, {}, 0x6000), 1);

    ActingUser closeBox([](TfrmErrorMessage& d) { d.close(); });
    // The close box gives 2, the same as the cancel button, and not the 9000 of Escape.
    EXPECT_EQ(ShowMessageForm("", mtError, {}, 0x6000), 2);
}

TEST(MessageDialog, HelpButtonRecordsTheTopicAndLeavesTheDialogOpen) {
    // The list of topics is shared by the whole program, so the test compares with its size at the
    // start.
    const qsizetype before = RequestedHelpTopics().size();
    vcl::ScriptedDialogs user;
    user.press("Помощь").press("OK");
    // 8192 is bit 13, the OK button alone; the help button comes from the help context 5. Pressing
    // it does not end the call, so the second step finds the same dialog.
    EXPECT_EQ(ShowMessageForm("", mtInformation, {}, 8192, 5), 1);
    EXPECT_EQ(user.asked()[0].buttons, QStringList({"OK", "Помощь"}));
    ASSERT_EQ(RequestedHelpTopics().size(), before + 1);
    EXPECT_EQ(RequestedHelpTopics().last(), 5);
}

TEST(MessageDialog, CustomButtonsTakeCaptionsInTurn) {
    const struct {
        // Kind 19 is a button with a caption of its own, 20 is help, and the others are the bit
        // numbers of the mask.
        QList<int> kinds;
        // Captions go to the buttons of kind 19 in turn. An empty caption drops its button, while
        // a caption missing from the list is replaced by the button's number in brackets.
        QStringList captions;
        // A help context other than 0 adds a help button at the end, unless the list of kinds has
        // one already; kind 20 given twice still makes one button.
        int helpCtx;
        QStringList shown;
        QString press;
        // A custom button answers with its number made negative, and a dropped one keeps its
        // number: with "Первая", an empty caption and none for the third, the third button shows
        // "(3)" and answers -3.
        int result;
    } cases[] = {
        {{6, 19, 19}, {"Из архива", ""}, 0, {"Да", "Из архива"}, "Из архива", -1},
        {{6, 19, 19}, {"Из архива", ""}, 0, {"Да", "Из архива"}, "Да", 6},
        {{19}, {}, 0, {"(1)"}, "(1)", -1},
        {{19, 13, 19, 19},
         {
             "Первая",
             "",
         },
         0,
         {"Первая", "OK", "(3)"},
         "(3)",
         -3},
        {{19, 19}, {"", "Вторая"}, 0, {"Вторая"}, "Вторая", -2},
        {{20, 13, 20}, {}, 7, {"Помощь", "OK"}, "OK", 1},
        {{13}, {}, 7, {"OK", "Помощь"}, "OK", 1},
        {{14, 19}, {"Заменить|Заменить документ|в архиве"}, 0, {"Отмена", "Заменить"}, "Заменить", -1},
    };
    for (const auto& c : cases) {
        vcl::ScriptedDialogs user;
        user.press(c.press);
        EXPECT_EQ(ShowMessageFormFmt("", mtConfirmation, {}, c.kinds, 0, c.helpCtx, c.captions), c.result)
            << c.press.toStdString();
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.asked()[0].buttons, c.shown) << c.press.toStdString();
    }
}

TEST(MessageDialog, CustomCaptionHintAndDefaultButton) {
    ActingUser user([](TfrmErrorMessage& d) {
        QPushButton* replace = buttonOf(d, "Заменить");
        ASSERT_NE(replace, nullptr);
        // The text up to the first bar is the caption and the rest is the hint, in which a further
        // bar becomes a line break.
        EXPECT_EQ(replace->toolTip(), "Заменить документ\nв архиве");
        // The default button is given by its index in the list, here 1, the second one.
        EXPECT_TRUE(replace->isDefault());
        EXPECT_FALSE(buttonOf(d, "Отмена")->isDefault());
        pressKey(*replace, Qt::Key_Return);
    });
    EXPECT_EQ(
        ShowMessageFormFmt("", mtConfirmation, {}, {14, 19}, 1, 0, {"Заменить|Заменить документ|в архиве"}),
        -1);
}

TEST(MessageDialog, TitleAndLinesComeFromResourcesOrTheStringHolder) {
    vcl::ScriptedDialogs user;
    user.press("OK").press("OK").press("OK");
    // Without a string holder the numbers name string resources: the heading first, then the first
    // and last of the lines.
    EXPECT_EQ(MessageDlgRes(nullptr, 10062, 10063, 10064, mtError, 8192), 1);
    EXPECT_EQ(user.asked()[0].title, "Ошибка");
    EXPECT_TRUE(user.asked()[0].text.startsWith(
        "Программа запущена из этого каталога.\nОбнаружено наличие запуска АРМа из текущего каталога."));

    const TStringHolder holder{"Внимание", "Файл %s занят", "уже %d раз", "{\\rtf1 \\b x\\b0}"};
    // With a holder the same numbers are indexes into it. The arguments are used up across the
    // lines, so "A.DBF" fills the first line and 3 the second.
    EXPECT_EQ(MessageDlgResArgs(&holder, 0, 1, 2, mtWarning, {"A.DBF", 3}, {13}, 0, 0, {}), 1);
    EXPECT_EQ(user.asked()[1].text, "Внимание\nФайл A.DBF занят\nуже 3 раз");

    EXPECT_EQ(MessageDlgLines(&holder, "Свой", 2, 1, 5, 8192), 1);  // no lines, custom kind: no title
    EXPECT_EQ(user.asked()[2].title, "");
    EXPECT_EQ(user.asked()[2].text, "Свой");

    // Both ends of the range are included. The holder's last index is 3, so 4 and 5 give empty
    // lines instead of shortening the list.
    EXPECT_EQ(CollectMessageLines(&holder, 1, 5),
              QStringList({"Файл %s занят", "уже %d раз", "{\\rtf1 \\b x\\b0}", "", ""}));
    EXPECT_EQ(CollectMessageLines(nullptr, 10065, 10065), QStringList({"Сеанс некорректно завершен"}));
    EXPECT_EQ(CollectMessageLines(nullptr, 1, 1), QStringList({""}));
    // A carriage return followed by a line feed counts as one break, and either of them alone
    // counts too.
    EXPECT_EQ(SplitMessageText("a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
}

TEST(MessageDialog, KindsGiveTheirWindowTitles) {
    const QStringList titles = {"Предупреждение", "Ошибка", "Информация", "Подтверждение", ""};
    // The kinds are numbered 0 to 4 in the order of the titles, and the last has none.
    for (int kind = 0; kind < 5; ++kind) {
        vcl::ScriptedDialogs user;
        user.press("OK");
        MessageDlgText("", "текст", kind, 8192);
        EXPECT_EQ(user.asked()[0].title, titles[kind]);
    }
}

TEST(MessageDialog, CannotBeMadeSmallerThanItsDesignSize) {
    ActingUser user([](TfrmErrorMessage& d) {
        EXPECT_EQ(d.size(), QSize(407, 228));
        d.resize(200, 100);
        EXPECT_EQ(d.size(), QSize(407, 228));
        d.resize(600, 400);
        // The column keeps its distance of 118 from the right edge when the window grows.
        EXPECT_EQ(d.Buttons()[0]->x(), 600 - 118);
        d.Buttons()[0]->click();
    });
    ShowMessageForm("", mtError, {}, 8192);
}

TEST(MessageDialog, RichTextLinesAreShownFormatted) {
    ActingUser user([](TfrmErrorMessage& d) {
        EXPECT_EQ(d.edLines->toPlainText(), "Жирный обычный\nПри");
        QTextCursor c(d.edLines->document());
        // A cursor reports the format of the character before it, so position 1 looks at the first
        // letter and position 9 at the second letter of the other word.
        c.setPosition(1);
        EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
        c.setPosition(9);
        EXPECT_EQ(c.charFormat().fontWeight(), QFont::Normal);
        d.Buttons()[0]->click();
    });
    // The RTF text is cut in the middle over two strings, so it can be read only after they are
    // joined. The letters come as bytes of code page 1251, except one given by its Unicode number,
    // 1086, whose question mark is a substitute and must not appear.
    ShowMessageForm("", mtError,
                    {"{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}",
                     "\\b \\'c6\\'e8\\'f0\\'ed\\'fb\\'e9\\b0  \\u1086?\\'e1\\'fb\\'f7\\'ed\\'fb\\'e9\\par "
                     "\\'cf\\'f0\\'e8}"},
                    8192);
}

TEST(MessageDialog, PlainLinesAreShownAsTheyStand) {
    ActingUser user([](TfrmErrorMessage& d) {
        EXPECT_EQ(d.lblMessage->text(), "Заголовок");
        // The angle brackets must survive as text, so the lines may not be taken for HTML.
        EXPECT_EQ(d.edLines->toPlainText(), "<b>не жирный</b>\nвторая");
        EXPECT_TRUE(d.edLines->isReadOnly());
        d.Buttons()[0]->click();
    });
    ShowMessageForm("Заголовок", mtError, {"<b>не жирный</b>", "вторая"}, 8192);
}

TEST(MessageDialog, ModelessReturnsAtOnceAndFreesItselfWhenClosed) {
    // The 1 comes back while the window is still open and says nothing about the user's answer,
    // which is read later from ModelessResult.
    EXPECT_EQ(ShowMessageFormModeless("Идет обработка", mtInformation, {"строка"}, 0x8000), 1);
    QPointer<TfrmErrorMessage> shown;
    // The call returns no pointer, so the window is looked up among the top-level widgets; the
    // visibility test passes over closed ones.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TfrmErrorMessage*>(w); d && d->isVisible())
            shown = d;
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isModal());
    buttonOf(*shown, "Закрыть")->click();
    EXPECT_EQ(shown->ModelessResult(), 9000);
    EXPECT_FALSE(shown->isVisible());
    // Deferred deletion normally waits for the event loop, which does not run here, so the events
    // are delivered by hand. The QPointer then becomes null by itself.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

TEST(MessageDialog, EditLinesDialogCopiesTheLinesBackOnOkOnly) {
    QStringList lines = {"первая", "вторая"};
    ActingUser edit([](TfrmErrorMessage& d) {
        EXPECT_FALSE(d.edLines->isReadOnly());
        EXPECT_EQ(d.focusWidget(), d.edLines);
        EXPECT_EQ(d.edLines->toPlainText(), "первая\nвторая");
        d.edLines->setPlainText("одна\nдве\nтри");
        buttonOf(d, "OK")->click();
    });
    EXPECT_TRUE(EditLinesDialog("Примечание", lines, true));
    // The list is replaced as a whole, so two lines may become three.
    EXPECT_EQ(lines, QStringList({"одна", "две", "три"}));
    EXPECT_EQ(edit.records[0].title, "Информация");
    EXPECT_EQ(edit.records[0].buttons, QStringList({"OK", "Отмена"}));

    // This user takes over from the one above, which is still alive but no longer asked.
    ActingUser cancel([](TfrmErrorMessage& d) {
        d.edLines->setPlainText("забыто");
        buttonOf(d, "Отмена")->click();
    });
    EXPECT_FALSE(EditLinesDialog("Примечание", lines, false));
    // The text typed before cancelling is dropped and the caller's list stays as the first call
    // left it.
    EXPECT_EQ(lines, QStringList({"одна", "две", "три"}));
}

}  // namespace
