#include "ui/rates/ValuteCalc.h"

#include "core/ui/DrawGridEvents.h"
#include "model/documents/Valute.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/win/IniFile.h"
#include "refdata/rates/BookFixture.h"
#include "support/FormScript.h"
#include "ui/rates/RollUp.h"
#include "ui/rates/frmGetVal.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using namespace booktest;

namespace {

// The calculator goes with each test: it is one window for a run.
class Calculator : public BookFolder {
  protected:
    void TearDown() override {
        CloseCurrencyCalculator();
        BookFolder::TearDown();
    }
    TfrmValuteCalc* named(const QString& from, const QString& to) {
        ShowCurrencyCalculator(nullptr, false, false);
        TfrmValuteCalc* form = CurrencyCalculator();
        form->Curs1->clear();
        form->Curs2->clear();
        form->cbValName1->setText(from);
        form->cbValName2->setText(to);
        form->RefreshSides();
        return form;
    }
};

void pressKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

}  // namespace

TEST_F(Calculator, OneWindowTakesEachTargetsTextAsTheAmount) {
    QLineEdit edit;
    edit.setText(u"1 234.5"_s);
    ShowCurrencyCalculator(&edit, false, false);
    TfrmValuteCalc* form = CurrencyCalculator();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Summa1->text(), u"1234.5"_s);
    EXPECT_EQ(form->btnSelect->text(), u"&Выбрать"_s);
    EXPECT_EQ(form->HelpContext(), 124);

    QPlainTextEdit memo;
    memo.setPlainText(u"12 345\nвторая"_s);
    ShowCurrencyCalculator(&memo, false, false);
    EXPECT_EQ(CurrencyCalculator(), form);
    EXPECT_EQ(form->Summa1->text(), u"12345"_s);

    vcl::PictureEdit picture;
    ShowCurrencyCalculator(&picture, false, false);  // an empty picture field leaves the amount
    EXPECT_EQ(form->Summa1->text(), u"12345"_s);
    picture.setValue(u"5 000"_s);
    ShowCurrencyCalculator(&picture, false, false);
    EXPECT_EQ(form->Summa1->text(), u"5000"_s);
    edit.setText(u"сто"_s);
    ShowCurrencyCalculator(&edit, false, false);
    EXPECT_EQ(form->Summa1->text(), u"0"_s);
    ShowCurrencyCalculator(nullptr, false, false);
    EXPECT_EQ(form->btnSelect->text(), u"&Выход"_s);
    EXPECT_EQ(form->Target(), nullptr);
}

TEST_F(Calculator, ConvertsAtTheSharedRateDate) {
    TfrmValuteCalc* form = named(u"ДОЛЛАР США"_s, u"ЕВРО"_s);
    EXPECT_EQ(form->Curs1->text(), u"70"_s);
    EXPECT_EQ(form->Curs2->text(), u"80"_s);
    struct Case {
        const char16_t* amount;
        const char16_t* result;
    } cases[] = {{u"8", u"7"}, {u"0", u"0"}, {u"1 000", u"875"}};
    for (const Case& c : cases) {
        form->Summa1->setText(QString::fromUtf16(c.amount));
        EXPECT_EQ(form->Summa2->text(), QString::fromUtf16(c.result))
            << QString::fromUtf16(c.amount).toStdString();
    }
    EXPECT_EQ(form->windowTitle(), u"Калькулятор валют - Расчет - 875"_s);
    // A typed rate counts for the calculation only.
    form->Curs1->setText(u"60"_s);
    emit form->Curs1->textEdited(form->Curs1->text());
    EXPECT_EQ(form->Summa2->text(), u"750"_s);
    EXPECT_DOUBLE_EQ(ValKurs().GetKurs(u"840"_s, day(2020, 3, 1))->Rate, 70.0);
    // Looked up again, a rate above 0 stays; one of 0 takes the box's rate.
    form->RefreshSides();
    EXPECT_EQ(form->Curs1->text(), u"60"_s);
    form->Curs1->setText(u"0"_s);
    form->RefreshSides();
    EXPECT_EQ(form->Curs1->text(), u"70"_s);

    form = named(u"ЕВРО"_s, u"ЕВРО"_s);
    form->Summa1->setText(u"123.45"_s);
    EXPECT_EQ(form->Summa2->text(), u"123.45"_s);
    form = named(u"ЙЕНА"_s, u"ДОЛЛАР США"_s);
    EXPECT_EQ(form->Curs1->text(), u"1"_s);
}

