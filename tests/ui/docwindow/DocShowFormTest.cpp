/*
 * Exercises the document window through a small form and document of the tests' own: preparation,
 * binding, caption, fill mode, reload, its small dialogs, posted moves and the application hooks.
 * The fixture points the program's global folders at a temporary directory before a form exists,
 * so settings a test writes there are the ones the form reads. Answers to questions and dialogs
 * are queued ahead of the call that opens them, since that call returns only when the dialog is
 * done.
 */
#include "DocWindowTestSupport.h"

#include "core/ui/ExtMemo.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"
#include "support/FormScript.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

class TDocShowFormTestAccess {
  public:
    static void install(TDocShowForm& f) { f.InstallHooks(); }
    static void remove(TDocShowForm& f) { f.RemoveHooks(); }
};

namespace {

class CountingForm : public TestForm {
  public:
    CountingForm() : TestForm(1) {}
    void FillModeChanged() override { ++modeChanges; }
    int modeChanges = 0;
};

class DocShowFormTest : public ::testing::Test {
  protected:
    Folders folders;
};

TEST_F(DocShowFormTest, SettingUpFindsTheGoodsComboMemoLimitsAndOddlyNamedLabels) {
    win::IniFile ini(folders.dir.qfile("TALVIR.INI"));
    // The keys are the box name with a suffix, in the section named like the window. A count of 5
    // is expected back as -5, while a size of 0 and a count that is no number must leave the
    // property unset.
    ini.writeString(u"TestForm"_s, u"dbeFV31_LinesCount"_s, u"5"_s);
    ini.writeString(u"TestForm"_s, u"dbeFV31_LineSize"_s, u"0"_s);
    ini.writeString(u"TestForm"_s, u"dbeFV44_LinesCount"_s, u"x"_s);
    TestForm form(1);
    auto* goods = new QComboBox(&form);
    auto* other = new QComboBox(&form);
    // The tag tells the two combos apart: the one left untagged becomes the goods combo, the
    // tagged one is prepared as a box and gets the _INNERCTRL child.
    vcl::setTag(other, 3);
    int ownEnter = 0;
    form.SetOnEnter(other, [&](QObject*) { ++ownEnter; });
    auto* memo = new TExtMemo(&form);
    memo->setObjectName(u"dbeFV31"_s);
    auto* unlimited = new TExtMemo(&form);
    unlimited->setObjectName(u"dbeFV44"_s);
    new TExtLabelVar(&form);  // no name
    (new TExtLabelVar(&form))->setObjectName(u"lblFV2"_s);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    form.PrepareForm();
    EXPECT_EQ(form.FGoodsCombo, goods);
    ASSERT_NE(other->findChild<QObject*>(u"_INNERCTRL"_s), nullptr);
    EXPECT_EQ(goods->findChild<QObject*>(u"_INNERCTRL"_s), nullptr);
    EXPECT_NE(form.FNotebook, nullptr);
    EXPECT_NE(form.FMainMenu, nullptr);
    EXPECT_EQ(memo->property("MaxLines").toInt(), -5);
    EXPECT_FALSE(memo->property("MaxLineSize").isValid());
    EXPECT_FALSE(unlimited->property("MaxLines").isValid());
    ASSERT_EQ(answers.questions().size(), 1u);
    // The nameless label stands in the message as an empty line, which gives the third line break
    // before lblFV2; the form's own dbeFV2 is not listed.
    EXPECT_EQ(answers.questions()[0].text, u"ExtLabels:\r\n\r\n\r\nlblFV2"_s);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(other, &in);
    EXPECT_EQ(ownEnter, 1);
    EXPECT_EQ(form.FLastEditedBox, other);
}

TEST_F(DocShowFormTest, BindingRatesTheCurrencyItemsAtTheDocumentsDate) {
    auto* doc = new TestDoc(7);
    doc->RateDateValue()->SetAsDate(rtl::encodeDate(2024, 5, 6));
    doc->TypeValue()->SetText(u"2"_s);
    TestForm form(1);
    form.box->SetTextValue(u"old"_s);
    form.BindDocument(doc);
    EXPECT_EQ(ValKurs().RateDate, rtl::encodeDate(2024, 5, 6));
    EXPECT_EQ(form.FUsdItem->Code()->GetText(), u"840"_s);
    EXPECT_EQ(form.FEurItem->Code()->GetText(), u"978"_s);
    EXPECT_EQ(form.FNationalCurrencyItem->Code()->GetText(), u"000"_s);
    EXPECT_EQ(form.FFillMode, 2);
    EXPECT_EQ(form.box->TextValue(), QString());
    EXPECT_EQ(form.FHelpFile, HelpFileOfKind(7));
    EXPECT_EQ(form.CurrentDocument(), doc);
}

TEST_F(DocShowFormTest, CaptionTellsNumberAndModified) {
    auto* doc = new TestDoc(7);
    TestForm form(1);
    form.FDocKind = 7;
    form.BindDocument(doc);
    form.UpdateCaption();
    EXPECT_EQ(form.windowTitle(), u"Редактирование документа <ТД> (новый документ)"_s);
    doc->KeyValue()->SetText(u"42"_s);
    doc->SetModified(true);
    form.UpdateCaption();
    EXPECT_EQ(form.windowTitle(), u"(*) Редактирование документа <ТД> (архивный номер 42)"_s);
}

TEST_F(DocShowFormTest, FillModeIsAppliedOnlyWhenItChanges) {
    folders.describe(7);
    auto* doc = new TestDoc(7);
    doc->TypeValue()->SetText(u"1"_s);
    CountingForm form;
    form.BindDocument(doc);
    // Binding already took mode 1 from the type value, so this call changes nothing; the later 3
    // reaches the virtual once and is written back to the document.
    form.SetFillMode(1);
    EXPECT_EQ(form.modeChanges, 0);
    form.SetFillMode(3);
    EXPECT_EQ(form.modeChanges, 1);
    EXPECT_EQ(doc->ReadTypeCode(0), 3);
}

TEST_F(DocShowFormTest, ReloadKeepsTheGoodsItemAfterAnError) {
    auto* doc = new TestDoc(7);
    doc->addItem();
    doc->addItem();
    doc->SetCurrentItem(1);
    doc->failLoad = true;
    TestForm form(1);
    form.BindDocument(doc);
    // TestDoc moves the current item to ItemCount() before it throws, so finding 1 afterwards
    // means the reload itself put the index back on the error path.
    EXPECT_THROW(form.ReloadDocument(false), rtl::Exception);
    EXPECT_EQ(doc->CurrentItemIndex(), 1);
    EXPECT_FALSE(form.FNavigating);
}

TEST_F(DocShowFormTest, PreviousDocumentKindChoice) {
    TestForm form(1);
    TestDoc doc(7);
    doc.sender->SetText(u"3"_s);
    QString preselected;
    form_script::FormScript script;
    script.act([&](QDialog& d) {
        // Read before the click below, which ends the dialog. The stored 3 has no leading zero and
        // must still find its button, while the choice comes back as 08.
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->isDefault() || b->hasFocus())
                preselected = b->text();
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (vcl::plainCaption(b->text()) == u"Письмо"_s)
                b->click();
    });
    form.ChoosePrevDocKind(doc.sender);
    EXPECT_EQ(preselected, u"Книжка международного дорожного перевозчика"_s);
    EXPECT_EQ(doc.sender->GetText(), u"08"_s);
}

