/*
 * Follows a value from its label into the editor and back: a click loads the label's text, the
 * editor changes it and CommitEditor stores it in the value. Two table tests cover the text
 * conversions in each direction without a window. The rest share a form bound to a document and
 * check which value and control count as current, when a commit is refused, and how pickers,
 * memos, check boxes and switches differ from a plain box. Cases that are ignored, such as a busy
 * or closing window, are tested by what stays unchanged.
 */
#include "DocWindowTestSupport.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/HelpRequests.h"

#include "core/settings/Settings.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/LimitMemo.h"
#include "model/customsvalue/DtsSections.h"
#include "model/tree/Binding.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// A document with a goods box FV31 (copy mode given) over three goods items.
class GoodsDoc : public TestDoc {
  public:
    GoodsDoc() : TestDoc(7) {}
};

// Adds a memo and a check box beside the base form's box. Their object names carry the keys FV2M
// and FV2C, by which a value of the document is matched to its control.
class EditorForm : public TestForm {
  public:
    EditorForm() : TestForm(1) {
        memo = new TExtMemo(box->parentWidget());
        memo->setObjectName(u"dbeFV2M"_s);
        check = new QCheckBox(box->parentWidget());
        check->setObjectName(u"dbeFV2C"_s);
    }
    TExtMemo* memo;
    QCheckBox* check;
};

TEST(DocEditorLoadTest, LabelTextsAsTheEditorTakesThem) {
    struct Case {
        int type;
        QString mask, text, loaded;
        bool overtype;
    };
    // Under 99.99.99 the dots are dropped, so 12.34.56 loads as 123456. Under 999/1XX the slash
    // goes but the fixed 1 stays, so "123/" loads as 1231. Dates are padded and a two-digit year
    // is completed, while text that is no date loads empty. Numbers keep their leading numeric
    // part, and 0 stands for blank or unreadable text.
    for (const Case& c : {Case{pdtText, u"99.99.99"_s, u"12.34.56"_s, u"123456"_s, true},
                          Case{pdtText, u"XXXX"_s, u"ab-c"_s, u"ab-c"_s, false},
                          Case{pdtText, u"999/1XX"_s, u"123/"_s, u"1231"_s, true},
                          Case{pdtDate, u"dd/mm/yyyy"_s, u"1.2.05"_s, u"01.02.2005"_s, false},
                          Case{pdtDate, u"dd/mm/yyyy"_s, u"01.02.1905"_s, u"01.02.1905"_s, false},
                          Case{pdtDate, u"dd/mm/yyyy"_s, u"завтра"_s, QString(), false},
                          Case{pdtInteger, QString(), u"  "_s, u"0"_s, false},
                          Case{pdtReal, QString(), u"12.5кг"_s, u"12.5"_s, false},
                          Case{pdtReal, QString(), u"нет"_s, u"0"_s, false}}) {
        const TEditorLoad load = EditorTextOfLabel(c.type, c.mask, c.text);
        EXPECT_EQ(load.Text, c.loaded) << c.text.toStdString();
        EXPECT_EQ(load.Overtype, c.overtype) << c.text.toStdString();
    }
}

TEST(DocEditorLoadTest, EditorContentAsTheValueStoresIt) {
    struct Case {
        int type;
        QString mask, content, withoutLiterals, stored;
    };
    // A masked text that holds nothing but the mask's own characters is stored as empty: "   1  "
    // still counts as blank because the 1 belongs to the mask. Four blanks under XXXX are stored
    // as they are, and so is an unfilled date. In a real number the blank is dropped and the comma
    // becomes a point, so "1 234,5" gives 1234.5.
    for (const Case& c : {Case{pdtInteger, {}, u" 42 "_s, {}, u"42"_s}, Case{6, {}, u"7"_s, {}, u"7"_s},
                          Case{pdtReal, {}, u"1 234,5"_s, {}, u"1234.5"_s},
                          Case{pdtDate, {}, u"1.2.05"_s, {}, u"01.02.2005"_s},
                          Case{pdtDate, {}, u"  .  .    "_s, {}, u"  .  .    "_s},
                          Case{pdtText, u"99.99.99"_s, u"  .  .  "_s, u"      "_s, QString()},
                          Case{pdtText, u"999/1XX"_s, u"   /1  "_s, u"   1  "_s, QString()},
                          Case{pdtText, u"99.99.99"_s, u"12.34.56"_s, u"123456"_s, u"12.34.56"_s},
                          Case{pdtText, u"XXXX"_s, u"    "_s, u"    "_s, u"    "_s}})
        EXPECT_EQ(ValueTextOfEditor(c.type, c.mask, c.content, c.withoutLiterals), c.stored) << c.content.toStdString();
}

