// The extra costs and discount dialog driven by keys: the comma made a point, one point an entry, other
// keys and the minus sign refused, Enter applying, Esc and empty or zero entries giving no values, a lone
// point reported with the dialog left open, and the two modes.
#include "ui/dialogs/Discount.h"

#include "platform/vcl/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sends key events straight to the dialog's entries, so the tests need neither focus nor, in most
// cases, a shown window. Typed characters go through the entries' key filters one by one, whereas
// setText goes round them and puts a value in directly. Enter or a call of btnApplyClick then
// turns both texts into Percent and Absolute, and ValuesGiven tells whether they are to be used.
void typeInto(QWidget* target, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

// No text goes with the key, so this suits Enter and Esc, which are known by their code.
void pressKey(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

TEST(Discount, KeysTakenByEachEntry) {
    // In "1,5,2" the first comma becomes a point and the second is refused because a point is
    // already there, which leaves 1.52. Of "-3a%" only the 3 is taken.
    const struct {
        QString percent, absolute;
        QString shownPercent, shownAbsolute;
    } cases[] = {
        {u"1,5"_s, {}, u"1.5"_s, {}},
        {u"1,5,2"_s, {}, u"1.52"_s, {}},
        {u"1.5"_s, u"2.5"_s, u"1.5"_s, u"2.5"_s},  // the other entry's point does not count
        {u"-3a%"_s, u"7 x"_s, u"3"_s, u"7"_s},
    };
    for (const auto& c : cases) {
        TfrmDiscount dialog;
        typeInto(dialog.edtDiscount, c.percent);
        typeInto(dialog.edtDiscountAbsolute, c.absolute);
        EXPECT_EQ(dialog.edtDiscount->text(), c.shownPercent) << c.percent.toStdString();
        EXPECT_EQ(dialog.edtDiscountAbsolute->text(), c.shownAbsolute) << c.absolute.toStdString();
    }
}

TEST(Discount, ApplyGivesTheValuesWhenAnyIsAboveZero) {
    // The numbers p and a are compared only where given is true. One amount above zero is enough,
    // and the other then comes out as 0.
    const struct {
        QString percent, absolute;
        bool given;
        double p, a;
    } cases[] = {
        {u"12.5"_s, {}, true, 12.5, 0},
        {{}, u"300"_s, true, 0, 300},
        {{}, {}, false, 0, 0},
        {u"0"_s, u"0.00"_s, false, 0, 0},
    };
    for (const auto& c : cases) {
        TfrmDiscount dialog;
        dialog.edtDiscount->setText(c.percent);
        dialog.edtDiscountAbsolute->setText(c.absolute);
        // Enter in the second entry applies both of them, not just its own.
        pressKey(dialog.edtDiscountAbsolute, Qt::Key_Return);
        // The dialog is accepted even when there are no values, so a caller has to look at
        // ValuesGiven and not at the result alone.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ValuesGiven, c.given);
        if (c.given) {
            EXPECT_DOUBLE_EQ(dialog.Percent, c.p);
            EXPECT_DOUBLE_EQ(dialog.Absolute, c.a);
        }
    }
}

TEST(Discount, EscapeGivesNothingAndALonePointIsReported) {
    {
        TfrmDiscount dialog;
        // Shown first, so that isVisible can tell whether the dialog has closed.
        dialog.show();
        dialog.edtDiscount->setText(u"5"_s);
        pressKey(dialog.edtDiscount, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // The 5 in the entry must not count once Esc is pressed.
        EXPECT_FALSE(dialog.ValuesGiven);
    }
    vcl::ScriptedDialogs user;
    // Queued before applying, because the message about the bad number waits for an answer.
    user.press(u"OK"_s);
    TfrmDiscount dialog;
    dialog.show();
    // The key filter lets a first point through, so a lone "." is found not to be a number only
    // when it is applied.
    typeInto(dialog.edtDiscount, u"."_s);
    dialog.btnApplyClick();
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.contains(u"'.'"_s));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.ValuesGiven);
}

TEST(Discount, RadioButtonsSetTheModeCaptionAndHelp) {
    TfrmDiscount dialog;
    // Extra costs, mode 1, is the starting mode; the discount is mode 0.
    EXPECT_EQ(dialog.Mode, 1);
    EXPECT_EQ(dialog.lblHelp->text(), dialog.HelpDop);
    dialog.rbtDiscount->click();
    EXPECT_EQ(dialog.Mode, 0);
    EXPECT_EQ(dialog.windowTitle(), u"Скидка"_s);
    EXPECT_EQ(dialog.lblHelp->text(), dialog.HelpDiscount);
    // The chosen button's font grows to 10 points and the other one's is 8.
    EXPECT_EQ(dialog.rbtDiscount->font().pointSize(), 10);
    EXPECT_EQ(dialog.rbtDop->font().pointSize(), 8);
    dialog.rbtDop->click();
    EXPECT_EQ(dialog.Mode, 1);
    EXPECT_EQ(dialog.windowTitle(), u"Дополнительные расходы"_s);
    EXPECT_EQ(dialog.lblHelp->text(), dialog.HelpDop);
    EXPECT_TRUE(dialog.HelpDiscount.startsWith(u"Скидка - уменьшает"_s));
}

}  // namespace
