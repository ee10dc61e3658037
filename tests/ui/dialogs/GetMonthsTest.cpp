// The temporary import months dialog: the payment at 3 per cent a month of the sum, following the spin,
// the layout without the sums, the spin's range, the keys, and the question the payment calculation asks
// through it.
#include "ui/dialogs/GetMonths.h"

#include "model/declaration/TemporaryMonths.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first three tests work the window directly, without a modal loop: they call Prepare or show
// and read the widgets at once. The last one goes through AskTemporaryMonths, which reaches the
// window by way of an installed asker, with the button presses scripted in advance.
TEST(GetMonths, PaymentFollowsTheMonths) {
    TfrmGetMonths dialog;
    // 3 per cent of 1000 is 30 a month, so 4 months give 120, and the change to 5 below gives 150
    // without another Prepare.
    dialog.Prepare(4, {}, u"Сколько месяцев?"_s, false, 1000);
    EXPECT_EQ(dialog.pnlSumma->text(), u"1000 USD"_s);
    EXPECT_EQ(dialog.pnlPenalty->text(), u"120 USD"_s);
    EXPECT_EQ(dialog.lblMonths->text(), u"Сколько месяцев?"_s);
    dialog.spMonths->setValue(5);
    EXPECT_EQ(dialog.pnlPenalty->text(), u"150 USD"_s);
    // QSpinBox pulls a value outside its range to the nearer limit, so 0 becomes 1 and 20000
    // becomes 10000.
    dialog.spMonths->setValue(0);
    EXPECT_EQ(dialog.spMonths->value(), 1);
    dialog.spMonths->setValue(20000);
    EXPECT_EQ(dialog.spMonths->value(), 10000);
}

TEST(GetMonths, HiddenSumsLayout) {
    TfrmGetMonths dialog;
    dialog.Prepare(3, {}, u"?"_s, true, 0);
    // isHidden is true for widgets hidden explicitly. isVisible would prove nothing here, because
    // the dialog itself is never shown.
    for (QWidget* w : {static_cast<QWidget*>(dialog.lblSumma), static_cast<QWidget*>(dialog.pnlSumma),
                       static_cast<QWidget*>(dialog.lblPenalty), static_cast<QWidget*>(dialog.pnlPenalty)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(dialog.lblMonths->y(), 18);
    EXPECT_EQ(dialog.spMonths->y(), 68);
    EXPECT_EQ(dialog.TotalBevel->height(), 100);
    EXPECT_EQ(dialog.height(), 142);
}

TEST(GetMonths, EnterAndEscapeOnlyWithoutShiftKeys) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
        int result;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true, QDialog::Accepted},
        {Qt::Key_Escape, Qt::NoModifier, true, QDialog::Rejected},
        {Qt::Key_Return, Qt::ShiftModifier, false, 0},
        {Qt::Key_Escape, Qt::ControlModifier, false, 0},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh window, since an accepted or rejected one is closed.
        TfrmGetMonths dialog;
        dialog.show();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QCoreApplication::sendEvent(&dialog, &press);
        EXPECT_EQ(!dialog.isVisible(), c.closes) << c.key;
        if (c.closes) {
            EXPECT_EQ(dialog.result(), c.result);
        }
    }
}

TEST(GetMonths, ThePaymentCalculationAsksThroughTheDialog) {
    InstallTemporaryMonthsDialog();
    vcl::ScriptedDialogs user;
    // The answers are used in order: OK for the first question, Cancel for the second. Both leave
    // 7, the first because the spin starts at the value passed in.
    user.press(u"OK"_s).press(u"Отмена"_s);
    int months = 7;
    EXPECT_TRUE(AskTemporaryMonths(months, {}, u"На какое количество месяцев?"_s, true, 0));
    EXPECT_EQ(months, 7);
    EXPECT_FALSE(AskTemporaryMonths(months, {}, u"На какое количество месяцев?"_s, true, 0));
    EXPECT_EQ(months, 7);
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].title, u"Временный ввоз (вывоз)"_s);
    // The asker outlives the test, so it is cleared to keep later tests from opening the window.
    SetTemporaryMonthsAsker({});
}

}  // namespace