class DocEditorTest : public ::testing::Test {
  protected:
    // The document is bound to the form before its controls are, and the form is shown last, so
    // each test starts with a live window and no open editor.
    void SetUp() override {
        doc = new TestDoc(7);
        form.BindDocument(doc);
        doc->BindControls(&form);
        form.show();
    }
    Folders folders;
    EditorForm form;
    TestDoc* doc = nullptr;
};

TEST_F(DocEditorTest, ClickEditsTheValueAndCommitWritesItBack) {
    doc->sender->SetText(u"AB"_s);
    doc->BindControls(&form);
    // The click makes the value and its box current and loads the text; the checks below read that
    // state from the form, not from the editor alone.
    form.MyExtLabelClick(form.box);
    ASSERT_FALSE(form.FEditor->isHidden());
    EXPECT_EQ(form.EditedValue(), doc->sender);
    EXPECT_EQ(form.CurrentControl(), form.box);
    EXPECT_EQ(form.FEditor->value(), u"AB"_s);
    EXPECT_EQ(form.FLastEditedBox, form.box);
    form.FEditor->setValue(u"XYZ"_s);
    // Keep open: the value takes the text, the editor stays.
    ASSERT_TRUE(form.CommitEditor(true));
    EXPECT_EQ(doc->sender->GetText(), u"XYZ"_s);
    EXPECT_EQ(form.EditedValue(), doc->sender);
    EXPECT_FALSE(form.FEditor->isHidden());
    // Committing without keeping open hides the editor and clears the edited value, and the label
    // then shows the stored text.
    ASSERT_TRUE(form.CommitEditor(false));
    EXPECT_TRUE(form.FEditor->isHidden());
    EXPECT_EQ(form.EditedValue(), nullptr);
    EXPECT_EQ(form.box->TextValue(), u"XYZ"_s);
}

TEST_F(DocEditorTest, AValuesOwnPickerRunsForAnEmptyBoxOnEnterAndForAltDown) {
    int picks = 0;
    doc->sender->OnPicker = [&](TValue* value) {
        ++picks;
        value->SetText(u"ВЫБРАН"_s);
    };
    // The colour is set so that its return to normal can be seen: a value picked from the list
    // loses its highlight.
    doc->sender->SetHighlight(hlTeal);
    form.box->setProperty("RunClass", true);
    form.MyExtLabelClick(form.box);
    EXPECT_TRUE(form.AutoPickOnEnter());
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(doc->sender->Highlight(), hlNormal);
    EXPECT_EQ(form.box->TextValue(), u"ВЫБРАН"_s);
    // A filled box opens nothing on Enter; Alt+Down opens the picker whatever the box holds.
    form.MyExtLabelClick(form.box);
    EXPECT_FALSE(form.AutoPickOnEnter());
    // The key is passed by reference, and 0 on return means it was used up, so the editor does not
    // also act on the arrow.
    int key = Qt::Key_Down;
    form.EditorKeyDown(form.FEditor, key, Qt::AltModifier);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(picks, 2);
}

