// The goods number input: numbers 1 to 100 taken, others and texts refused with the window left open,
// and closing by the frame keeping only an accepted number.
#include "ui/dialogs/GetNumTov.h"

#include "platform/vcl/ScriptedDialogs.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(GetNumTov, NumbersFromOneToAHundredAreTaken) {
    const struct {
        QString text;
        bool taken;
        int result;
    } cases[] = {
        {u"1"_s, true, 1},     {u" 12 "_s, true, 12}, {u"100"_s, true, 100}, {u"0"_s, false, 0},
        {u"101"_s, false, 0},  {u"150"_s, false, 0},  {u"семь"_s, false, 0}, {u""_s, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        vcl::ScriptedDialogs user;
        TfrmGetNumTov dialog;
        EXPECT_EQ(dialog.edtNumTov->text(), u"1"_s);
        dialog.show();
        dialog.edtNumTov->setText(c.text);
        if (!c.taken)
            user.press(u"OK"_s);
        dialog.btnOK->click();
        EXPECT_EQ(dialog.isVisible(), !c.taken);
        EXPECT_EQ(dialog.Result, c.result);
        ASSERT_EQ(user.asked().size(), c.taken ? 0u : 1u);
        if (!c.taken) {
            EXPECT_EQ(user.asked()[0].text.trimmed(), u"задано некорректное значение!!!"_s);
            // Closed by its frame after the refusal: the refused number is not handed over.
            dialog.reject();
            EXPECT_EQ(dialog.Result, 0);
        }
    }
}

TEST(GetNumTov, EnterInTheEditPressesOk) {
    TfrmGetNumTov dialog;
    dialog.show();
    dialog.edtNumTov->setText(u"7"_s);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.edtNumTov, &enter);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Result, 7);
}

TEST(GetNumTov, TheAskerAnswersTheNumberGiven) {
    vcl::ScriptedDialogs user;
    user.type(u"42"_s);
    EXPECT_EQ(AskGoodsNumberInDialog(), 42);
}

}  // namespace
