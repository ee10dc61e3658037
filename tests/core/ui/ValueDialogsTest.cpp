/*
 * Runs the small dialogs that ask for a number, for columns to print or for a range of dates, and
 * checks both the answer and the values handed back. LookingUser calls the test's function with
 * each dialog before the scripted step is carried out, so a test can read the initial fields or
 * change them first. Tests that compare dates as text keep a ProgramLocaleScope alive throughout.
 */
#include "core/ui/ValueDialogs.h"

#include "ProgramLocaleScope.h"
#include "support/LookingUser.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// The quarter buttons fill in dates of the running year, so the expected texts have to be built
// from today's date.
int currentYear() {
    int y = 0, m = 0, d = 0;
    rtl::decodeDate(rtl::currentDate(), y, m, d);
    return y;
}

TEST(AskInteger, OkTakesTheSpinEditsValueWithinItsRange) {
    int maxLength = 0;
    QList<int> shown;
    LookingUser looking([&](QDialog& d) {
        auto* spin = d.findChild<QSpinBox*>("spEdit");
        shown << spin->value();
        EXPECT_EQ(spin->minimum(), 1);
        EXPECT_EQ(spin->maximum(), 12);
        maxLength = spin->findChild<QLineEdit*>()->maxLength();
    });
    // The first step accepts 7, the second types 5 and cancels. The cancelled call must leave the
    // value at 7, and the list of shown values, 3 then 7, proves that the dialog opens with the
    // caller's value.
    looking.scripted.type("7").type("5", "Отмена");
    int value = 3;
    EXPECT_TRUE(AskInteger("Arial", "Укажите номер товара", "Удалить товар №", 1, 12, 2, value));
    EXPECT_EQ(value, 7);
    // The argument 2 after the range limits the number of characters that can be typed.
    EXPECT_EQ(maxLength, 2);
    EXPECT_FALSE(AskInteger("Arial", "Укажите номер товара", "Удалить товар №", 1, 12, 2, value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(shown, QList<int>({3, 7}));
    EXPECT_EQ(looking.asked[0].title, "Укажите номер товара");
    EXPECT_EQ(looking.asked[0].buttons, QStringList({"OK", "Отмена", "Помощь"}));
}

TEST(TfrmForVal, NumberAcceptedTextRefusedInTheWindow) {
    TfrmForVal form;
    vcl::ScriptedDialogs user;
    // The refusal's message is answered, the window stays for the next step.
    user.type(" 42x").press("OK").type(" 42 ").type("9", "Отмена");
    form.EVal->setText("1");
    form.ShowModal();
    EXPECT_TRUE(form.Accepted);
    EXPECT_EQ(form.Value, 42);
    ASSERT_GE(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[1].text, "Введённое значение не является числом!");
    form.ShowModal();
    EXPECT_TRUE(form.Accepted);  // Cancel leaves it
    EXPECT_EQ(form.Value, 42);
}

TEST(TFrmSetPrinter, SaveNeedsATickedColumnCancelClears) {
    TFrmSetPrinter form;
    ASSERT_EQ(form.Columns.size(), 9);
    EXPECT_EQ(form.Columns[0]->text(), "№");
    EXPECT_EQ(form.Columns[8]->text(), "Наименование");
    EXPECT_FALSE(form.Accepted);
    LookingUser looking([&](QDialog&) {
        // The current dialog is already in the list, so a size of 2 means that the message is open
        // above the form. Ticking the column now lets the second press of the save button succeed.
        if (looking.asked.size() == 2)  // the refusal: the user then ticks a column
            form.Columns[5]->setChecked(true);
    });
    looking.scripted.press("Сохранить").press("OK").press("Сохранить");
    form.ShowModal();
    EXPECT_EQ(looking.asked[1].text, "Не указано ни одного поля для печати !");
    EXPECT_TRUE(form.Accepted);
    looking.scripted.press("Отмена");
    form.ShowModal();
    // Cancelling takes back the acceptance left by the first showing of the same form.
    EXPECT_FALSE(form.Accepted);
}

TEST(TfrmSetTime, QuartersAndTwoDigitYears) {
    ProgramLocaleScope locale;
    const QString year = QString::number(currentYear());
    TfrmSetTime form;
    const struct {
        // Quarters count from 0, so index 1 runs from the 1st of April to the 30th of June.
        int quarter;
        QString start, end;
    } quarters[] = {
        {0, "01.01." + year, "31.03." + year},
        {1, "01.04." + year, "30.06." + year},
        {3, "01.10." + year, "31.12." + year},
    };
    for (const auto& q : quarters) {
        form.rbQuarters[q.quarter]->click();
        EXPECT_EQ(form.deStart->text(), q.start);
        EXPECT_EQ(form.deEnd->text(), q.end);
    }
    form.rbNoLimits->click();
    EXPECT_EQ(form.deStart->text(), "");

    // Two-digit years up to 59 go to 2000 and from 60 on to 1900. Blanks around the text are
    // dropped, and a text that is not in the two-digit form dd.mm.yy, such as "1.2.26", comes back
    // unchanged.
    const struct {
        const char* typed;
        const char* completed;
    } years[] = {{"01.02.59", "01.02.2059"},
                 {"01.02.60", "01.02.1960"},
                 {" 01.02.00 ", "01.02.2000"},
                 {"01.02.2026", "01.02.2026"},
                 {"1.2.26", "1.2.26"}};
    for (const auto& y : years)
        EXPECT_EQ(CompleteTwoDigitYear(y.typed), y.completed) << y.typed;
}

TEST(TfrmSetTime, ExecuteShowsTheDatesAndGivesTheEditedOnes) {
    ProgramLocaleScope locale;
    QString shownStart;
    LookingUser looking([&](QDialog& d) {
        auto* form = static_cast<TfrmSetTime*>(&d);
        shownStart = form->deStart->text();
        // The end edit needs the focus before it can lose it, and losing it is what turns 15.03.26
        // into 15.03.2026.
        form->deEnd->setFocus();
        form->deEnd->setText("15.03.26");
        form->deStart->setFocus();  // leaving the end edit completes its year
    });
    looking.scripted.press("Выбрать").press("Отменить");
    TfrmSetTime form;
    rtl::DateTime start = rtl::encodeDate(2026, 1, 5), end = 0;
    EXPECT_TRUE(form.Execute(start, end));
    EXPECT_EQ(shownStart, "05.01.2026");
    EXPECT_EQ(start, rtl::encodeDate(2026, 1, 5));
    EXPECT_EQ(end, rtl::encodeDate(2026, 3, 15));
    EXPECT_FALSE(form.Execute(start, end));
}

TEST(AskDateRangeText, RangeInRangeOutAndTheTwoCancels) {
    ProgramLocaleScope locale;
    // The range travels as "start=end". A side that is no date becomes empty, so the second case
    // gives "=31.03.2026". Cancelling gives "***" when the button for no limits was chosen before
    // and an empty text otherwise.
    const struct {
        const char* in;
        const char* press;
        bool noLimits;
        const char* out;
    } cases[] = {
        {"01.02.26=31.03.26", "Выбрать", false, "01.02.2026=31.03.2026"},
        {"мусор=31.03.26", "Выбрать", false, "=31.03.2026"},
        {"", "Выбрать", false, "="},
        {"01.02.26=31.03.26", "Отменить", true, "***"},
        {"01.02.26=31.03.26", "Отменить", false, ""},
    };
    for (const auto& c : cases) {
        LookingUser looking([&](QDialog& d) {
            // The choice is made before the scripted press, so the form already stands at no
            // limits when it is cancelled.
            if (c.noLimits)
                static_cast<TfrmSetTime*>(&d)->rbNoLimits->click();
        });
        looking.scripted.press(c.press);
        EXPECT_EQ(AskDateRangeText(c.in), c.out) << c.in << " " << c.press;
        EXPECT_EQ(looking.asked[0].title, "Выбор диапазона");
    }
}

}  // namespace
