/*
 * Checks how the editor moves between the boxes of a document window: by direct steps, by field
 * name, by keys and by the move-on event, and which items the box menu shows. The fixture builds a
 * description table and five editable values, ties them to labels named after their fields and
 * shows the window. A test opens a box with a click on its label, makes a move and compares the
 * name of the control then edited. Between cases the editor is committed, so that the next one
 * starts without an open box.
 */
#include "DocWindowTestSupport.h"

#include "core/data/Souz.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"

#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// Five boxes in order 1 to 5; boxes 1 and 2 share box number 31.
class NavigationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = folders.dir.path() + "/NAVDESC.DBF";
        // VISNUM holds the numbers padded on the left to three places, while the descriptions
        // below get "31" and "7" without padding.
        treetest::makeTable(path, {{"FIELD", 'C', 10, 0}, {"VISNUM", 'C', 6, 0}},
                            {{u"FV1"_s, u" 31"_s}, {u"FV2"_s, u" 31"_s}, {u"FV3"_s, u"  7"_s},
                             {u"FV4"_s, u"  7"_s}, {u"FV5"_s, u"B"_s}});
        tagTable(path, {{"FIELD", "FIELD"}, {"VISNUM", "VISNUM"}});
        doc = new TestDoc(7);
        // The document's own value takes second place, so values[i] belongs to field FV(i+1).
        values = {new TValue(u"tzFV1"_s, doc, {u"FV1"_s}), doc->sender};
        for (const QString& name : {u"FV3"_s, u"FV4"_s, u"FV5"_s})
            values.push_back(new TValue(u"tz"_s + name, doc, {name}));
        form.FDocKind = 7;
        form.BindDocument(doc);
        const QString boxes[] = {u"31"_s, u"31"_s, u"7"_s, u"7"_s, u"B"_s};
        for (int i = 0; i < 5; ++i) {
            // The order number, 1 to 5; steps of one follow it.
            values[size_t(i)]->Description().ModeCode = i + 1;
            values[size_t(i)]->Description().BoxNumber = boxes[i];
            values[size_t(i)]->SetState(fsEditable);
            // The second value already has its control, the box of the test form; a second label
            // with the same name would make the lookup by name ambiguous.
            if (i != 1) {
                auto* label = new TExtLabelVar(form.box->parentWidget());
                label->setObjectName(u"dbe"_s + values[size_t(i)]->StoredFieldName());
            }
        }
        // Values and labels are matched here, so the labels must already exist under their names.
        doc->BindControls(&form);
        form.show();
        // Points the window at the table built above; the error message in a later test names this
        // file.
        form.FFieldDescTable->setTableName(QString::fromStdString(path));
        form.FFieldDescTable->open();
        form.activateWindow();
        // Lets the activation take effect, since the key test sets the focus to the editor.
        QCoreApplication::processEvents();
    }
    // An empty string stands for no edited control.
    QString current() const { return form.CurrentControl() ? form.CurrentControl()->objectName() : QString(); }
    // Counts from 0: at(2) opens dbeFV3.
    void at(int i) { form.MyExtLabelClick(form.findChild<QWidget*>(u"dbe"_s + values[size_t(i)]->StoredFieldName())); }
    Folders folders;
    TestForm form{1};
    TestDoc* doc = nullptr;
    std::vector<TValue*> values;
    std::string path;
};

TEST_F(NavigationTest, MovesFollowOrderNumbersAndBoxNumbers) {
    struct Case {
        int from, direction;
        QString to;
    };
    // Steps of 1 follow the order number and wrap at both ends. Steps of 2 look for another box
    // number: from FV1 (31) forward they pass FV2, also 31, and reach FV3; from FV3 (7) they pass
    // FV4 and reach FV5. Backward from FV3 they stop at FV2, the nearer box of 31.
    for (const Case& c : {Case{0, 1, u"dbeFV2"_s}, Case{2, 1, u"dbeFV4"_s}, Case{4, 1, u"dbeFV1"_s},
                          Case{0, -1, u"dbeFV5"_s}, Case{2, -1, u"dbeFV2"_s}, Case{0, 2, u"dbeFV3"_s},
                          Case{2, 2, u"dbeFV5"_s}, Case{2, -2, u"dbeFV2"_s}, Case{4, 2, u"dbeFV1"_s}}) {
        at(c.from);
        form.GoToNextBox(c.direction, false);
        EXPECT_EQ(current(), c.to) << c.from << " " << c.direction;
        // Asserted, because a box left open would spoil the start of the next case.
        ASSERT_TRUE(form.CommitEditor(false));
    }
}

