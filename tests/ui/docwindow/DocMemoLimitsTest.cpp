/*
 * Drives memo boxes of a test window through their line limits: entering limits in a dialog and
 * keeping them in the INI file, and handling text that exceeds them by cutting it, lifting the
 * limit or carrying the surplus to the back side. The fixture's open() builds a document and binds
 * a window to it; type() then puts an editor over a memo with a two-line limit and enters text.
 * Dialog answers are scripted before the action that raises the dialog. Results are read from the
 * editor, the box properties, the carried text and counters kept by the window, which add up until
 * a test resets them.
 */
#include "ConfirmationsTestStore.h"
#include "DocWindowTestSupport.h"

#include "core/settings/Settings.h"
#include "core/data/LTable.h"
#include "core/ui/AskOnce.h"
#include "model/documents/ArchivModule.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/LimitMemo.h"
#include "model/boxes/BackRowsTestSupport.h"
#include "model/boxes/BackSideKinds.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "support/FormScript.h"
#include "ui/kit/frmMemoLimit.h"

#include <QMenu>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// A window with memo boxes and the back-side popup's goods description command (kind 5); its moves to
// the next box are counted.
class MemoForm : public TestForm {
  public:
    // The memos are stacked 50 pixels apart on the parent of the base window's own box. Their
    // tooltip ends in two spaces on purpose: the limits test expects it back unchanged when no
    // size limit is set.
    explicit MemoForm(const QStringList& memos) : TestForm(1) {
        for (const QString& name : memos) {
            auto* memo = new TExtMemo(box->parentWidget());
            memo->setObjectName(name);
            memo->setGeometry(10, 40 + 50 * int(this->memos.size()), 200, 40);
            memo->setToolTip(u"Описание  "_s);
            this->memos.push_back(memo);
        }
        FBackPopup = new QMenu(this);
        description = FBackPopup->addAction(u"Графа 31 (названия товаров)"_s);
        vcl::setTag(description, 5);
        QObject::connect(description, &QAction::triggered, [this] { ++backOpened; });
    }
    // A step forward counts 1 and any other direction counts 100, so an expected total of 0, 1 or
    // 2 also shows that nothing moved another way.
    void GoToNextBox(int direction, bool) override { moves += direction == 1 ? 1 : 100; }
    std::vector<TExtMemo*> memos;
    QAction* description;
    int backOpened = 0;
    int moves = 0;
};

class MemoLimitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateSettings();
        Settings()->SetSpecial->GTDMemoLimit->Value = true;
    }
    void TearDown() override { DestroySettings(); }
    // A window of the kind over its document with values of the given fields, shown.
    void open(int kind, const QStringList& memos, const QStringList& fields) {
        // The kind reaches both the document and the window. The values are created before the
        // binding, named "tz" plus the field, while the memos are named "dbe" plus the field: G312
        // gives tzG312 and dbeG312.
        doc = new TestDoc(uint8_t(kind));
        for (const QString& field : fields)
            new TValue(u"tz"_s + field, doc, {field});
        form = std::make_unique<MemoForm>(memos);
        form->FDocKind = kind;
        form->PrepareForm();
        form->BindDocument(doc);
        doc->BindControls(form.get());
        form->show();
    }
    // The memo editor over the box with a limit of two lines, and the text typed into it.
    void type(TExtMemo* memo, const QString& text) {
        // The limit is set as a negative number and the editor reports its magnitude, so -2 must
        // read back as 2. It has to be set before the click, which opens the editor with it. The
        // assertion leaves only this helper, not the calling test.
        memo->setProperty("MaxLines", -2);
        form->ExtMemoClick(memo);
        ASSERT_EQ(form->FMemoEditor->MaxLines(), 2);
        form->FMemoEditor->setPlainText(text);
        // Lets work queued by the text change run before the caller looks at the outcome.
        QCoreApplication::processEvents();
    }
    Folders folders;
    // Must stay declared after folders, since its initializer takes the path from there and
    // members are built in declaration order.
    ConfirmationsTestStore confirmations{folders.dir.path()};
    std::unique_ptr<MemoForm> form;
    TestDoc* doc = nullptr;
};

