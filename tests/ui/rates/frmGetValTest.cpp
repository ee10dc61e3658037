/*
 * Checks the currency book form in its choose, edit and wait modes, together with the rate
 * loading, import, deletion, recoding and report code around it. Some tests build TfrmGetVal
 * directly and call its methods; others run it through ShowCurrencyBook, which returns once the
 * dialog is closed. For those, the steps are queued in a FormScript beforehand and run against the
 * dialogs in the order they open, while a ScriptedQuestioner answers message questions in queue
 * order. Results are then read from the returned code, the shared table NsiBases[1] and the rate
 * archive. The tests rely on the fixture's starting date, 01.03.2020.
 */
#include "platform/win/StoredPath.h"
#include "ui/rates/RateFilesFetch.h"
#include "ui/rates/frmGetVal.h"

#include "core/data/NsiTables.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/ui/frmErrorMessage.h"
#include "model/documents/RateDate.h"
#include "platform/rtl/Questions.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/IniFile.h"
#include "platform/win/TextCodec.h"
#include "refdata/rates/BookFixture.h"
#include "refdata/rates/RateDownload.h"
#include "refdata/rates/RatesReport.h"
#include "refdata/rates/TelegramFixture.h"
#include "support/FormScript.h"
#include "ui/kit/HtmView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace booktest;
using telegramtest::Telegram;
using telegramtest::archived;