TEST_F(NavigationTest, AHiddenBoxIsSkippedAndTheWrapHookRunsOnce) {
    values[1]->SetState(fsHidden);
    int wraps = 0;
    // A call with a sender would add 10 and one without adds 1, so a total of 1 means a single
    // call without a sender.
    form.FOnWrapOnce = [&](QObject* sender) { wraps += sender ? 10 : 1; };
    at(0);
    form.GoToNextBox(1, false);
    EXPECT_EQ(current(), u"dbeFV3"_s);
    form.GoToNextBox(1, false);
    EXPECT_EQ(current(), u"dbeFV4"_s);
    EXPECT_EQ(wraps, 1);
    // The window drops the hook after running it, which is what limits it to one call.
    EXPECT_FALSE(form.FOnWrapOnce);
}

TEST_F(NavigationTest, WithoutAnyBoxTheFillModeIsReportedAndWithoutControlsTheSearchStops) {
    SetStateAll(doc, fsHidden);
    // Commits and forgets the current value, so the search starts with nothing edited.
    form.CommitEditor(false);
    form.ForgetEditedValue();
    try {
        form.GoToNextBox(1, false);
        // Reached only if the move did not throw.
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        // The text breaks its lines with \r, and the break falls between "из" and "базы"; the path
        // of the table follows this part.
        EXPECT_TRUE(e.message().startsWith(u"Произошла ошибка при чтении настроек режима из \rбазы режимов заполнения "_s));
        EXPECT_TRUE(e.message().endsWith(u"(NAVDESC.DBF)\rРедактирование невозможно - переиндексируйте указанную базу."_s));
    }
    // Its value stays in the document and becomes the only editable one, so the search can find a
    // value but no control for it.
    delete form.findChild<QWidget*>(u"dbeFV1"_s);
    values[0]->SetState(fsEditable);  // its control is missing: one round, then the search stops
    form.GoToNextBox(1, false);
    EXPECT_EQ(form.EditedValue(), nullptr);
}

TEST_F(NavigationTest, GoingToAFieldAnswersItsState) {
    // Expected results: 0 when the field does not exist, 1 when the user cancels, 2 for a
    // read-only box in quiet mode, 3 when the box is opened. An answer of 0 means that no question
    // is scripted.
    struct Case {
        QString field;
        uint8_t state;
        bool quiet, force;
        int answer;
        int result;
        QString message;
    };
    // The message drops the leading F of the field name and appears even in quiet mode. Force
    // opens a read-only box without asking; without quiet or force the user decides. A box that is
    // not applicable gets the shorter message, with no offer to edit.
    for (const Case& c : {Case{u"FV99"_s, fsEditable, true, false, rtl::mrOk, 0, u"Графа V99 не существует."_s},
                          Case{u"FV3"_s, fsEditable, false, false, 0, 3, {}},
                          Case{u"FV3"_s, fsReadOnly, true, false, 0, 2, {}},
                          Case{u"FV3"_s, fsReadOnly, true, true, 0, 3, {}},
                          Case{u"FV3"_s, fsReadOnly, false, false, rtl::mrYes, 3,
                               u"Выбранное поле в данном режиме не редактируется.\rВы действительно хотите его редактировать?"_s},
                          Case{u"FV3"_s, fsNotApplicable, false, false, rtl::mrCancel, 1,
                               u"Выбранное поле в данном режиме не редактируется."_s}}) {
        // Always FV3's state; the case of the missing field does not depend on it.
        values[2]->SetState(c.state);
        rtl::ScriptedQuestioner answers;
        if (c.answer)
            answers.answer(c.answer);
        EXPECT_EQ(form.GoToField(c.field, c.quiet, c.force), c.result) << c.field.toStdString() << int(c.state);
        // Checked in the silent cases too, where no question may have been asked.
        ASSERT_EQ(answers.questions().size(), c.message.isEmpty() ? 0u : 1u);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(answers.questions()[0].text, c.message);
        }
        form.CommitEditor(false);
    }
}

