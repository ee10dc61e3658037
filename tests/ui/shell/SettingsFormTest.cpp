// The settings window over settings loaded from a temporary work folder: the controls show the settings,
// "&Записать" stores and saves them, closing asks before it stores and stores nothing when told not to,
// the single-page mode, the address fields of box 54, and the main window opening it.
#include "ui/shell/SettingsForm.h"

#include "ShellTestSupport.h"

#include "core/settings/ExecuteSetCommWindow.h"
#include "core/settings/SetGroups.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/ui/AskOnce.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/StrHolder.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/IniFile.h"
#include "ui/kit/Unwired.h"
#include "ui/shell/MainFormTalvir.h"

#include <QAbstractButton>
#include <QTextEdit>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Tests here check a setting in up to three places: the control on the form, the value in
// Settings(), and the text in TALVIR.INI. The helpers below cover the file and the controls.
class SettingsFormTest : public shelltest::ShellTest {
  protected:
    QString iniValue(const QString& section, const QString& key) const {
        return win::IniFile(path(u"TALVIR.INI"_s)).value(section, key).value_or(u"<none>"_s);
    }
    static QStringList rows(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static QAbstractButton* check(const TfrmSettings& form, const QString& name) {
        return form.ControlAs<QAbstractButton>(name);
    }
};

TEST_F(SettingsFormTest, ControlsShowTheSettingsWhenTheWindowIsShown) {
    TSettings* s = Settings();
    // The values are put in before the form is constructed, so the controls can only have got them
    // from the settings.
    s->SetGlobal->AutoSave->Value = false;
    s->SetBrocker->BROCKER_USE->Value = true;
    s->SetAccess->Fill6->Value = u"3"_s;
    s->SetConv->To54->Value = u"53"_s;
    s->SetGlobal->ArchDir->Value = u"C:\\ARCH\\"_s;
    TfrmSettings form;
    form.show();
    EXPECT_EQ(form.windowTitle(), u"АРМ ТАЛВИР   Настройки "_s);
    EXPECT_FALSE(check(form, u"setAutoSave"_s)->isChecked());
    // The interval field follows the AutoSave switch: with autosaving off it cannot be edited.
    EXPECT_FALSE(form.Control(u"setAutoSaveTime"_s)->isEnabled());
    EXPECT_TRUE(check(form, u"setBROCKER_USE"_s)->isChecked());
    // The setting holds a number counted from one and the combo box an index counted from zero, so
    // "3" selects index 2. WriteStoresAndSavesTheControls goes the other way: index 1 is stored as
    // "2".
    EXPECT_EQ(form.ControlAs<QComboBox>(u"setFill6"_s)->currentIndex(), 2);
    EXPECT_EQ(form.ControlAs<vcl::FolderEdit>(u"setArchDir"_s)->text(), u"C:\\ARCH\\"_s);
    // Each digit of the value names one entry and the order of the digits is kept: "53" gives row
    // 5 and then row 3. The three entries not named stay in the list on the other side.
    EXPECT_EQ(rows(form.ControlAs<QListWidget>(u"setTo54To"_s)), (QStringList{u"5 - Телефон"_s, u"3 - Адрес"_s}));
    EXPECT_EQ(form.ControlAs<QListWidget>(u"setTo54From"_s)->count(), 3);
    EXPECT_EQ(form.ControlAs<QComboBox>(u"setMenuSetup"_s)->itemText(0), u"Стандартное меню Талвир"_s);
    EXPECT_FALSE(form.Loading());
    // A window that shows the settings as they are closes without a question.
    rtl::ScriptedQuestioner answers;
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(answers.questions().empty());
}

TEST_F(SettingsFormTest, PagesCarryTheirGroupCaptionsAndTheTwoPanelsHoldTheirControls) {
    TfrmSettings form;
    auto* notebook = form.findChild<QTabWidget*>(u"setNotebook"_s);
    ASSERT_NE(notebook, nullptr);
    // findChildren searches the whole tree below the page, so labels nested in group boxes or
    // panels are found too.
    const auto labelsOf = [&](int page) {
        QStringList texts;
        for (const QLabel* label : notebook->widget(page)->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    };
    // The number is the tab index. Captions are compared whole, so the leading and trailing spaces
    // in them are part of what is expected.
    const struct {
        int page;
        QStringList labels;
    } cases[] = {
        {1, {u"Особенности заполнения 47 графы"_s, u"Особенности заполнения графы В"_s, u"Вид ставки в 47-й графе"_s,
             u"Заполнять в графе В при УН:"_s}},
        {2, {u"Особенности доступа в графы"_s, u"Особенности заполнения"_s, u"Заполнение графы 6"_s, u"в 16 гр."_s,
             u"Если в 34 графе везде \"000\""_s, u" Особенности нумерации листов документов "_s,
             u"        Номер первого добавочного листа ДТС "_s, u"Способ кодировки рубля"_s, u" Коды валют "_s}},
        {5, {u"Ставки налогов в ГТД в 31 режиме"_s, u" ГТД "_s, u" Опись документов "_s, u"Графа 44"_s, u"Графа 47"_s,
             u" ДКД, КТС "_s}},
    };
    for (const auto& c : cases)
        for (const QString& label : c.labels)
            EXPECT_TRUE(labelsOf(c.page).contains(label)) << c.page << " " << label.toStdString();
    const struct {
        const char16_t* panel;
        QStringList controls;
    } panels[] = {{u"pnlSetMenu", {u"setMenuSetup"_s, u"btnSetupMenu"_s, u"setQZV"_s}},
                  {u"pnlSetVRTN", {u"setUseVRTN"_s, u"setVRTNPath"_s}}};
    for (const auto& p : panels) {
        // A component that is missing and one that is not a widget both give null here, and the
        // assertion stops the test before the pointer is used.
        auto* panel = qobject_cast<QWidget*>(vcl::findComponent(&form, QString::fromUtf16(p.panel)));
        ASSERT_NE(panel, nullptr) << QString::fromUtf16(p.panel).toStdString();
        EXPECT_TRUE(notebook->widget(0)->isAncestorOf(panel));
        for (const QString& name : p.controls)
            EXPECT_TRUE(panel->isAncestorOf(form.Control(name))) << name.toStdString();
    }
    // The counter-check: a panel stretched over the whole page would pass the loop above, but it
    // would also hold this folder field.
    EXPECT_FALSE(form.findChild<QWidget*>(u"pnlSetVRTN"_s)->isAncestorOf(form.Control(u"setSharedDir"_s)));
}

TEST_F(SettingsFormTest, TheCommunicationsButtonOpensTheirSettingsOrSaysTheyAreMissing) {
    TfrmSettings form;
    int shown = 0;
    // The hook is a global. The lambda counts the call and returns true, and it holds a reference
    // to a local, so it has to be cleared before the test ends. Clearing it before the second
    // click also sets up the case of no window.
    ExecuteSetCommWindow = [&shown] { return ++shown > 0; };
    form.ControlAs<QPushButton>(u"btnRemoteSet"_s)->click();
    ExecuteSetCommWindow = nullptr;
    EXPECT_EQ(shown, 1);
    QStringList reported;
    // Setting a reporter returns the previous one, which is put back right after the click because
    // the lambda refers to the local list.
    const TUnwiredReporter before = SetUnwiredReporter([&reported](const QString& what) { reported << what; });
    form.ControlAs<QPushButton>(u"btnRemoteSet"_s)->click();
    SetUnwiredReporter(before);
    EXPECT_EQ(reported, QStringList{u"ExecuteSetCommWindow"_s});
}

TEST_F(SettingsFormTest, WriteStoresAndSavesTheControls) {
    TfrmSettings form;
    form.show();
    check(form, u"setAutoSave"_s)->setChecked(false);
    form.ControlAs<QComboBox>(u"setFill6"_s)->setCurrentIndex(1);
    // Row 2 is the third entry, and no other was chosen before. Moving it across therefore makes
    // the whole stored value "3".
    form.ControlAs<QListWidget>(u"setTo54From"_s)->item(2)->setSelected(true);
    form.ControlAs<QPushButton>(u"IncludeBtn"_s)->click();
    form.ControlAs<QPushButton>(u"btnWrite"_s)->click();
    // Writing has to reach both the settings in memory and the file, so both are looked at.
    // Booleans go into the file as the words True and False.
    EXPECT_FALSE(Settings()->SetGlobal->AutoSave->Value);
    EXPECT_EQ(Settings()->SetAccess->Fill6->Value, u"2"_s);
    EXPECT_EQ(Settings()->SetConv->To54->Value, u"3"_s);
    EXPECT_EQ(iniValue(u"GtdGlobals"_s, u"AutoSave"_s), u"False"_s);
    EXPECT_EQ(iniValue(u"GtdAccess"_s, u"Fill6"_s), u"2"_s);
    rtl::ScriptedQuestioner answers;
    // After a write the controls agree with the settings again, so there is nothing left to ask
    // about.
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(answers.questions().empty());
}

TEST_F(SettingsFormTest, ClosingWithChangesAsksAndStoresOnlyOnYes) {
    // No closes and drops the change, Cancel leaves the window open, Yes closes and stores. Yes
    // has to come last: it writes KlirVal to the file, and the other two cases expect to find no
    // such key there.
    const struct {
        int answer;
        bool closes;
        bool stored;
    } cases[] = {{rtl::mrNo, true, false}, {rtl::mrCancel, false, false}, {rtl::mrYes, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each round starts from false, so that ticking the box below is a real change.
        Settings()->SetGr47->KlirVal->Value = false;
        TfrmSettings form;
        form.show();
        check(form, u"setKlirVal"_s)->setChecked(true);
        rtl::ScriptedQuestioner answers;
        answers.answer(c.answer);
        EXPECT_EQ(form.close(), c.closes);
        ASSERT_EQ(answers.questions().size(), 1u);
        EXPECT_EQ(answers.questions().front().text, u"Сохранить внесенные изменения ?"_s);
        EXPECT_EQ(Settings()->SetGr47->KlirVal->Value, c.stored);
        EXPECT_EQ(iniValue(u"GtdGraph47"_s, u"KlirVal"_s), c.stored ? u"True"_s : u"<none>"_s);
        // After Cancel the window is still open with its change unsaved. Closing it again asks
        // once more, and No lets it go while the scripted questioner is still alive.
        if (!c.closes) {
            answers.answer(rtl::mrNo);
            EXPECT_TRUE(form.close());
        }
    }
}

TEST_F(SettingsFormTest, ClearingConfirmationsEmptiesTheRememberedAnswersOnClosing) {
    // One remembered answer is planted first, otherwise the empty section at the end would prove
    // nothing.
    ConfirmationsStore()->writeString(kConfirmationsSection, u"SomeQuestion"_s, u"6"_s);
    TfrmSettings form;
    form.show();
    check(form, u"ClrConfirmations"_s)->setChecked(true);
    rtl::ScriptedQuestioner answers;
    // Ticking this box does not count as a changed setting: the window closes without a question,
    // and the remembered answers are cleared all the same.
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(answers.questions().empty());
    EXPECT_TRUE(ConfirmationsStore()->readSectionValues(kConfirmationsSection).isEmpty());
}

TEST_F(SettingsFormTest, SinglePageModeKeepsOnlyTheStartPage) {
    TfrmSettings form;
    // Both fields are set before show(). StartPage counts in the full set of pages; once the
    // others are gone, page 7 is the only tab left and sits at index 0.
    form.StartPage = 7;
    form.SinglePage = true;
    form.show();
    auto* notebook = form.findChild<QTabWidget*>(u"setNotebook"_s);
    ASSERT_EQ(notebook->count(), 1);
    EXPECT_EQ(notebook->tabText(0), u"&Брокер"_s);
    rtl::ScriptedQuestioner answers;
    form.close();
}

TEST_F(SettingsFormTest, TheMainWindowOpensTheSettingsAtThePageAsked) {
    TMainFormTalvir window;
    ASSERT_TRUE(ShellHooks().ShowSettingsWindow);
    QString pageShown;
    // ShowSettings returns only when the settings window has closed, so the timer has to be
    // started before the call. It fires in the event loop running inside that call, finds the
    // visible form among the top-level windows, notes the current tab and closes it. Were no
    // visible form found, nothing here would end the wait.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TfrmSettings*>(w); form && form->isVisible()) {
                auto* notebook = form->findChild<QTabWidget*>(u"setNotebook"_s);
                pageShown = notebook->tabText(notebook->currentIndex());
                form->close();
            }
    });
    rtl::ScriptedQuestioner answers;
    window.ShowSettings(4, QString(), false);
    EXPECT_EQ(pageShown, u"&Конвертер"_s);
    // The main window must be usable again once the settings window is gone.
    EXPECT_TRUE(window.isEnabled());
}

}  // namespace