TEST_F(DocEditorTest, AnInvalidBoxKeepsEverythingOpen) {
    // A refused check makes CommitEditor return false with the editor still open on the same
    // value. The document keeps its old empty text, so the typed "NEW" is neither stored nor lost.
    form.box->OnValidate = [](TExtLabelVar*, bool& valid) { valid = false; };
    form.MyExtLabelClick(form.box);
    form.FEditor->setValue(u"NEW"_s);
    EXPECT_FALSE(form.CommitEditor(false));
    EXPECT_FALSE(form.FEditor->isHidden());
    EXPECT_EQ(form.EditedValue(), doc->sender);
    EXPECT_EQ(doc->sender->GetText(), QString());
}

TEST_F(DocEditorTest, AValueChangedElsewhereReloadsTheOpenEditorThenTheBoxHandler) {
    int own = 0;
    // The box's own handler has to go on working although the form also watches the box to reload
    // its editor. The final count of 2, one for each SetTextValue, also shows that committing
    // unchanged text does not call it.
    form.box->OnHaveChanged = [&](TExtLabelVar*) { ++own; };
    form.MyExtLabelClick(form.box);
    form.box->SetTextValue(u"FROM MODEL"_s);
    EXPECT_EQ(form.FEditor->value(), u"FROM MODEL"_s);
    EXPECT_EQ(own, 1);
    ASSERT_TRUE(form.CommitEditor(false));
    form.box->SetTextValue(u"LATER"_s);
    EXPECT_EQ(own, 2);
}

TEST_F(DocEditorTest, HelpModeOnlyShowsTheLabelsTopic) {
    form.box->SetHelpContext(4321);
    form.SetHelpCursorMode(1);
    // The list of requested topics is shared by the whole program, so the test compares it with
    // its length before the click. One click uses up the help mode, and no editor opens.
    const qsizetype before = RequestedHelpTopics().size();
    form.MyExtLabelClick(form.box);
    EXPECT_TRUE(form.FEditor->isHidden());
    EXPECT_EQ(form.HelpCursorMode(), 0);
    ASSERT_EQ(RequestedHelpTopics().size(), before + 1);
    EXPECT_EQ(RequestedHelpTopics().last(), 4321);
}

TEST_F(DocEditorTest, ABoxHiddenBeforeItsEditGivesWayToTheLastEdited) {
    auto* other = new TExtLabelVar(form.box->parentWidget());
    other->setObjectName(u"dbeFV9"_s);
    other->show();
    form.MyExtLabelClick(form.box);
    // This commit closes the editor but leaves the box as the last edited one, which is where the
    // form returns when the next target disappears.
    ASSERT_TRUE(form.CommitEditor(false));
    // The hook runs before the editor is placed, so a handler may still hide the box that was
    // clicked. The form then has to look at its visibility again after the call.
    form.FOnBeforeBoxEdit = [other](QWidget* box) {
        if (box == other)
            other->hide();
    };
    form.MyExtLabelClick(other);
    EXPECT_FALSE(form.FEditor->isHidden());
    EXPECT_EQ(form.CurrentControl(), form.box);
}

TEST_F(DocEditorTest, BusyWindowIgnoresClicks) {
    form.FBusy = true;
    form.MyExtLabelClick(form.box);
    EXPECT_TRUE(form.FEditor->isHidden());
    EXPECT_EQ(form.EditedValue(), nullptr);
}