TEST_F(NavigationTest, KeysMoveThroughTheFilter) {
    struct Case {
        int kind, key;
        Qt::KeyboardModifiers shift;
        QString to;
        bool handled;
    };
    // Each case starts at FV3. PageDown goes on to the next box number and so passes FV4, which
    // shares 7 with FV3. For kind 42 PageDown is left alone and the box stays; Ctrl+F6 is taken
    // but does not move either.
    for (const Case& c : {Case{7, Qt::Key_Tab, {}, u"dbeFV4"_s, true},
                          Case{7, Qt::Key_Backtab, Qt::ShiftModifier, u"dbeFV2"_s, true},
                          Case{7, Qt::Key_PageDown, {}, u"dbeFV5"_s, true},
                          Case{42, Qt::Key_PageDown, {}, u"dbeFV3"_s, false},
                          Case{7, Qt::Key_F6, Qt::ControlModifier, u"dbeFV3"_s, true}}) {
        form.FDocKind = c.kind;
        at(2);
        form.FEditor->setFocus();
        QKeyEvent key(QEvent::KeyPress, c.key, c.shift);
        EXPECT_EQ(form.AppMessage(form.FEditor, &key), c.handled) << c.key;
        EXPECT_EQ(current(), c.to) << c.key;
        form.CommitEditor(false);
    }
    // During an autosave the filter reports the key as handled.
    form.FAutoSaving = true;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Tab, {});
    EXPECT_TRUE(form.AppMessage(form.FEditor, &key));
    form.FAutoSaving = false;
}

TEST_F(NavigationTest, TheNextBoxEventMovesBackOnUpAndOnOtherwise) {
    struct Case {
        int param;
        QString to;
    };
    // Up alone among these moves back; another key or a plain 1 moves on. The value is kept as the
    // last key in each case.
    for (const Case& c : {Case{Qt::Key_Up, u"dbeFV2"_s}, Case{1, u"dbeFV4"_s}, Case{Qt::Key_Return, u"dbeFV4"_s}}) {
        at(2);
        TMoveOnEvent event(c.param);
        EXPECT_TRUE(form.AppMessage(&form, &event));
        EXPECT_EQ(current(), c.to) << c.param;
        EXPECT_EQ(form.FLastKey, c.param);
        form.CommitEditor(false);
    }
}

TEST_F(NavigationTest, TheBoxMenuShowsTheItemsOfTheContext) {
    // Gathers the visible entries; a separator shows up as an empty text.
    auto shown = [&] {
        QStringList items;
        for (QAction* a : form.FBoxMenu->actions())
            if (a->isVisible())
                items << a->text();
        return items;
    };
    form.PrepareBoxMenu(2, form.box);
    EXPECT_EQ(shown(), (QStringList{u"Копировать"_s, u"Вырезать"_s, u"Вставить"_s, u"Очистить"_s,
                                    u"Добавить в справочник"_s, u"Вызвать справочник"_s}));
    QMenu own;
    own.addAction(u"Своя 1"_s);
    own.addAction(u"Своя 2"_s);
    auto* label = form.findChild<QWidget*>(u"dbeFV3"_s);
    // The box brings its own popup as a dynamic property, stored as a QObject pointer.
    label->setProperty("PopupMenu", QVariant::fromValue<QObject*>(&own));
    form.PrepareBoxMenu(5, label);
    // The box's own entries follow the standard ones after a separator, the empty string in this
    // list.
    EXPECT_EQ(shown(), (QStringList{u"Копировать"_s, u"Вырезать"_s, u"Вставить"_s, u"Очистить"_s,
                                    u"Копировать в 21 графу"_s, QString(), u"Своя 1"_s, u"Своя 2"_s}));
    EXPECT_EQ(form.FBoxMenu->actions().last()->property("tag").toInt(), -2);
    form.PrepareBoxMenu(0, form.box);
    // Entries that do not fit the context are hidden and not removed: 12 actions exist and four
    // show.
    EXPECT_EQ(form.FBoxMenu->actions().size(), 12);
    EXPECT_EQ(shown().size(), 4);
}

}  // namespace