TEST_F(SettingsFormTest, TheBrokerSwitchNeedsTheLicenceNumberBeforeAnythingIsStored) {
    Settings()->SetBrocker->BROCKER_USE->Value = false;
    TfrmSettings form;
    form.show();
    rtl::ScriptedQuestioner answers;
    // Two messages come up before the write is refused, so two answers are queued. The second
    // message is the one about the empty licence number.
    answers.answer(rtl::mrOk).answer(rtl::mrOk);
    check(form, u"setBROCKER_USE"_s)->setChecked(true);
    EXPECT_FALSE(form.btnWriteClick());
    ASSERT_EQ(answers.questions().size(), 2u);
    EXPECT_EQ(answers.questions()[1].text, u"Не заполнен номер лицензии"_s);
    // The check runs before any storing, so a refused write leaves the old value in the settings.
    EXPECT_FALSE(Settings()->SetBrocker->BROCKER_USE->Value);
    form.ControlAs<vcl::PictureEdit>(u"setBROCKER_NLic"_s)->setValue(u"0123"_s);
    // Once the number is filled in, the same call succeeds, though both queued answers are used up
    // by then.
    EXPECT_TRUE(form.btnWriteClick());
    EXPECT_TRUE(Settings()->SetBrocker->BROCKER_USE->Value);
}