TEST_F(DocShowFormTest, NumberEntryGivesOkCancelOrTheList) {
    TestForm form(1);
    struct Case {
        QString button;
        int result;
        QString text;
    };
    // The script types 12 each time. OK and the list button hand it back with 1 and 8; Cancel
    // gives 2 and must leave the caller's 7.
    for (const Case& c : {Case{u"OK"_s, 1, u"12"_s}, Case{u"Cancel"_s, 2, u"7"_s}, Case{u"..."_s, 8, u"12"_s}}) {
        form_script::FormScript script;
        script.fill({{u"edNumber"_s, u"12"_s}}, c.button);
        QString text = u"7"_s;
        EXPECT_EQ(form.InputBoxNumber(u"Номер"_s, u"Введите номер"_s, 5, text), c.result) << c.button.toStdString();
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(DocShowFormTest, ThePostedMoveOnEventMovesToTheNextBox) {
    class MovingForm : public TestForm {
      public:
        MovingForm() : TestForm(1) {}
        void GoToNextBox(int direction, bool) override { moves << direction; }
        QList<int> moves;
    } form;
    form.PostMoveOn(1);
    // Direction 0 is dropped, so only the 1 is recorded, and only once the form's queued events
    // are delivered.
    form.PostMoveOn(0);
    EXPECT_TRUE(form.moves.isEmpty());
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.moves, QList<int>{1});
}

TEST_F(DocShowFormTest, ActiveWindowHooksTheApplicationAndPutsItBack) {
    auto* app = vcl::Application::instance();
    ASSERT_NE(app, nullptr);
    int before = 0;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    app->setMessageFilter([&](QObject*, QEvent* e) {
        before += e == &key;
        return false;
    });
    qApp->setProperty("HelpFile", u"MAIN.HLP"_s);
    TestForm form(1);
    form.BindDocument(new TestDoc(7));
    TDocShowFormTestAccess::install(form);
    EXPECT_EQ(qApp->property("HelpFile").toString(), form.FHelpFile);
    // Setting a filter returns the one it replaces, so taking it out and putting it back is how
    // the installed filter is read; it is then called directly.
    auto current = app->setMessageFilter(nullptr);
    app->setMessageFilter(current);
    form.FAutoSaving = true;
    // While saving, the key is swallowed and the earlier filter is not reached; afterwards it is
    // passed down, hence one count in total.
    EXPECT_TRUE(current(form.box, &key));
    form.FAutoSaving = false;
    EXPECT_FALSE(current(form.box, &key));
    EXPECT_EQ(before, 1);
    TDocShowFormTestAccess::remove(form);
    EXPECT_EQ(qApp->property("HelpFile").toString(), u"MAIN.HLP"_s);
    // Leaves the application without a filter, because the restored one refers to locals of this
    // test.
    current = app->setMessageFilter(nullptr);
    ASSERT_TRUE(current);
    current(form.box, &key);
    EXPECT_EQ(before, 2);
}

}  // namespace