TEST_F(DocEditorTest, MemoEditorTakesTheLimitsOnlyWithTheSetting) {
    // The fixture does not create settings, so this test makes them itself and destroys them at
    // the end.
    CreateSettings();
    form.memo->setToolTip(u"Описание  "_s);
    // The limits are stored as negative numbers, and the editor takes them without the sign: -10
    // and -60 become 10 lines of 60 characters. With the setting off both are 0, meaning no limit.
    form.memo->setProperty("MaxLines", -10);
    form.memo->setProperty("MaxLineSize", -60);
    // The run with limits comes first, so the second opening proves that the limits, the wrap mode
    // and the tool tip of the reused editor are put back.
    for (bool on : {true, false}) {
        Settings()->SetSpecial->GTDMemoLimit->Value = on;
        form.ExtMemoClick(form.memo);
        ASSERT_FALSE(form.FMemoEditor->isHidden());
        EXPECT_EQ(form.FMemoEditor->MaxLines(), on ? 10 : 0);
        EXPECT_EQ(form.FMemoEditor->MaxLineSize(), on ? 60 : 0);
        EXPECT_EQ(form.FMemoEditor->lineWrapMode() == QPlainTextEdit::NoWrap, on);
        // With limits the trailing blanks of the hint are cut before the size is added; without
        // them the hint is passed on untouched.
        EXPECT_EQ(form.FMemoEditor->toolTip(), on ? u"Описание (10x60)"_s : u"Описание  "_s);
        ASSERT_TRUE(form.CommitEditor(false));
    }
    DestroySettings();
}

TEST_F(DocEditorTest, EnteringACheckBoxCommitsTheEditorAndMakesItsValueCurrent) {
    auto* flag = new TBooleanValue(u"tzFV2C"_s, doc, {u"FV2C"_s}, u" "_s, u"X"_s);
    auto* caption = new TExtLabelVar(form.box->parentWidget());
    caption->SetFocusControl(form.check);
    // The flag was added after the fixture had bound the document, so the document is bound again
    // for the check box to find its value.
    form.BindDocument(doc);
    form.MyExtLabelClick(form.box);
    form.FEditor->setValue(u"NEW"_s);
    form.check->setText(QString());
    // Focus events are sent directly, so the result does not depend on whether the test window is
    // really active on the desktop.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(form.check, &in);
    EXPECT_EQ(form.check->text(), u" "_s);  // an empty caption takes a blank
    EXPECT_TRUE(form.FEditor->isHidden());
    EXPECT_EQ(doc->sender->GetText(), u"NEW"_s);
    EXPECT_EQ(form.EditedValue(), flag);
    EXPECT_EQ(form.FLastEditedBox, form.check);
    // The caption is found through its focus control and stays in the highlight colour until the
    // check box loses focus.
    EXPECT_EQ(caption->FontColor(), form.palette().color(QPalette::Highlight));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(form.check, &out);
    EXPECT_EQ(caption->FontColor(), form.palette().color(QPalette::WindowText));
}

TEST_F(DocEditorTest, CheckBoxOfALogicalBoxStoresX) {
    // This value spans two keys, one for yes and one for no. Ticking the box writes X into the yes
    // part, and clearing it makes IsYes false.
    auto* pair = new TBoolValue(u"tzFV2C"_s, doc, {u"FV2C"_s, u"FV2N"_s});
    form.check->setChecked(true);
    form.CheckBoxClick(form.check);
    EXPECT_EQ(pair->Yes->GetText(), u"X"_s);
    EXPECT_TRUE(pair->IsYes());
    form.check->setChecked(false);
    form.CheckBoxClick(form.check);
    EXPECT_FALSE(pair->IsYes());
}

TEST_F(DocEditorTest, CheckBoxStoresTheMarkDirectly) {
    auto* flag = new TBooleanValue(u"tzFV2C"_s, doc, {u"FV2C"_s}, u" "_s, u"X"_s);
    form.check->setChecked(true);
    form.CheckBoxClick(form.check);
    EXPECT_TRUE(flag->GetAsBoolean());
    // A busy window ignores the click, so the value keeps its mark although the check box itself
    // is already cleared.
    form.FBusy = true;
    form.check->setChecked(false);
    form.CheckBoxClick(form.check);
    EXPECT_TRUE(flag->GetAsBoolean());
}