TEST_F(SettingsFormTest, AnotherCopyProgramVersionWarnsAndConvertsTheNumberMask) {
    // The part before the slash goes from three digits to eight by adding four zeros in front and
    // one behind: 123 becomes 0000 123 0. With false the same zeros are taken off again. The part
    // after the slash is not touched.
    EXPECT_EQ(ConvertNumberMaskValue(u"123/456789"_s, true), u"00001230/456789"_s);
    EXPECT_EQ(ConvertNumberMaskValue(u"00001230/456789"_s, false), u"123/456789"_s);
    // The version is set before the form exists because the mask depends on it: this one goes with
    // the short mask 999/999999, the one chosen below with eight digits before the slash.
    Settings()->SetGlobal->VerDizOv->Value = u"02.00.11 от 23.06.2010"_s;
    TfrmSettings form;
    form.show();
    auto* mask = form.ControlAs<vcl::PictureEdit>(u"setNDMask"_s);
    EXPECT_EQ(mask->pictureMask(), u"999/999999"_s);
    mask->setValue(u"123/456789"_s);
    vcl::ScriptedDialogs user;
    // One OK for each of the two version changes below. The count of questions asked runs on
    // through both.
    user.press(u"OK"_s).press(u"OK"_s);
    form.ControlAs<QComboBox>(u"setVerDizOv"_s)->setCurrentText(u"01.03.00 от 20.10.2004"_s);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.contains(u"рекомендуется при конвертировании перезаписывать"_s))
        << user.asked()[0].text.toStdString();
    EXPECT_EQ(mask->pictureMask(), u"99999999/999999"_s);
    EXPECT_EQ(mask->value(), u"00001230/456789"_s);
    // The delivery control's program warns only.
    form.ControlAs<QComboBox>(u"setVerDostT"_s)->setCurrentText(u"5.1 от 28.08.2003"_s);
    EXPECT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(mask->pictureMask(), u"99999999/999999"_s);
}

