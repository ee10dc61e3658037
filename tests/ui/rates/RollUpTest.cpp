#include "ui/rates/RollUp.h"

#include "platform/rtl/Questions.h"
#include "platform/win/IniFile.h"
#include "refdata/rates/BookFixture.h"
#include "support/FormScript.h"
#include "ui/rates/ValuteCalc.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using booktest::BookFolder;

namespace {

// Keys of the calculator: digits, "." for the point, "+-x/%=" for the operations, "S" the sign, "B" back,
// "C" clear.
void run(TRollUp& calc, const QString& keys) {
    for (QChar k : keys) {
        if (k.isDigit())
            calc.Digit(k.digitValue());
        else if (k == u'.')
            calc.Point();
        else if (k == u'S')
            calc.Sign();
        else if (k == u'B')
            calc.Back();
        else if (k == u'C')
            calc.Clear();
        else if (k != u' ')
            calc.Operation(k);
    }
}

QString line(const QString& text, QChar op = u' ') {
    return TRollUp::TapeLine(text, op);
}

void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, m, text);
    QCoreApplication::sendEvent(w, &press);
}

}  // namespace

TEST(DeskCalculator, TapeLinesAndTheCurrentValue) {
    EXPECT_EQ(line(u"-12.5"_s, u'+'), u"-                 12.5 +"_s);
    EXPECT_EQ(line(u"8"_s).size(), 24);
    EXPECT_EQ(TRollUp::SeparatorLine(), QString(22, QChar(0x2014)));
    TRollUp calc;
    EXPECT_EQ(calc.windowTitle(), u"Калькулятор"_s);
    EXPECT_EQ(calc.HelpContext(), 123);
    EXPECT_EQ(calc.Tape(), QStringList{line(u"0"_s)});
    // The tape asks for the system's fixed-pitch font; which face the machine gives for it is the
    // machine's business.
    EXPECT_EQ(calc.LBDisplay->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

TEST(DeskCalculator, OperationsOnTheTape) {
    const QString sep = TRollUp::SeparatorLine();
    struct Case {
        const char16_t* keys;
        QStringList tape;
    } cases[] = {
        {u"5+3=", {line(u"5"_s, u'+'), line(u"3"_s), sep, line(u"8"_s)}},
        {u"5+3+2=",
         {line(u"5"_s, u'+'), line(u"3"_s), sep, line(u"8"_s, u'+'), line(u"2"_s), sep, line(u"10"_s)}},
        {u"10-4=", {line(u"10"_s, u'-'), line(u"4"_s), sep, line(u"6"_s)}},
        {u"200%15=", {line(u"200"_s, u'%'), line(u"15"_s), sep, line(u"30"_s)}},
        {u"6x7=", {line(u"6"_s, u'x'), line(u"7"_s), sep, line(u"42"_s)}},
        {u"7/2=", {line(u"7"_s, u'/'), line(u"2"_s), sep, line(u"3.5"_s)}},
        {u".1+.2=", {line(u"0.1"_s, u'+'), line(u"0.2"_s), sep, line(u"0.3"_s)}},
        {u"5+3==", {line(u"5"_s, u'+'), line(u"3"_s), sep, line(u"8"_s)}},
        {u"3S-2=", {line(u"-3"_s, u'-'), line(u"2"_s), sep, line(u"-5"_s)}},
        {u"12BB", {line(u"0"_s)}},
        {u"5+3C", {line(u"0"_s)}},
        {u"1.5.", {line(u"1.5"_s)}},
    };
    for (const Case& c : cases) {
        TRollUp calc;
        run(calc, QString::fromUtf16(c.keys));
        EXPECT_EQ(calc.Tape(), c.tape) << QString::fromUtf16(c.keys).toStdString();
    }
}

TEST(DeskCalculator, TypingStopsAtSixteenCharactersAndDigitsReplaceAZero) {
    TRollUp calc;
    run(calc, u"12345678901234567"_s);
    EXPECT_EQ(calc.CurrentText(), u"1234567890123456"_s);
    calc.Point();
    EXPECT_EQ(calc.CurrentText(), u"1234567890123456"_s);
    calc.Clear();
    run(calc, u"S7"_s);  // "-0" becomes the digit
    EXPECT_EQ(calc.CurrentText(), u"7"_s);
    run(calc, u"+."_s);
    EXPECT_EQ(calc.CurrentText(), u"0."_s);
}

TEST(DeskCalculator, DivisionByZeroSaysSoAndWritesZero) {
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    TRollUp calc;
    run(calc, u"9/0="_s);
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, u"Деление на Ноль!"_s);
    EXPECT_EQ(calc.CurrentText(), u"0"_s);
}

TEST(DeskCalculator, MemoryCells) {
    TRollUp calc;
    run(calc, u"42"_s);
    calc.btnToM1->click();
    EXPECT_EQ(calc.lMemory->text(), u"42"_s);
    run(calc, u"+7"_s);
    calc.btnToM2->click();
    EXPECT_EQ(calc.lMemory->text(), u"42"_s);
    EXPECT_EQ(calc.Memory(2), u"7"_s);
    run(calc, u"+"_s);
    calc.btnFromM1->click();
    EXPECT_EQ(calc.Tape().size(), 5);
    EXPECT_EQ(calc.CurrentText(), u"42"_s);
    TRollUp empty;
    empty.btnFromM1->click();
    EXPECT_EQ(empty.CurrentText(), QString());
}

TEST(DeskCalculator, DroppedLabelsAreTypedAndTheTapeItselfIsRefused) {
    TRollUp calc;
    QLabel label(u"1 234,5 руб."_s);
    EXPECT_TRUE(calc.AcceptsDropFrom(&label));
    EXPECT_FALSE(calc.AcceptsDropFrom(calc.LBDisplay));
    EXPECT_FALSE(calc.AcceptsDropFrom(new QObject(&calc)));
    run(calc, u"3+"_s);
    calc.DropText(label.text());
    EXPECT_EQ(calc.CurrentText(), u"1234.5"_s);
    EXPECT_EQ(calc.PendingOperation(), u' ');
}

TEST(DeskCalculator, Keys) {
    TRollUp calc;
    QWidget* tape = calc.LBDisplay;
    key(tape, Qt::Key_7);
    key(tape, Qt::Key_2, Qt::KeypadModifier);
    key(tape, Qt::Key_Plus, Qt::KeypadModifier);
    key(tape, Qt::Key_1);
    key(tape, Qt::Key_Slash);  // the point of the Russian layout
    key(tape, Qt::Key_5);
    key(tape, Qt::Key_Return);
    EXPECT_EQ(calc.CurrentText(), u"73.5"_s);
    key(tape, Qt::Key_Backspace);
    EXPECT_EQ(calc.CurrentText(), u"73."_s);
    key(tape, Qt::Key_Asterisk, Qt::KeypadModifier);
    key(tape, Qt::Key_2);
    key(tape, Qt::Key_Equal);
    EXPECT_EQ(calc.CurrentText(), u"146"_s);
    key(tape, Qt::Key_Minus);  // the main keyboard's minus is no key of the calculator
    EXPECT_EQ(calc.PendingOperation(), u' ');
    key(tape, Qt::Key_Delete);
    EXPECT_EQ(calc.Tape(), QStringList{line(u"0"_s)});
    // Nothing while the memory field has the focus.
    calc.lMemory->setFocus();
    key(calc.lMemory, Qt::Key_9, Qt::NoModifier, u"9"_s);
    key(&calc, Qt::Key_9, Qt::NoModifier, u"9"_s);
    EXPECT_EQ(calc.CurrentText(), u"0"_s);
}

TEST_F(BookFolder, DeskCalculatorTransfersIntoItsTargetAndTakesTheCurrencyCalculatorsValue) {
    QLineEdit box;
    ShowCalculator(&box, false);
    TRollUp* calc = DeskCalculator();
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->btnSelect->text(), u"&Выбрать"_s);
    run(*calc, u"C12.5"_s);
    key(calc->LBDisplay, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(box.text(), u"12.5"_s);
    EXPECT_TRUE(box.isModified());
    ShowCalculator(nullptr, false);
    EXPECT_EQ(DeskCalculator(), calc);
    EXPECT_EQ(calc->btnSelect->text(), u"&Выход"_s);

    form_script::FormScript user;
    user.act([](QDialog& d) { d.done(QDialog::Rejected); });
    calc->btnValueCancl->click();
    EXPECT_EQ(calc->CurrentText(), u"0"_s);
    user.act([](QDialog& d) {
        auto& f = static_cast<TfrmValuteCalc&>(d);
        f.cbValName1->setText(u"ДОЛЛАР США"_s);
        f.cbValName2->setText(u"ЕВРО"_s);
        f.RefreshSides();
        f.Summa1->setText(u"16"_s);
        f.done(QDialog::Accepted);
    });
    calc->btnValueCancl->click();
    EXPECT_EQ(calc->CurrentText(), u"14"_s);
    CloseCurrencyCalculator();
    ShowCalculator(nullptr, true);
    EXPECT_TRUE(calc->isVisible());
    key(calc->LBDisplay, Qt::Key_Escape);
    EXPECT_FALSE(calc->isVisible());
    EXPECT_EQ(win::IniFile(WorkDir + u"TALVIR.INI"_s).readString(u"TRollUp"_s, u"Saved"_s, QString()),
              u"1"_s);
    delete calc;
}