TEST_F(DocEditorTest, GoodsBoxCopiesIntoTheOtherItemsByItsCopyMode) {
    struct Case {
        int items;
        uint8_t mode;
        int answer;  // 0: not asked
        QString others;
    };
    // Mode 1 asks first and copies on yes, mode 2 copies without asking, and mode 0 does not copy.
    // With a single item there is nothing to copy to, so even mode 1 puts no question.
    for (const Case& c : {Case{3, 1, rtl::mrYes, u"A"_s}, Case{3, 1, rtl::mrNo, QString()},
                          Case{3, 2, 0, u"A"_s}, Case{3, 0, 0, QString()}, Case{1, 1, 0, QString()}}) {
        auto* goodsDoc = new TestDoc(7);
        for (int n = 0; n < c.items; ++n)
            goodsDoc->addItem();
        TestForm window(1);
        window.BindDocument(goodsDoc);
        auto* first = static_cast<TestItem*>(goodsDoc->Item(1));
        first->goods->Description().CopyMode = c.mode;
        first->goods->SetText(u"A"_s);
        rtl::ScriptedQuestioner answers;
        // An answer is prepared only where a question is due, and the count after the call
        // confirms that the other cases asked nothing.
        if (c.answer)
            answers.answer(c.answer);
        window.CopyValueToAllGoods(first->goods);
        EXPECT_EQ(answers.questions().size(), c.answer ? 1u : 0u) << int(c.mode);
        for (int n = 2; n <= c.items; ++n)
            EXPECT_EQ(static_cast<TestItem*>(goodsDoc->Item(n))->goods->GetText(), c.others) << int(c.mode);
        if (c.answer) {
            EXPECT_EQ(answers.questions()[0].text, u"Копировать на все товары документа?"_s);
        }
    }
}

TEST_F(DocEditorTest, FocusBoxShowsThePageAndStartsTheEditor) {
    form.PrepareForm();
    auto* pages = qobject_cast<QStackedWidget*>(form.FNotebook);
    ASSERT_NE(pages, nullptr);
    auto* second = new QWidget(pages);
    // The added page gets index 1, behind the one that is already there, so a change of the
    // current index proves that FocusBox turned the page.
    pages->addWidget(second);
    auto* other = new TExtLabelVar(second);
    other->setObjectName(u"dbeFV9"_s);
    form.FocusBox(other);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(form.PageOfControl(other), 1);
    EXPECT_FALSE(form.FEditor->isHidden());
    EXPECT_EQ(form.FLastEditedBox, other);
    // Nothing while closing, nor for a box on a disabled page.
    form.CommitEditor(false);
    second->setEnabled(false);
    form.FocusBox(other);
    EXPECT_TRUE(form.FEditor->isHidden());
    second->setEnabled(true);
    form.FClosing = true;
    form.FocusBox(form.box);
    EXPECT_EQ(pages->currentIndex(), 1);
}

TEST_F(DocEditorTest, SwitchComboSetsItsOptionAndEmptiesBeyondIt) {
    auto* switchDoc = new TestDoc(7);
    auto* sw = new TSwitchValue(u"tzFV2S"_s, switchDoc, {u"FV2S"_s});
    // Options are stored as FirstOption plus the combo index: index 1 gives 1 + 1 = 2. With two
    // options, index 2 is out of range, so the third entry serves to empty the value.
    sw->FirstOption = 1;
    sw->OptionCount = 2;
    TestForm window(1);
    auto* combo = new QComboBox(&window);
    combo->addItems({u"один"_s, u"два"_s, u"нет"_s});
    combo->setObjectName(u"dbeFV2S"_s);
    vcl::setTag(combo, 1);
    window.PrepareForm();
    window.BindDocument(switchDoc);
    window.show();
    // The combo must be the current box before its index changes, so that the new index goes to
    // the switch value.
    window.FocusBox(combo);
    ASSERT_EQ(window.EditedValue(), sw);
    combo->setCurrentIndex(1);
    EXPECT_EQ(sw->GetText(), u"2"_s);
    combo->setCurrentIndex(2);
    EXPECT_EQ(sw->GetText(), QString());
    // After the emptying entry the combo shows no selection at all, in line with a value that has
    // no option set.
    EXPECT_EQ(combo->currentIndex(), -1);
}

}  // namespace