TEST_F(SettingsFormTest, TheInventorySettingsAreWrittenAtOnceOnOK) {
    EXPECT_FALSE(EditOpisSettings());  // no inventory window in this program
    QStringList shown;
    SetOpisSettingsWindow([&](TSetOpis& opis) {
        shown << opis.OPISHead[0]->Key;
        opis.OPISHead[0]->Value = u"Опись к ГТД"_s;
        return true;
    });
    TfrmSettings form;
    form.show();
    form.ControlAs<QPushButton>(u"btnOpis"_s)->click();
    // The stored function refers to the local list, so it is removed as soon as the click is done.
    SetOpisSettingsWindow({});
    EXPECT_EQ(shown, QStringList{u"OPISHead1"_s});
    // btnWrite was not pressed in this test, so the value can only have reached the file through
    // the OK of the inventory window.
    const win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
    EXPECT_EQ(ini.readString(u"Opis"_s, u"OPISHead1"_s, QString()), u"Опись к ГТД"_s);
}

TEST_F(SettingsFormTest, TheWindowTakesTheApplicationFontAndTheMaskTheFixedOne) {
    const QString saved = AppFont;
    // The form takes the global font name while it is constructed, so the old name can be put back
    // straight afterwards. QFont::family() returns the name asked for, so the fonts need not be
    // installed.
    AppFont = u"Arial Cyr"_s;
    Settings()->SetGlobal->FixedFont->Value = u"Courier New Cyr"_s;
    TfrmSettings form;
    AppFont = saved;
    EXPECT_EQ(form.font().family(), u"Arial Cyr"_s);
    EXPECT_EQ(form.Control(u"memDescription"_s)->font().family(), u"Arial Cyr"_s);
    EXPECT_EQ(form.Control(u"setNDMask"_s)->font().family(), u"Courier New Cyr"_s);
}