TEST_F(MemoLimitsTest, TheLimitsCommandKeepsTheLimitsInTheSettingsFile) {
    open(56, {u"dbeG312"_s}, {u"G312"_s});
    TExtMemo* memo = form->memos[0];
    const QString ini = WorkDir + u"TALVIR.INI"_s;
    struct Case {
        const char* what;
        int maxLines, maxLineSize;  // before
        int offeredLines, offeredSize;
        int lines, size;            // entered
        QString linesKey, sizeKey;  // in the file afterwards, empty when absent
        int afterLines, afterSize;
    };
    // A negative property is offered by its magnitude, and entered limits come back negated: 7 and
    // 30 are stored as "7" and "30" and become -7 and -30. A positive size of 40 is offered as 0,
    // yet a positive line count of 5 is offered as 5. The file lives through all the rows, so the
    // size key written by the first must be gone after the second, and the line key of the second
    // after the third.
    const Case cases[] = {
        {"user limits", -5, -60, 5, 60, 7, 30, u"7"_s, u"30"_s, -7, -30},
        {"a design size of 40 offers 0", 5, 40, 5, 0, 6, 0, u"6"_s, {}, -6, 0},
        {"0 lines removes both whatever the size", -7, -30, 7, 30, 0, 50, {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        memo->setProperty("MaxLines", c.maxLines);
        memo->setProperty("MaxLineSize", c.maxLineSize);
        form->ExtMemoClick(memo);
        form_script::FormScript user;
        // Registered before SetMemoLimits, because the dialog is filled in while that call is
        // still running; the OK press follows the entries.
        user.act([&](QDialog& d) {
            auto* f = qobject_cast<TfrmMemoLimit*>(&d);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->edLinesCount->value(), c.offeredLines);
            EXPECT_EQ(f->edLineSize->value(), c.offeredSize);
            f->edLinesCount->setValue(c.lines);
            f->edLineSize->setValue(c.size);
        });
        user.press(u"OK"_s);
        form->SetMemoLimits();
        // Opened anew in every round, after the command, to read what has reached the file. An
        // absent key turns into the empty string the row uses for absence.
        const win::IniFile file(ini);
        EXPECT_EQ(file.value(u"TestForm"_s, u"dbeG312_LinesCount"_s).value_or(QString()), c.linesKey);
        EXPECT_EQ(file.value(u"TestForm"_s, u"dbeG312_LineSize"_s).value_or(QString()), c.sizeKey);
        EXPECT_EQ(memo->property("MaxLines").toInt(), c.afterLines);
        EXPECT_EQ(memo->property("MaxLineSize").toInt(), c.afterSize);
        // The open editor takes them at once.
        EXPECT_EQ(form->FMemoEditor->MaxLines(), std::abs(c.afterLines));
        // The sign lives only in the box property; the editor holds plain magnitudes.
        EXPECT_EQ(form->FMemoEditor->MaxLineSize(), std::abs(c.afterSize));
        // A size limit turns wrapping off in the editor and in the box, and without one both wrap.
        // The tooltip shows lines by size: the first row gives "Описание (7x30)", with the two
        // trailing spaces replaced by one.
        EXPECT_EQ(form->FMemoEditor->lineWrapMode() == QPlainTextEdit::NoWrap, c.afterSize != 0);
        EXPECT_EQ(form->FMemoEditor->toolTip(),
                  c.afterSize != 0 ? QStringLiteral("Описание (%1x%2)").arg(c.lines).arg(c.size) : u"Описание  "_s);
        EXPECT_EQ(memo->WordWrap(), c.afterSize == 0);
        // Ends this edit before the next row changes the properties of the same memo.
        ASSERT_TRUE(form->CommitEditor(false));
    }
    // A box that is no memo has no line limits.
    form->MyExtLabelClick(form->box);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    form->SetMemoLimits();
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, u"Для этого поля ограничение на количество строк не предусмотрено"_s);
}