TEST_F(Calculator, ACurrencyChosenInTheBookTakesItsNameAndRate) {
    TfrmValuteCalc* form = named(u"ДОЛЛАР США"_s, QString());
    form->Summa1->setText(u"8"_s);
    form_script::FormScript user;
    user.act([](QDialog& d) {
        auto& book = static_cast<TfrmGetVal&>(d);
        book.BookTable()->setIndexName(u"KOD"_s);
        book.BookTable()->seek(u"978"_s);
        book.btnOk->click();
    });
    form->ChooseCurrency(2);
    EXPECT_EQ(form->cbValName2->text(), u"ЕВРО"_s);
    EXPECT_EQ(form->Curs2->text(), u"80"_s);
    EXPECT_EQ(form->Summa2->text(), u"7"_s);
    EXPECT_EQ(form->ToVal()->Code()->GetText().trimmed(), u"978"_s);
}

TEST_F(Calculator, AModalCallGivesTheAmountOnEnterAndZeroOnEscape) {
    named(u"ДОЛЛАР США"_s, u"ЕВРО"_s);
    QLineEdit edit;
    edit.setText(u"16"_s);
    form_script::FormScript user;
    user.act([](QDialog& d) { pressKey(&d, Qt::Key_Return); });
    EXPECT_DOUBLE_EQ(ShowCurrencyCalculator(&edit, true, true), 14.0);
    user.act([](QDialog& d) { pressKey(&d, Qt::Key_Escape); });
    EXPECT_DOUBLE_EQ(ShowCurrencyCalculator(&edit, true, true), 0.0);
    EXPECT_FALSE(CurrencyCalculator()->Modal());
    win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
    EXPECT_EQ(ini.readString(u"TfrmValuteCalc"_s, u"Saved"_s, QString()), u"1"_s);
    EXPECT_EQ(ini.readString(u"TfrmValuteCalc"_s, u"cbValName2.Text"_s, QString()), u"ЕВРО"_s);
    // The names come back in the next run's window.
    CloseCurrencyCalculator();
    ShowCurrencyCalculator(nullptr, false, false);
    EXPECT_EQ(CurrencyCalculator()->cbValName1->text(), u"ДОЛЛАР США"_s);
}

TEST_F(Calculator, TheResultGoesIntoTheBoxByItsType) {
    struct Case {
        vcl::PictureType type;
        const char16_t* mask;
        double value;
        const char16_t* text;
        bool done;
        const char16_t* shown;
    } cases[] = {
        {vcl::PictureType::LongInt, u"#####", 7.5, u"7.5", true, u"    8"},
        {vcl::PictureType::LongInt, u"#####", -2.5, u"-2.5", true, u"   -3"},
        {vcl::PictureType::Double, u"####.##", 12.345, u"12.345", true, u"  12.35"},
        {vcl::PictureType::String, u"XXXXXXXX", 12.345, u"12.345", true, u"12.345  "},
        {vcl::PictureType::LongInt, u"##", 12345, u"12345", false, u"  "},
    };
    for (const Case& c : cases) {
        vcl::PictureEdit field;
        field.setDataType(c.type);
        field.setPictureMask(QString::fromUtf16(c.mask));
        EXPECT_EQ(TransferToBox(&field, QString::fromUtf16(c.text), c.value), c.done) << c.value;
        EXPECT_EQ(field.text(), QString::fromUtf16(c.shown)) << c.value;
        EXPECT_TRUE(field.isModified());
    }
    QLineEdit edit;
    EXPECT_TRUE(TransferToBox(&edit, u"7"_s, 7));
    EXPECT_EQ(edit.text(), u"7"_s);

    // The window warns when the box refuses.
    TfrmValuteCalc* form = named(u"ДОЛЛАР США"_s, u"ЕВРО"_s);
    vcl::PictureEdit small;
    small.setDataType(vcl::PictureType::LongInt);
    small.setPictureMask(u"#"_s);
    form->SetTarget(&small);
    form->Summa1->setText(u"800"_s);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    form->SelectClick();
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text,
              u"Невозможно перенести значение в графу - обнаружено несовпадение типов."_s);
}

TEST_F(Calculator, TheBoxAnEditorEntersBecomesTheTargetOfBothCalculators) {
    ShowCurrencyCalculator(nullptr, false, false);
    ASSERT_TRUE(CalculatorsRetarget);
    QLineEdit box;
    box.setText(u"42"_s);
    CalculatorsRetarget(&box);
    EXPECT_EQ(CurrencyCalculator()->Target(), &box);
    EXPECT_EQ(CurrencyCalculator()->Summa1->text(), u"42"_s);
    EXPECT_FALSE(CurrencyCalculator()->isVisible());
    ShowCalculator(nullptr, false);
    CalculatorsRetarget(&box);
    EXPECT_EQ(DeskCalculator()->Target(), &box);
    CalculatorsRetarget(nullptr);
    EXPECT_EQ(CurrencyCalculator()->btnSelect->text(), u"&Выход"_s);
    EXPECT_EQ(DeskCalculator()->Target(), nullptr);
    delete DeskCalculator();
}