TEST_F(SettingsFormTest, TheFolderHistoryDropsDownAndAChosenFolderTakesTheEditsPlace) {
    Settings()->SetGlobal->ArchDir->Value = u"C:\\NOW\\"_s;
    Settings()->SetGlobal->ArchDir->History = {u"C:\\OLD1\\"_s, u"C:\\OLD2\\"_s};
    TfrmSettings form;
    form.show();
    auto* button = form.ControlAs<QToolButton>(u"sbhArchDir"_s);
    ASSERT_NE(button, nullptr);
    // The button is enabled only where there is a history to show; the shared folder was given
    // none here.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(form.ControlAs<QToolButton>(u"sbhSharedDir"_s)->isEnabled());
    button->click();
    auto* list = form.findChild<QListWidget*>(u"lbHistory"_s);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 2);
    // The list opens with no row chosen, so no old folder is picked in advance.
    EXPECT_EQ(list->currentRow(), -1);
    // Escape puts nothing in.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(list, &escape);
    EXPECT_FALSE(list->isVisible());
    button->click();
    list->setCurrentRow(1);
    // The signal is emitted by hand in place of a real double click, which would need the position
    // of the row on screen.
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(form.ControlAs<vcl::FolderEdit>(u"setArchDir"_s)->text(), u"C:\\OLD2\\"_s);
    auto* holder = vcl::findComponentAs<TStrHolder>(&form, u"hsetArchDir"_s);
    EXPECT_EQ(holder->Strings(), (QStringList{u"C:\\NOW\\"_s, u"C:\\OLD1\\"_s}));
    rtl::ScriptedQuestioner answers;
    // The folder now differs from the setting, so closing asks; No leaves the setting as it was.
    answers.answer(rtl::mrNo);
    form.close();
}