TEST_F(MemoLimitsTest, TheOverflowQuestionAndItsAnswers) {
    // G312 is the goods description of kind 56, which keeps no back side: the surplus cannot be carried.
    open(56, {u"dbeG312"_s, u"dbeG313"_s}, {u"G312"_s, u"G313"_s});
    struct Case {
        const char* what;
        int box;
        QString press;       // empty: no question
        QString remembered;  // a stored answer
        QString text;
        QStringList buttons;
        int lines, maxLines, moves, warnings;
    };
    const QString four = u"1\n2\n3\n4"_s;
    const QStringList withTarget{u"Закончить"_s, u"Продолжить"_s, u"-> оборот"_s};
    const QStringList plain{u"Закончить"_s, u"Продолжить"_s};
    // All rows type past a limit of two lines. Box 0 is offered the back side and box 1 is not,
    // hence the two button lists. Cutting leaves 2 lines, keeps the limit and moves on once;
    // lifting leaves the whole text, a limit of 0 and no move. The last row is over by a single
    // line containing "оборот", which is enough to skip the question.
    const Case cases[] = {
        {"Закончить cuts and moves on", 0, u"Закончить"_s, {}, four, withTarget, 2, 2, 1, 0},
        {"Продолжить lifts the limits", 1, u"Продолжить"_s, {}, four, plain, 4, 0, 0, 0},
        {"a back side that does not open keeps the text whole", 0, u"-> оборот"_s, {}, four, withTarget, 4, 0, 0, 1},
        {"a remembered -> оборот without a target cuts", 1, {}, u"8"_s, four, {}, 2, 2, 1, 0},
        {"one extra line that says so lifts the limits unasked", 1, {}, {}, u"1\n2\nсм. наоборот"_s, {}, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the answer stored for an earlier row, which would otherwise suppress the question
        // expected here.
        confirmations.store->eraseSection(kConfirmationsSection);
        if (!c.remembered.isEmpty())
            confirmations.store->writeString(kConfirmationsSection, u"GTDMemoLimit"_s, c.remembered);
        // The window serves all rows, so moves restart here; backOpened is left alone because it
        // has to stay 0 throughout.
        form->moves = 0;
        vcl::ScriptedDialogs user;
        if (!c.press.isEmpty())
            user.press(c.press);
        rtl::ScriptedQuestioner warnings;
        for (int i = 0; i < c.warnings; ++i)
            warnings.answer(rtl::mrOk);
        type(form->memos[size_t(c.box)], c.text);
        ASSERT_EQ(user.asked().size(), c.press.isEmpty() ? 0u : 1u);
        if (!c.press.isEmpty()) {
            EXPECT_EQ(user.asked()[0].text, u"Введенная информация не помещается в поле"_s);
            EXPECT_EQ(user.asked()[0].buttons, c.buttons);
            EXPECT_EQ(user.asked()[0].checkBoxText, u"Больше не спрашивать"_s);
        }
        EXPECT_EQ(warnings.questions().size(), size_t(c.warnings));
        EXPECT_EQ(form->FMemoEditor->Lines().size(), c.lines);
        EXPECT_EQ(form->FMemoEditor->MaxLines(), c.maxLines);
        EXPECT_EQ(form->moves, c.moves);
        EXPECT_EQ(form->backOpened, 0);
        EXPECT_FALSE(form->FBackSideText.has_value());
        // Clears the modified mark so that the typed text no longer counts as a change when the
        // editor is committed.
        form->FMemoEditor->document()->setModified(false);
        ASSERT_TRUE(form->CommitEditor(false));
    }
}

TEST_F(MemoLimitsTest, TheGoodsDescriptionCarriesItsSurplusIntoTheBackSideUnasked) {
    TArchSlot back;
    // The key is split by position, characters 3 and 4 for the box and the rest from 5 for the
    // letter, so the stored row matches item 2 and command tag 5.
    ArchiveSlots().GetSlot(7 + 2, back);
    const QString key = BackRowKey(2, 5);
    const std::string box = key.mid(3, 2).toStdString();
    const std::string letter = key.mid(5).toStdString();
    backrows::makeBackTable(folders.dir.path() + "/" + back.WorkTable.toStdString(),
                            {{2, box.c_str(), letter.c_str(), u"---"_s, QString()}});
    open(7, {u"dbeFV31DESC"_s}, {});
    // The stored description, written as the window's back table writes its texts.
    TLTable* table = doc->ArchivModule()->Table(3);
    ASSERT_EQ(table->OpenWithRetry(), orDone);
    table->GoTop();
    table->Replace(u"FIELD_DATA"_s, xbase::kReplaceMemo, u"ОПИСАНИЕ 1\r\nОПИСАНИЕ 2\r\n\r\n\r\n"_s);
    table->Commit();
    table->Close();
    // Two items are needed: item 2 owns the stored row, and item 1 has none for the second half of
    // the test.
    doc->addItem();
    doc->addItem();
    doc->SetCurrentItem(2);
    vcl::ScriptedDialogs none;
    type(form->memos[0], u"1\n2\n3\n4\n5"_s);
    EXPECT_TRUE(none.asked().empty());
    EXPECT_EQ(form->FBackSideText.value_or(QString()), u"ОПИСАНИЕ 1\r\nОПИСАНИЕ 2\r\n3\r\n4\r\n5\r\n"_s);
    EXPECT_EQ(form->FMemoEditor->Lines(), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(form->FMemoEditor->MaxLines(), 0);
    EXPECT_EQ(form->backOpened, 1);
    EXPECT_EQ(form->moves, 1);
    ASSERT_TRUE(form->CommitEditor(false));

    // Without the command the text waits for the next opening; item 1 has no rows: the surplus alone.
    form->description->setVisible(false);
    doc->SetCurrentItem(1);
    type(form->memos[0], u"1\n2\n3"_s);
    EXPECT_EQ(form->FBackSideText.value_or(QString()), u"3\r\n"_s);
    // The counters run on from the first half: the hidden command leaves backOpened at 1, while
    // the second move brings moves to 2.
    EXPECT_EQ(form->backOpened, 1);
    EXPECT_EQ(form->moves, 2);
}

TEST_F(MemoLimitsTest, CarryingOnToTheBackSideMovesTheSurplusAndOpensIt) {
    // TOVAR is the goods description of kind 70, whose back table exists.
    TArchSlot back;
    ArchiveSlots().GetSlot(70 + 2, back);
    backrows::makeBackTable(folders.dir.path() + "/" + back.WorkTable.toStdString(), {});
    open(70, {u"dbeTOVAR"_s}, {u"TOVAR"_s});
    vcl::ScriptedDialogs user;
    user.press(u"-> оборот"_s);
    type(form->memos[0], u"1\n2\n3\n4"_s);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(form->FBackSideText.value_or(QString()), u"3\r\n4\r\n"_s);
    EXPECT_EQ(form->FMemoEditor->Lines(), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(form->FMemoEditor->MaxLines(), 0);
    EXPECT_EQ(form->backOpened, 1);
    EXPECT_EQ(form->moves, 1);
}

TEST_F(MemoLimitsTest, EnteringABoxSetsTheEditorsReadOnlyOption) {
    struct Case {
        int kind;
        QString name;
        bool memo;
        bool memoReadOnly, editorReadOnly;
    };
    // The same memo name is read-only for kind 0 and editable for kind 35, so the kind matters as
    // well as the name. For memo rows the last column is not checked.
    for (const Case& c : {Case{0, u"dbeFV31DESC"_s, true, true, false}, Case{35, u"dbeFV31DESC"_s, true, false, false},
                          Case{0, u"dbeFV18"_s, false, false, true}, Case{0, u"dbeFV8HD_3"_s, false, false, true},
                          Case{0, u"dbeFV9"_s, false, false, false}}) {
        open(c.kind, c.memo ? QStringList{c.name} : QStringList{}, {});
        QWidget* box = c.memo ? static_cast<QWidget*>(form->memos[0]) : form->box;
        // Renamed only after the window is open, so the plain box is judged by the name it has
        // when entered.
        box->setObjectName(c.name);
        // Starts from the opposite state, so the expected value can only come from entering the
        // box.
        form->FEditor->setReadOnly(!c.editorReadOnly);
        if (c.memo)
            form->ExtMemoClick(box);
        else
            form->MyExtLabelClick(box);
        form->EditorEnter(c.memo ? static_cast<QObject*>(form->FMemoEditor) : form->FEditor);
        EXPECT_EQ(form->FMemoEditor->isReadOnly(), c.memoReadOnly) << c.name.toStdString() << c.kind;
        if (!c.memo) {
            EXPECT_EQ(form->FEditor->isReadOnly(), c.editorReadOnly) << c.name.toStdString();
        }
    }
}

}  // namespace