namespace {

// The cast is unchecked, so use it just in the step that receives the book itself. A later step in
// the same script may get a question, a list or a file dialog, and has to work with the plain
// QDialog.
TfrmGetVal& bookOf(QDialog& d) {
    return static_cast<TfrmGetVal&>(d);
}

// Tells where the form's own table cursor stands, so it reflects whatever order and filter the
// form has set.
QString currentCode(TfrmGetVal& form) {
    return form.BookTable()->FieldAsTrimString(u"KOD"_s);
}

// Typing as the keyboard does, one character at a time (Cyrillic letters included).
void typeText(QWidget* widget, const QString& text) {
    // The key code is 0 and the character travels in the event's text alone. sendEvent delivers
    // each press before returning, so the search for one character is finished when the next
    // arrives.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

// The cache is dropped first, so a rate that was just saved or deleted is not hidden by an earlier
// reading. A missing rate comes back as -1, which no test expects and which therefore shows up as
// a failure.
double rateInArchive(const QString& code, rtl::DateTime date) {
    ValKurs().ClearCache();
    const std::optional<TKurs> rate = ValKurs().GetKurs(code, date);
    return rate ? rate->Rate : -1;
}

}  // namespace

// The table made here has the ruble under 891 and no 890 at all. With RubCodeKind at "1" the
// caller's 890 must still land on 891, and the returned code is the one found, not the one passed
// in.
TEST_F(BookFolder, ChooseModeLandsOnTheSelectedRubleCodeAndGivesTheCodeOnOk) {
    makeBook(dir_.file("USERVAL.DBF"), {{u"840", u"ДОЛЛАР США"}, {u"891", u"РУБЛЬ"}, {u"978", u"ЕВРО"}});
    Settings()->SetValute->RubCodeKind->Value = u"1"_s;
    form_script::FormScript user;
    user.act([](QDialog& d) {
        TfrmGetVal& f = bookOf(d);
        EXPECT_EQ(currentCode(f), u"891"_s);
        EXPECT_EQ(f.Mode(), TfrmGetVal::gvChoose);
        EXPECT_EQ(f.HelpContext(), 18);
        EXPECT_EQ(f.btnOk->text(), u"&Выбрать"_s);
        EXPECT_TRUE(f.btnCancel->isVisible());
        EXPECT_FALSE(f.btnImport->isVisible());
        EXPECT_TRUE(f.ediData->isReadOnly());
        EXPECT_TRUE(f.grdValuta->HasOption(goRowSelect));
        EXPECT_FALSE(f.grdValuta->HasOption(goEditing));
        // IndexOf gives -1 for a column that is absent: choosing a currency offers no print marks,
        // whereas the edit mode below must have the column.
        EXPECT_EQ(f.grdValuta->Columns().IndexOf(u"PRINT"_s), -1);
        EXPECT_EQ(f.ediData->text(), u"01.03.2020"_s);
        f.btnOk->click();
    });
    EXPECT_EQ(ShowCurrencyBook(TfrmGetVal::gvChoose, u"890"_s), u"891"_s);
    // The expectations inside a step count for nothing if the dialog never opened; zero pending
    // steps proves that the step ran.
    EXPECT_EQ(user.pending(), 0u);
}

// With no code to look for, the cursor stays on 840, the first record, and the book counts as
// unmodified. Cancel returns an empty string even though a record was current.
TEST_F(BookFolder, EmptyCodeLeavesTheFirstRecordAndCancelGivesNothing) {
    form_script::FormScript user;
    user.act([](QDialog& d) {
        EXPECT_EQ(currentCode(bookOf(d)), u"840"_s);
        EXPECT_FALSE(bookOf(d).Modified());
        bookOf(d).btnCancel->click();
    });
    EXPECT_EQ(ShowCurrencyBook(TfrmGetVal::gvChoose, QString()), QString());
    // The query is cleared once the book is closed.
    EXPECT_EQ(NsiBases[1]->filter(), QString());
}

TEST_F(BookFolder, EditModeButtonsHelpAndPrintColumn) {
    form_script::FormScript user;
    user.act([](QDialog& d) {
        TfrmGetVal& f = bookOf(d);
        EXPECT_EQ(f.HelpContext(), 101);
        EXPECT_EQ(f.btnOk->text(), u"&Закрыть"_s);
        // In a Qt dialog Enter presses the default button, so the close button must not hold that
        // role while cells are being edited.
        EXPECT_FALSE(f.btnOk->isDefault());
        EXPECT_FALSE(f.btnCancel->isVisible());
        EXPECT_TRUE(f.btnImport->isVisible());
        EXPECT_FALSE(f.ediData->isReadOnly());
        EXPECT_TRUE(f.grdValuta->HasOption(goEditing));
        EXPECT_GE(f.grdValuta->Columns().IndexOf(u"PRINT"_s), 0);
        // Esc is the close button.
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    ShowCurrencyBook(TfrmGetVal::gvEdit, u"978"_s);
    EXPECT_EQ(user.pending(), 0u);
}

// Loads two dates in turn into one form. The second load matters as much as the first: it has to
// overwrite the rates, and also undo the colour that the first one set.
TEST_F(BookFolder, LoadingADateFillsRatesUnitsAndTheGridColour) {
    TfrmGetVal form;
    form.LoadRatesIntoBook(day(2020, 2, 20));
    EXPECT_EQ(bookField(u"840"_s, u"KOM_RAT"_s), u"71.0000"_s);
    // Directly after a load KURS_PREV equals KOM_RAT, here 71.0000 in both.
    EXPECT_EQ(bookField(u"840"_s, u"KURS_PREV"_s), u"71.0000"_s);
    EXPECT_EQ(bookField(u"978"_s, u"KOM_RAT"_s), u"80.0000"_s);
    EXPECT_EQ(bookField(u"392"_s, u"KOM_RAT"_s), u"1.0000"_s);
    EXPECT_EQ(bookField(u"392"_s, u"KOEF"_s), u"1"_s);
    // Red belongs to 20 February here and black to 1 March, the starting date, which also has the
    // latest dollar rate. Checking both shows that the colour follows the date in both directions.
    EXPECT_EQ(form.grdValuta->palette().color(QPalette::Text), QColor(Qt::red));
    form.LoadRatesIntoBook(day(2020, 3, 1));
    EXPECT_EQ(bookField(u"840"_s, u"KOM_RAT"_s), u"70.0000"_s);
    EXPECT_EQ(form.grdValuta->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_TRUE(form.lblProc->text().startsWith(u"Поиск -> 01.03.2020 ..."_s));
}

// No form is built by the test itself: LoadRatesForDate goes through the installed loader, and the
// dollar in the book moves from 71 to 70 with the date.
TEST_F(BookFolder, TheRatesForADateReachTheBookThroughTheInstalledLoader) {
    InstallCurrencyBookRatesLoader();
    EXPECT_TRUE(LoadRatesForDate(day(2020, 2, 20)));
    EXPECT_EQ(bookField(u"840"_s, u"KOM_RAT"_s), u"71.0000"_s);
    EXPECT_TRUE(LoadRatesForDate(day(2020, 3, 1)));
    EXPECT_EQ(bookField(u"840"_s, u"KOM_RAT"_s), u"70.0000"_s);
    // The loader is registered outside the fixture's own objects, so it is taken out again lest
    // later tests run with it.
    SetRatesForDateLoader({});
}

TEST_F(BookFolder, SharedTableChainsItsAfterPostAndIsReopenedWhenTheBookGoes) {
    int previousPosts = 0;
    // The handler is set before the form exists. The form puts its own afterPost on the same table
    // and has to pass each post on to this one.
    book()->events().afterPost = [&previousPosts](vcl::TableDataset&) { ++previousPosts; };
    {
        TfrmGetVal form;
        EXPECT_FALSE(form.Modified());
        TSouz* t = form.BookTable();
        ASSERT_TRUE(t->StartEdit());
        // One post must have two effects: the form marks itself modified, and the earlier handler
        // counts 1.
        t->post();
        EXPECT_TRUE(form.Modified());
        EXPECT_EQ(previousPosts, 1);
    }
    EXPECT_TRUE(NsiBases[1]->active());
    // The form is gone by now. The post must reach the earlier handler exactly once, raising the
    // count from 1 to 2; a handler still bound to the form would run on a destroyed object.
    NsiBases[1]->StartEdit();
    NsiBases[1]->post();
    EXPECT_EQ(previousPosts, 2);
}

// The first step edits and closes the book. Closing brings up the save question, which the second
// step answers.
TEST_F(BookFolder, ClosingAfterAnEditAsksAndYesWritesOnlyTheShownRates) {
    form_script::FormScript user;
    user.act([](QDialog& d) {
        TfrmGetVal& f = bookOf(d);
        TSouz* t = f.BookTable();
        // A rate edited in the book and one outside the short list.
        for (const char16_t* code : {u"978", u"124"}) {
            // seek searches in the current index order, so the order by code is set again for each
            // of the two codes.
            t->setIndexName(u"KOD"_s);
            // There is no assertion here because 124 lies outside the short list and may not be
            // found. Either way its archived rate must stay 50.0, while 978 takes the edited 82.5.
            if (t->seek(QString::fromUtf16(code)) && t->StartEdit()) {
                t->fieldByName(u"KOM_RAT"_s).setAsFloat(code == std::u16string_view(u"978") ? 82.5 : 55);
                t->post();
            }
        }
        EXPECT_TRUE(f.RatesChanged());
        f.btnOk->click();
    });
    QString title;
    QString text;
    user.act([&](QDialog& d) {
        title = d.findChild<QLabel*>()->text();
        // The question is already recorded when its step runs, so the last entry is the one on
        // screen. The text is copied out and compared after the book has closed.
        text = user.asked().back().text;
        d.done(rtl::mrYes);
    });
    ShowCurrencyBook(TfrmGetVal::gvEdit, QString());
    EXPECT_TRUE(text.startsWith(u"Сохранять курсы на дату 01.03.2020?"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Произошли изменения в курсах. "_s));
    EXPECT_TRUE(text.contains(u"Клавиша \"Да\" позволяет записать данные в архив."_s));
    EXPECT_DOUBLE_EQ(rateInArchive(u"978"_s, day(2020, 3, 1)), 82.5);
    // The Canadian dollar keeps its old rate: answering Yes saves what the book showed, and not
    // the attempted 55.
    EXPECT_DOUBLE_EQ(rateInArchive(u"124"_s, day(2020, 3, 1)), 50.0);
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(BookFolder, ClosingWithoutChangesAsksOnlyForADateAfterTheLatestDollarRate) {
    // 1 March holds the latest dollar rate: no question.
    form_script::FormScript user;
    // The script names the button without the mnemonic mark; its real caption is "&Выбрать".
    user.press(u"Выбрать"_s);
    EXPECT_EQ(ShowCurrencyBook(TfrmGetVal::gvChoose, u"978"_s), u"978"_s);
    // A later date asks, in the choose mode too; No writes nothing.
    SetRateDate(day(2020, 3, 5));
    user.press(u"Выбрать"_s);
    user.act([](QDialog& d) { d.done(rtl::mrNo); });
    EXPECT_EQ(ShowCurrencyBook(TfrmGetVal::gvChoose, u"978"_s), u"978"_s);
    EXPECT_TRUE(user.asked().back().text.startsWith(u"Сохранять курсы на дату 05.03.2020?"_s));
    // If No had been ignored, 5 March would now have a dollar rate and be the latest date.
    EXPECT_EQ(LatestUsdRateDate(), day(2020, 3, 1));
    EXPECT_EQ(user.pending(), 0u);
}

// The save question about a changed date comes through the questioner and not as a scripted
// dialog, hence the two helpers side by side.
TEST_F(BookFolder, ChangingTheDateAfterAnEditAsksBeforeTheNewRatesReplaceIt) {
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrYes);
    form_script::FormScript user;
    user.act([](QDialog& d) {
        TfrmGetVal& f = bookOf(d);
        TSouz* t = f.BookTable();
        t->setIndexName(u"KOD"_s);
        ASSERT_TRUE(t->seek(u"840"_s));
        ASSERT_TRUE(t->StartEdit());
        t->fieldByName(u"KOM_RAT"_s).setAsFloat(69.5);
        t->post();
        f.ediData->setFocus();
        // Setting a complete date is enough to start the whole sequence: the question, the save
        // for 1 March and the load for 20 February are over when setText returns, since the lines
        // below already read 71.0.
        f.ediData->setText(u"20.02.2020"_s);
        t->setIndexName(u"KOD"_s);
        ASSERT_TRUE(t->seek(u"840"_s));
        EXPECT_DOUBLE_EQ(t->FieldAsFloat(u"KOM_RAT"_s), 71.0);
        f.btnOk->click();
    });
    ShowCurrencyBook(TfrmGetVal::gvEdit, QString());
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].title, u"ВНИМАНИЕ!"_s);
    EXPECT_EQ(answers.questions()[0].text,
              u"Вы изменили курсы валют на 01.03.2020. Следует ли сохранить эти курсы в базе?"_s);
    // The edited 69.5 is stored under 1 March, the date it was typed for, and not under the date
    // just entered.
    EXPECT_DOUBLE_EQ(rateInArchive(u"840"_s, day(2020, 3, 1)), 69.5);
}

// The search key depends on the first character: a digit selects search by code (Select2), a
// letter search by name (Select1).
TEST_F(BookFolder, SearchSwitchesItsKeyByTheFirstCharacterAndKeepsTheLastFoundText) {
    form_script::FormScript user;
    user.act([](QDialog& d) {
        TfrmGetVal& f = bookOf(d);
        typeText(f.FindRecord, u"9"_s);
        EXPECT_TRUE(f.Select2->isChecked());
        // The field now reads 97, and the first code that begins with it is 978.
        typeText(f.FindRecord, u"7"_s);
        EXPECT_EQ(currentCode(f), u"978"_s);
        // The key is chosen when the field starts anew, so the digits have to go before letters
        // can switch the search to names.
        f.FindRecord->clear();
        typeText(f.FindRecord, u"ЕВ"_s);
        EXPECT_TRUE(f.Select1->isChecked());
        EXPECT_EQ(currentCode(f), u"978"_s);
        // No name begins with "ЕВЯ", so the field falls back to "ЕВ" and the cursor stays on the
        // euro.
        typeText(f.FindRecord, u"Я"_s);
        EXPECT_EQ(f.FindRecord->text(), u"ЕВ"_s);
        EXPECT_EQ(currentCode(f), u"978"_s);
        EXPECT_EQ(f.BookTable()->indexName(), u"KRNAIM"_s);
        // Changing the key by hand empties the field, because text typed for names means nothing
        // among the codes.
        f.Select2->click();
        EXPECT_TRUE(f.FindRecord->text().isEmpty());
        f.btnCancel->click();
    });
    ShowCurrencyBook(TfrmGetVal::gvChoose, QString());
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(BookFolder, TheListFilterAndTheListSetupKeepTheRequiredCurrencies) {
    rtl::ScriptedQuestioner answers;
    // One answer for each of the three required currencies that the second step leaves out of the
    // list.
    answers.answer(rtl::mrOk).answer(rtl::mrOk).answer(rtl::mrOk);
    form_script::FormScript user;
    user.act([&](QDialog& d) {
        TfrmGetVal& f = bookOf(d);
        // Only the short list: the Canadian dollar is not in it.
        EXPECT_EQ(f.BookTable()->filter(), u"IN_LIST"_s);
        f.chkAllValutes->click();
        EXPECT_TRUE(Settings()->SetValute->AllValutes->Value);
        EXPECT_EQ(f.BookTable()->filter(), QString());
        // The click opens the list setup and returns after it closes, so the second queued step
        // runs inside this call. Accepting a list also switches the book back from all currencies
        // to the short list.
        f.btnSetList->click();
        EXPECT_FALSE(Settings()->SetValute->AllValutes->Value);
        EXPECT_FALSE(f.chkAllValutes->isChecked());
        // Cancel is hidden in the edit mode, but click() works on any enabled button, visible or
        // not.
        f.btnCancel->click();
    });
    user.act([](QDialog& d) {
        auto* chosen = d.findChild<QListWidget*>(u"lstDest"_s);
        auto* left = d.findChild<QListWidget*>(u"lstSource"_s);
        // Just the Canadian dollar is outside the list at the start, so it is the sole entry on
        // the left.
        EXPECT_EQ(left->count(), 1);
        EXPECT_EQ(left->item(0)->text(), u"(124) КАНАДСКИЙ ДОЛЛАР"_s);
        // Everything out, then the yen and the Canadian dollar in.
        d.findChild<QPushButton*>(u"btnExAll"_s)->click();
        for (int i = 0; i < left->count(); ++i)
            left->item(i)->setSelected(left->item(i)->text().contains(u"ЙЕНА"_s) ||
                                       left->item(i)->text().contains(u"КАНАД"_s));
        d.findChild<QPushButton*>(u"btnInclude"_s)->click();
        EXPECT_EQ(chosen->count(), 2);
        // Accepting with two currencies leaves the ruble, the dollar and the euro missing. Each is
        // reported and put back, in that order.
        d.accept();
    });
    ShowCurrencyBook(TfrmGetVal::gvEdit, QString());
    ASSERT_EQ(answers.questions().size(), 3u);
    EXPECT_EQ(
        answers.questions()[0].text,
        u"Вы не указали в списке отображаемых валют РУБЛЬ ЗРН.\rКурс этой валюты необходим при проведении "
        u"расчетов.\rДанные о валюте \"РУБЛЬ ЗРН\" будут добавлены в список валют."_s);
    EXPECT_TRUE(answers.questions()[1].text.contains(u"ДОЛЛАР США"_s));
    EXPECT_TRUE(answers.questions()[2].text.contains(u"ЕВРО"_s));
    TSouz* t = book();
    t->first();
    int inList = 0;
    for (; !t->eof(); t->next())
        inList += t->FieldAsBool(u"IN_LIST"_s) ? 1 : 0;
    // Two chosen currencies plus the three added back make 5. Cancelling the book afterwards did
    // not undo the list.
    EXPECT_EQ(inList, 5);
}

// The answers are used up in order: Yes and OK for the unreadable date, No for the first try at 1
// February, Yes for the second.
TEST_F(BookFolder, DeletingADayAsksFirstAndMovesToTodayOnlyWhenTheRatesWent) {
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrYes).answer(rtl::mrOk).answer(rtl::mrNo).answer(rtl::mrYes);
    form_script::FormScript user;
    user.act([&](QDialog& d) {
        TfrmGetVal& f = bookOf(d);
        // A date that does not read: nothing is deleted, the date stays.
        f.ediData->setText(u"31.02.2020"_s);
        // The confirmation comes before the date proves unusable, so this call takes two answers:
        // Yes to the question, then OK to the message that the rates were not deleted.
        f.DeleteDayClick();
        EXPECT_EQ(f.ediData->text(), u"31.02.2020"_s);
        f.ediData->setText(u"01.02.2020"_s);
        f.DeleteDayClick();  // No
        EXPECT_EQ(f.ediData->text(), u"01.02.2020"_s);
        // This time the answer is Yes. The rates for 1 February go and the book moves to today,
        // which the earlier two calls must not cause.
        f.DeleteDayClick();
        EXPECT_EQ(f.BookDate(), rtl::currentDate());
        SetRateDate(f.BookDate());
        f.btnOk->click();
    });
    // Today is later than the latest dollar rate, so closing asks whether to save; No leaves the
    // archive as the deletion made it.
    user.act([](QDialog& d) { d.done(rtl::mrNo); });
    ShowCurrencyBook(TfrmGetVal::gvEdit, QString());
    EXPECT_EQ(answers.questions()[0].text, u"Вы уверены, что желаете удалить курсы валют на 31.02.2020"_s);
    EXPECT_TRUE(answers.questions()[1].text.contains(u"не удалены"_s));
    // After the deletion 1 February reads 1.0, while 1 March still has its 70.0: just the one day
    // was touched.
    EXPECT_DOUBLE_EQ(rateInArchive(u"840"_s, day(2020, 2, 1)), 1.0);
    EXPECT_DOUBLE_EQ(rateInArchive(u"840"_s, day(2020, 3, 1)), 70.0);
}

TEST_F(BookFolder, StatusPanelShowsTheLastRunAndLoadWritesTheResult) {
    QDir(QString::fromStdString(dir_.path())).mkpath(u"GETVAL"_s);
    win::IniFile ini(QString::fromStdString(dir_.file("GETVAL/LoadCurrency.ini")));
    // The file has to be filled before the form is built. RefreshStatusPanel draws from the
    // settings in memory, as the cases below show by changing those alone.
    ini.writeString(u"Result"_s, u"run"_s, u"01.03.2020 10:15:00"_s);
    ini.writeString(u"Result"_s, u"status"_s, u"1"_s);
    TfrmGetVal form;
    form.RefreshStatusPanel();
    EXPECT_EQ(form.lblDatePublic->text(), u"Неизвестно"_s);
    EXPECT_EQ(form.lblDateLoad->text(), u"01.03.2020"_s);
    EXPECT_EQ(form.lblDateLoad->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(form.lblDateRun->text(), u"01.03.2020 10:15:00"_s);
    EXPECT_EQ(form.lblStatusRun->text(), u"Успешно"_s);
    // With "1" shown above as success, "2" means unknown; "0" and a value that is not a number
    // both count as an error.
    struct Case {
        const char16_t* status;
        const char16_t* text;
    } cases[] = {{u"2", u"Неизвестно"}, {u"0", u"Ошибка"}, {u"x", u"Ошибка"}};
    for (const Case& c : cases) {
        form.Download().Settings.Status = QString::fromUtf16(c.status);
        form.RefreshStatusPanel();
        EXPECT_EQ(form.lblStatusRun->text(), QString::fromUtf16(c.text));
    }
    // A run time of "0" stands for no run so far and is shown as unknown, not as a date.
    form.Download().Settings.Run = u"0"_s;
    form.RefreshStatusPanel();
    EXPECT_EQ(form.lblDateRun->text(), u"Неизвестно"_s);

    // The download (no server answers here) writes its outcome, the book keeps its rates.
    form.LoadRatesIntoBook(day(2020, 3, 1));
    // The failed download must record status 0 in the file, show it on the panel and enable the
    // button again, while the dollar stays at 70.0000.
    form.ImportClick();
    EXPECT_EQ(ini.readString(u"Result"_s, u"status"_s, QString()), u"0"_s);
    EXPECT_EQ(form.lblStatusRun->text(), u"Ошибка"_s);
    EXPECT_TRUE(form.Modified());
    EXPECT_TRUE(form.btnImport->isEnabled());
    EXPECT_EQ(bookField(u"840"_s, u"KOM_RAT"_s), u"70.0000"_s);
}

TEST_F(BookFolder, WaitModeStartsNothingAndItsCancelLeavesTheEndOfJobFile) {
    Settings()->SetAutoUpdate->AutoValDir->Value = WorkDir + u"VALUTES\\"_s;
    rtl::ScriptedQuestioner answers;
    // The first Cancel is answered No and the wait goes on; the second is answered Yes.
    answers.answer(rtl::mrNo).answer(rtl::mrYes);
    form_script::FormScript user;
    user.act([](QDialog& d) {
        TfrmGetVal& f = bookOf(d);
        EXPECT_FALSE(f.btnOk->isVisible());
        EXPECT_EQ(f.btnCancel->text(), u"&Отмена"_s);
        EXPECT_TRUE(f.pnlRenew->isVisible());
        EXPECT_FALSE(f.pnlGrid->isEnabled());
        EXPECT_FALSE(f.btnImport->isEnabled());
        EXPECT_EQ(f.HelpContext(), 101);
        f.btnCancel->click();
        // Even a confirmed Cancel does not close the form. It writes the end-of-job file, so the
        // step has to close the dialog itself.
        f.btnCancel->click();
        EXPECT_TRUE(f.isVisible());
        f.done(QDialog::Rejected);
    });
    EXPECT_EQ(ShowCurrencyBook(TfrmGetVal::gvWait, QString()), QString());
    ASSERT_EQ(answers.questions().size(), 2u);
    EXPECT_EQ(answers.questions()[0].text, u"Отменить ожидание ответа от RVK?"_s);
    QFile done(QString::fromStdString(dir_.file("VALUTES/ENDOFJOB.TXT")));
    ASSERT_TRUE(done.open(QIODevice::ReadOnly));
    // The message is stored in Windows-1251 and has to be decoded before comparing; trimming drops
    // a line end, if there is one.
    EXPECT_EQ(win::toQString(done.readAll().toStdString(), win::CodePage::Cp1251).trimmed(),
              u"Обновление курсов валют прервано по желанию пользователя"_s);
}

TEST_F(BookFolder, FromTheInternetImportsTheFetchedTelegramsAndMovesTheBook) {
    // Stands in for the network. The hook hands its folder back through the reference, in the
    // program's backslash form, and RealPath turns that into a path the file system can open.
    RateFilesFetch().Download = [](QWidget*, QString& folder, rtl::DateTime& from, bool automatic) {
        EXPECT_EQ(from, day(2020, 3, 1));
        EXPECT_FALSE(automatic);
        folder = ProgramDir + u"FTPVAL\\"_s;
        QDir().mkpath(RealPath(folder));
        QFile f(RealPath(folder + u"VAL0303.TXT"_s));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // A telegram in code page 866 with a decimal comma. Its heading says 3 March although the
        // rates were asked for from 1 March, and 66,5 must arrive as 66.5.
        f.write(QByteArray::fromStdString(win::fromQString(
            u"КУРСЫ НА 3 МАРТА 2020 ГОДА\r\n1 840 ДОЛЛАР США 1 66,5\r\n"_s, win::CodePage::Cp866)));
        return true;
    };
    TfrmGetVal form;
    // The menu's "Из интернета" stays off.
    EXPECT_FALSE(form.mnuRenew->isEnabled());
    // This date is what RenewClick passes to the hook as the start of the period.
    form.ediData->setText(u"01.03.2020"_s);
    form.RenewClick();
    // The hook is emptied both for later tests and for the second RenewClick below, which needs to
    // find no download.
    RateFilesFetch().Download = {};
    // The import moves four things together: the form's date, the program's rate date, the archive
    // and the rate in the book.
    EXPECT_EQ(form.BookDate(), day(2020, 3, 3));
    EXPECT_EQ(RateDate(), day(2020, 3, 3));
    EXPECT_DOUBLE_EQ(rateInArchive(u"840"_s, day(2020, 3, 3)), 66.5);
    EXPECT_EQ(bookField(u"840"_s, u"KOM_RAT"_s), u"66.5000"_s);
    // The download's folder goes with its files.
    EXPECT_FALSE(QDir(QString::fromStdString(dir_.file("FTPVAL"))).exists());
    EXPECT_EQ(form.lblStatus->text(), u"Пополнение валюты из файла "_s + ProgramDir + u"FTPVAL\\VAL0303.TXT"_s);

    // Without the communications the download fails with its message.
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    form.RenewClick();
    EXPECT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(form.BookDate(), day(2020, 3, 3));
}

// RubCodeKind "1" stores the ruble as 891 and "0" as 890. The test goes from 890 to 891 and back,
// first with the table closed and then with it open.
TEST_F(BookFolder, RecodingTheBookRewritesTheRubleCodesAndPutsTheTableBack) {
    makeBook(dir_.file("USERVAL.DBF"), {{u"840", u"ДОЛЛАР США"}, {u"890", u"РУБЛЬ"}, {u"978", u"ЕВРО"}});
    Settings()->SetValute->RubCodeKind->Value = u"1"_s;
    // A closed table is closed again.
    RecodeBookCurrencyCodes();
    // The entry may be null as well as closed, so the pointer is tested before active() is called.
    EXPECT_FALSE(NsiBases[1] && NsiBases[1]->active());
    EXPECT_EQ(bookField(u"891"_s, u"KRNAIM"_s), u"РУБЛЬ"_s);
    // An open one keeps its record.
    Settings()->SetValute->RubCodeKind->Value = u"0"_s;
    TSouz* t = book();
    t->setIndexName(u"KOD"_s);
    ASSERT_TRUE(t->seek(u"978"_s));
    // The record number is noted because recoding works through the table and must come back to
    // 978 afterwards.
    const uint32_t rec = t->recNo();
    RecodeBookCurrencyCodes();
    EXPECT_TRUE(NsiBases[1]->active());
    EXPECT_EQ(NsiBases[1]->recNo(), rec);
    EXPECT_EQ(bookField(u"890"_s, u"KRNAIM"_s), u"РУБЛЬ"_s);
}

TEST_F(BookFolder, RateFilesFolderIsWrittenWhenTheBookGoesUnlessFromAReadOnlyMedium) {
    win::IniFile ini(QString::fromStdString(dir_.file("TALVIR.INI")));
    {
        TfrmGetVal form;
        EXPECT_EQ(ini.readString(u"Dirs"_s, u"ValutePath"_s, QString()), ProgramDir);
        // The folder is changed in memory alone; it reaches the file when the form is destroyed at
        // the end of this block.
        form.RateFilesFolder = u"C:\\RATES\\"_s;
    }
    EXPECT_EQ(ini.readString(u"Dirs"_s, u"ValutePath"_s, QString()), u"C:\\RATES\\"_s);
    // In this mode the form starts from ProgramDir although the file says C:\RATES\, and its
    // destructor must leave the file alone.
    CdMode = true;
    {
        TfrmGetVal form;
        EXPECT_EQ(form.RateFilesFolder, ProgramDir);
        form.RateFilesFolder = u"D:\\OTHER\\"_s;
    }
    EXPECT_EQ(ini.readString(u"Dirs"_s, u"ValutePath"_s, QString()), u"C:\\RATES\\"_s);
}

TEST_F(BookFolder, PrintMarksAreEditedInTheirListAndADoubleClickOnTheCodeChooses) {
    form_script::FormScript user;
    user.act([](QDialog& d) {
        TfrmGetVal& f = bookOf(d);
        TApolloGrid* grid = f.grdValuta;
        // Painting first gives the grid a layout, on which the cell rectangles used below depend.
        grid->repaint();
        // Column indexes start at 0, but data cells start at grid column 1. A missing column would
        // give -1 + 1 = 0, which the assertion below catches.
        const int print = grid->Columns().IndexOf(u"PRINT"_s) + 1;
        const int kod = grid->Columns().IndexOf(u"KOD"_s) + 1;
        ASSERT_GT(print, 0);
        grid->FocusCell(print, 1);
        // The focus event is sent by hand, so the test does not depend on the window being active;
        // processEvents then lets deferred work show the list over the cell.
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(grid, &focus);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.cbPrintType->isVisible());
        EXPECT_EQ(f.cbPrintType->geometry(), grid->CellRect(print, 1));
        // The code is read while the form is open, since the double click below closes it.
        const QString code = currentCode(f);
        // Entry 2, the third in the list, writes "Выделить" into the current record's PRINT field.
        emit f.cbPrintType->activated(2);
        EXPECT_EQ(f.BookTable()->FieldAsTrimString(u"PRINT"_s), u"Выделить"_s);
        // Editable cells do not choose; the code column is read-only and a double click there does.
        QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->CellRect(print, 1).center());
        EXPECT_TRUE(f.isVisible());
        grid->FocusCell(kod, 1);
        QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->CellRect(kod, 1).center());
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(code, u"840"_s);
    });
    // Even the edit mode returns a code when the book is closed by a double click on the code
    // column.
    EXPECT_EQ(ShowCurrencyBook(TfrmGetVal::gvEdit, QString()), u"840"_s);
    EXPECT_EQ(bookField(u"840"_s, u"PRINT"_s), u"Выделить"_s);
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(Telegram, TheBookImportsTheChosenFilesInKeyOrderAndKeepsTheirFolder) {
    write("ZAMV03.TXT", u"1 МАРТА 2004 ГОДА\r\n1 978 ЕВРО 1 35,5\r\n"_s);
    const QString daily = write("VAL0103.TXT", u"1 МАРТА 2004 ГОДА\r\n1 978 ЕВРО 1 36,5\r\n"_s);
    TfrmGetVal form;
    // The files are given with the daily one first. Taken in that order, ZAMV03 would be last and
    // leave 35.5; ordering by key puts VAL0103 last, so 36.5 remains.
    EXPECT_EQ(form.ImportRateFiles({daily, QString::fromStdString(dir_.file("ZAMV03.TXT"))}),
              day(2004, 3, 1));
    // The daily file came last.
    EXPECT_DOUBLE_EQ(archived(u"978"_s, day(2004, 3, 1)), 36.5);

    form_script::FormScript user;
    QStringList filters;
    QString selected;
    user.act([&](QDialog& d) {
        auto* dialog = qobject_cast<QFileDialog*>(&d);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        // The preselected filter takes files of the current month, which would let VAL0103.TXT
        // through in March alone. Switching to the last filter keeps the test independent of the
        // calendar.
        dialog->selectNameFilter(filters.last());
        dialog->selectFile(daily);
        // accept() is protected in QFileDialog, so it is called by name; the direct connection
        // makes it run at once.
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    EXPECT_EQ(form.ChooseRateFiles(), day(2004, 3, 1));
    const QString month = rtl::formatDateTime(u"mm"_s, rtl::currentDate());
    ASSERT_EQ(filters.size(), 4);
    EXPECT_EQ(selected, filters[1]);
    EXPECT_EQ(filters[1], u"Валюта за текущий месяц (VAL??"_s + month + u".txt ZAMV"_s + month + u".txt)"_s);
    EXPECT_EQ(RealPath(form.RateFilesFolder), QString::fromStdString(dir_.path()) + u'/');
}

TEST_F(BookFolder, ReportOfTheBookIsWrittenInWindows1251AndShownUnderItsKey) {
    rtl::ScriptedQuestioner answers;
    // Cancel at the teletype question means no report at all, so no viewer appears. No means the
    // ordinary page, so the second call opens one.
    answers.answer(rtl::mrCancel).answer(rtl::mrNo);
    TfrmGetVal form;
    form.LoadRatesIntoBook(day(2020, 3, 1));
    form.ShowRatesReport(day(2020, 3, 1));
    EXPECT_EQ(HtmView(), nullptr);
    form.ShowRatesReport(day(2020, 3, 1));
    EXPECT_EQ(answers.questions()[0].text, u"Создать отчет в виде телетайпограммы?"_s);
    ASSERT_NE(HtmView(), nullptr);
    ASSERT_EQ(HtmView()->History().size(), 1u);
    // The ordinary and the teletype report of a day have different keys; the latter ends in "TELE
    // = YES".
    EXPECT_EQ(HtmView()->History()[0].Name, RatesReportKey(day(2020, 3, 1), false));
    EXPECT_EQ(RatesReportKey(day(2020, 3, 1), true),
              u"~VALUTA~"_s + rtl::dateToStr(day(2020, 3, 1)) + u"TELE = YES"_s);
    QFile file(RealPath(HtmView()->History()[0].Path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = win::toQString(file.readAll().toStdString(), win::CodePage::Cp1251);
    EXPECT_TRUE(page.contains(u"<TITLE>Курсы валют за "_s + rtl::dateToStr(day(2020, 3, 1)) + u"</TITLE>"_s));
    EXPECT_TRUE(page.contains(u"<DT><FONT SIZE=+1>         1 ДОЛЛАР США</FONT></DT>"_s));
    // The yen is not printed.
    EXPECT_FALSE(page.contains(u"ЙЕНА"_s));
    // The viewer is not owned by the form and would stay open into the next test.
    delete HtmView();
}