TEST_F(SettingsFormTest, AControlExplainsItselfInTheDescriptionPanel) {
    TfrmSettings form;
    form.show();
    QWidget* number = form.Control(u"setBROCKER_NLic"_s);
    auto* panel = form.ControlAs<QTextEdit>(u"memDescription"_s);
    // The event is sent straight to the control, so the test does not depend on the window being
    // active, as setFocus() would.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(number, &focus);
    // The description may hold markup such as <br> while the panel gives plain text, so the two
    // are compared only for being empty. The next check rules out that both are.
    EXPECT_EQ(form.DescriptionOf(number).isEmpty(), panel->toPlainText().isEmpty());
    EXPECT_FALSE(panel->toPlainText().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(number, &leave);
    EXPECT_TRUE(panel->toPlainText().isEmpty());
}

TEST_F(SettingsFormTest, TheControlUnderTheMouseIsLitAndItsTextStaysWhileThePanelIsScrolled) {
    TfrmSettings form;
    form.show();
    QWidget* autoSave = form.Control(u"setAutoSave"_s);
    QWidget* memo = form.Control(u"setGTDMemoLimit"_s);
    auto* panel = form.ControlAs<QTextEdit>(u"memDescription"_s);
    const QColor normal = autoSave->palette().color(QPalette::WindowText);
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(autoSave, &enter);
    EXPECT_EQ(form.HighlightedControl(), autoSave);
    EXPECT_NE(autoSave->palette().color(QPalette::WindowText), normal);
    EXPECT_EQ(panel->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);  // one line fits

    // Another control gives the first its colour back.
    QApplication::sendEvent(memo, &enter);
    EXPECT_EQ(autoSave->palette().color(QPalette::WindowText), normal);
    QApplication::sendEvent(memo, &leave);
    EXPECT_EQ(form.HighlightedControl(), nullptr);
    EXPECT_TRUE(panel->toPlainText().isEmpty());

    // Over the panel the last text comes back.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel->viewport(), &move);
    // The text that returns belongs to the memo limit, the last control visited, and not to the
    // autosave box, whose text begins differently.
    EXPECT_TRUE(panel->toPlainText().startsWith(u"Если Вы хотите"_s));
    EXPECT_EQ(form.HighlightedControl(), panel);

    // A push button is not lit by the mouse, only by the focus.
    QWidget* button = form.Control(u"btnSetupMenu"_s);
    // A button draws its caption with ButtonText, where the check box above was judged by
    // WindowText.
    const QColor buttonText = button->palette().color(QPalette::ButtonText);
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), buttonText);
    EXPECT_FALSE(panel->toPlainText().isEmpty());
}

TEST_F(SettingsFormTest, ADescriptionListShowsAllItsLinesInTurn) {
    TfrmSettings form;
    const QString memo = form.DescriptionOf(form.Control(u"setGTDMemoLimit"_s));
    EXPECT_TRUE(memo.startsWith(u"Если Вы хотите, чтобы при вводе многострочных полей"_s));
    // The lines of a longer description are joined with <br>; one of a single line, as for
    // setAutoSave, comes back without it.
    EXPECT_TRUE(memo.contains(u"<br>Для задания предельных размеров"_s));
    EXPECT_EQ(form.DescriptionOf(form.Control(u"setAutoSave"_s)), u"Запускать ли автосохранение рабочих файлов"_s);
}

TEST_F(SettingsFormTest, APageTurnedToShowsFromItsTop) {
    TfrmSettings form;
    // The window is made small so that the page is taller than its view. If it fitted, the scroll
    // bar would have no range and the last check would pass without any scrolling.
    form.resize(400, 200);
    form.show();
    auto* notebook = form.findChild<QTabWidget*>(u"setNotebook"_s);
    auto* scroll = qobject_cast<QScrollArea*>(notebook->widget(1));
    ASSERT_NE(scroll, nullptr);
    notebook->setCurrentIndex(1);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // Leaving the page and coming back is what resets it: it was left at the bottom and has to
    // return at 0.
    notebook->setCurrentIndex(0);
    notebook->setCurrentIndex(1);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
}
