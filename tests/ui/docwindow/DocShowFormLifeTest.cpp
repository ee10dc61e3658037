/*
 * Checks the life of a document window: the autosave timer and its ticks, showing, saving and
 * closing. The window under test replaces the close question and the write to the working tables
 * with answers the test sets and a counter it reads. The fixture creates the settings before it
 * binds a document of kind 7, because the autosave helper writes through them, and destroys them
 * after the test. The checks read the window's own state, such as the timer and the busy, printing
 * and closing flags, as well as return values.
 */
#include "DocWindowTestSupport.h"

#include "core/settings/Settings.h"
#include "core/ui/LTimer.h"
#include "platform/rtl/Questions.h"
#include "support/FormScript.h"
#include "ui/docwindow/DocManager.h"
#include "platform/win/IniFile.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// A window whose close answer, archive permission and working-tables write the test sets.
class LifeForm : public TestForm {
  public:
    LifeForm() : TestForm(1) {}
    // Answer 7 also clears the action and hands back the value to focus; with another answer both
    // arguments stay as the caller set them.
    int ConfirmClose(int& action, TValue*& focus) override {
        if (closeAnswer == 7) {
            action = 0;
            focus = named;
        }
        return closeAnswer;
    }
    bool SaveToWorkTables() override {
        // Counted before the throw, so a failed write still shows as one attempt.
        ++writes;
        if (failWrite)
            throw rtl::Exception(u"диск полон"_s);
        return true;
    }
    int closeAnswer = 6;
    TValue* named = nullptr;
    int writes = 0;
    bool failWrite = false;
};

class DocLifeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateSettings();
        doc = new TestDoc(7);
        doc->TypeValue()->SetText(u"1"_s);
        form.BindDocument(doc);
    }
    void TearDown() override { DestroySettings(); }
    void autoSave(bool on, const QString& time = u"1"_s) {
        Settings()->SetGlobal->AutoSave->Value = on;
        Settings()->SetGlobal->AutoSaveTime->Value = time;
    }
    // Declared before the window, so the folders exist while it is constructed and outlast it on
    // destruction.
    Folders folders;
    LifeForm form;
    TestDoc* doc = nullptr;
};

TEST_F(DocLifeTest, AutoSaveIntervalsByTheSetting) {
    // The setting is a code and not a number of minutes: "4" means 20 minutes, so the interval is
    // 20 * 60000 = 1200000 ms.
    for (const auto& [time, minutes] : std::vector<std::pair<QString, int>>{
             {u"1"_s, 3}, {u"2"_s, 6}, {u"3"_s, 10}, {u"4"_s, 20}, {u"8"_s, 60}}) {
        autoSave(true, time);
        EXPECT_EQ(TDocShowForm::AutoSaveInterval(), minutes * 60000) << time.toStdString();
    }
}

TEST_F(DocLifeTest, RefreshNoticeTicksOnceAndRestartsTheTimer) {
    autoSave(false);
    // With autosave off the notice neither writes nor starts the timer.
    form.HandleNotification(ncRefresh, {});
    EXPECT_EQ(form.writes, 0);
    EXPECT_FALSE(form.FAutoSaveTimer->isActive());
    autoSave(true, u"3"_s);
    form.HandleNotification(ncRefresh, {});
    EXPECT_EQ(form.writes, 1);
    EXPECT_TRUE(form.FAutoSaveTimer->isActive());
    // Code "3" is 10 minutes, 600000 ms.
    EXPECT_EQ(form.FAutoSaveTimer->LInterval(), 600000);
    // Running: a refresh does not tick again.
    form.HandleNotification(ncRefresh, {});
    EXPECT_EQ(form.writes, 1);
    // A notice with another code does not write either.
    form.HandleNotification(99, {});
    EXPECT_EQ(form.writes, 1);
}

TEST_F(DocLifeTest, TickGivesEverythingBackAlsoAfterAFailedWrite) {
    autoSave(true);
    // Opens the box for editing, so that the test can see whether the tick restores the edited
    // value after a failure.
    form.MyExtLabelClick(form.box);
    form.failWrite = true;
    // The exception reaches the caller, yet by then the flag is down, the timer runs again and the
    // box is being edited as before.
    EXPECT_THROW(form.AutoSaveTimerTick(), rtl::Exception);
    EXPECT_FALSE(form.FAutoSaving);
    EXPECT_TRUE(form.FAutoSaveTimer->isActive());
    EXPECT_EQ(form.EditedValue(), doc->sender);
    // Nothing during a print.
    form.FPrinting = true;
    form.failWrite = false;
    form.AutoSaveTimerTick();
    // Still the one failed attempt from above: the tick during a print did not reach the write.
    EXPECT_EQ(form.writes, 1);
    form.FPrinting = false;
    autoSave(false);
    // With the setting off a tick writes nothing and leaves the timer stopped.
    form.AutoSaveTimerTick();
    EXPECT_EQ(form.writes, 1);
    EXPECT_FALSE(form.FAutoSaveTimer->isActive());
}

TEST_F(DocLifeTest, ShowingWritesTheWorkingTablesOnceWithAutoSave) {
    autoSave(true);
    form.ShowDocument();
    EXPECT_EQ(form.writes, 1);
    EXPECT_TRUE(form.FAutoSaveTimer->isActive());
    EXPECT_FALSE(form.FAutoSaving);
    // A second window with its own counter, so the write of the first cannot blur the result.
    LifeForm quiet;
    autoSave(false);
    quiet.BindDocument(new TestDoc(7));
    quiet.ShowDocument();
    EXPECT_EQ(quiet.writes, 0);
    EXPECT_FALSE(quiet.FAutoSaveTimer->isActive());
}

TEST_F(DocLifeTest, ClosingIsRefusedWhileBusyOrWhenTheWindowStays) {
    form.show();
    // The close answer is still 6 here, so the refusal comes from the busy flag alone.
    form.FBusy = true;
    EXPECT_FALSE(form.FormClose());
    form.FBusy = false;
    form.closeAnswer = 7;
    form.named = doc->sender;
    EXPECT_FALSE(form.FormClose());
    // A refused close must leave the flag down; the next test shows it raised once a close goes
    // through.
    EXPECT_FALSE(form.FClosing);
}

TEST_F(DocLifeTest, AnUnmodifiedDocumentClosesWithoutAQuestionAndKeepsItsPlace) {
    form.show();
    form.setGeometry(40, 50, 300, 200);
    doc->SetModified(false);
    // A script without steps: an empty list of asked dialogs afterwards proves that closing raised
    // no question.
    form_script::FormScript none;
    EXPECT_TRUE(form.FormClose());
    EXPECT_TRUE(form.FClosing);
    EXPECT_TRUE(none.asked().empty());
    const win::IniFile ini(folders.dir.qfile("TALVIR.INI"));
    // The section is called TestForm although the window is a LifeForm.
    EXPECT_EQ(ini.readString(u"TestForm"_s, u"Saved"_s, {}), u"1"_s);
    EXPECT_EQ(ini.readString(u"TestForm"_s, u"Width"_s, {}), u"300"_s);
    // A new window reads the stored place back when it shows its document, hence the width of 300.
    LifeForm next;
    next.BindDocument(new TestDoc(7));
    next.ShowDocument();
    EXPECT_EQ(next.width(), 300);
}

TEST_F(DocLifeTest, ACancelledSaveKeepsTheWindowAndTheDocument) {
    folders.describe(7);
    form.show();
    doc->SetModified(true);
    // The archive tables of the test folder do not exist: the save cannot start, which keeps the window.
    rtl::ScriptedQuestioner answers;
    // Answers the message about the missing archive table; the close is then refused and the
    // document stays modified and bound.
    answers.answer(rtl::mrOk);
    EXPECT_FALSE(form.FormClose());
    EXPECT_TRUE(answers.questions().at(0).text.contains(u"ARCH_DKD.DBF"_s));
    EXPECT_FALSE(form.FClosing);
    EXPECT_TRUE(doc->Modified());
    EXPECT_EQ(form.Document(), doc);
}

TEST_F(DocLifeTest, SaveCommandOfAnUnmodifiedDocumentOnlyGivesTheFocusBack) {
    doc->SetModified(false);
    form_script::FormScript none;
    EXPECT_TRUE(form.SaveCommand(true, false));
    EXPECT_TRUE(none.asked().empty());
    // A validator that turns down whatever is entered: the command then answers false, although
    // the test has not marked the document modified.
    form.box->OnValidate = [](TExtLabelVar*, bool& valid) { valid = false; };
    form.MyExtLabelClick(form.box);
    EXPECT_FALSE(form.SaveCommand(true, true));
}

TEST_F(DocLifeTest, ClosingADocumentMadeOnTheManagersSourceReportsIt) {
    auto* source = new TestDoc(0);
    source->KeyValue()->SetText(u"12"_s);
    struct TMade {
        int ArchiveCode, Kind;
        QString Text;
    };
    QList<TMade> made;
    // The slot writes into the local list by reference, so it must not fire once the test has
    // ended.
    QObject::connect(DocManager(), &TfrmDocMan::documentMade, [&](int code, int kind, const QString& text) {
        made.append({code, kind, text});
    });
    DocManager()->SetSource(source);
    DocManager()->show();
    Settings()->Documents->UseOrder->Value = false;
    // The source's key and this archive number are both 12, the code the signal must carry; the
    // key 000042 goes into the text.
    doc->ArchNumber()->SetText(u"12"_s);
    doc->KeyValue()->SetText(u"000042"_s);
    doc->SetModified(false);
    form.show();
    ASSERT_TRUE(form.FormClose());
    // Asserted, since the next lines index the first entry.
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].ArchiveCode, 12);
    EXPECT_EQ(made[0].Kind, 7);
    EXPECT_EQ(made[0].Text, u" Арх.№ 000042"_s);
    // Without the orders and without the manager on show it is given no source.
    DocManager()->hide();
    LifeForm other;
    auto* second = new TestDoc(7);
    second->TypeValue()->SetText(u"1"_s);
    other.BindDocument(second);
    second->SetModified(false);
    other.show();
    ASSERT_TRUE(other.FormClose());
    EXPECT_EQ(FindDocManager()->Source(), nullptr);
    // Still the one report from the first window; closing the second added none.
    EXPECT_EQ(made.size(), 1);
    FreeDocManager();
}

}  // namespace
