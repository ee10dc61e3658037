// The previous-documents table of a PRIL8 goods item: its columns, the kind's short name looked up in
// T_DOC.DBF, the cell texts, the code and date editors on the editor window, the kind picker and the
// goods item's values written with each row.
#include "model/transit/P8DocTable.h"

#include "core/base/ProgramPaths.h"
#include "model/boxes/Custom.h"
#include "model/documents/ArcDocument.h"
#include "model/transit/PrilInternal.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"
#include "support/TestEditorWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QToolButton>
#include <QWidget>

#include <memory>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets a temporary folder as the program's table folder and a previous-documents table
// on goods item 1 of a register document. Tests of the kind lookup first write T_DOC.DBF there
// with makeKinds(), and tests of the editors first call bind(). Most then fill row 1 through row()
// and check its cell texts, its fields or the state of the editor.
class P8DocTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // DbfDir is global, so its old value is kept for TearDown. The trailing slash is added
        // because the folder is used as a prefix for file names.
        savedDbfDir_ = DbfDir;
        DbfDir = dir.folder() + u'/';
        table = new TP8DocTable(u"BDC_OUT"_s, u"Предшествующие документы"_s, 3, doc.Item(1), {u"BDC_OUT"_s},
                                u"44"_s, u"*"_s);
    }
    void TearDown() override {
        SetSpravBrowser({});
        // The work areas are closed while the temporary folder still exists. The folder is a
        // member and goes only after TearDown, and a platform that locks open files could not
        // delete it otherwise.
        xbase::workAreas().closeAll();
        DbfDir = savedDbfDir_;
    }
    // The kinds in KOD order, each on a record whose number is not its code.
    void makeKinds() {
        // Records 1 to 4 hold the codes 2, 5, 9 and 14, so a lookup that took the code for a
        // record number would find the wrong kind or none.
        makeTable(dir.file("T_DOC.DBF"), {{"KOD", 'N', 2, 0}, {"KR_NAIM", 'C', 10, 0}},
                  {{u"2"_s, u"ТД"_s}, {u"5"_s, u"ИНВ"_s}, {u"9"_s, u"ГТД"_s}, {u"14"_s, u"ТТН"_s}});
    }
    // Row 1, filled with the pairs.
    TBackDataItem* row(const QStringList& pairs) {
        // Row 1 is reused by later calls in the same test. The cell text cases count on SetPairs
        // dropping the earlier pairs: a code of 09 without a name must not show the name of the
        // case before.
        TBackDataItem* first = table->DataItem(1);
        first->SetPairs(pairs);
        first->RowChanged();
        return first;
    }
    void bind() {
        // Binding is left to the tests, because one of them checks that no editor is given before
        // there is a window.
        doc.BindControls(&window);
    }

    TempDir dir;
    TPrilInternal doc{70};
    TP8DocTable* table = nullptr;
    TestEditorWindow window;

  private:
    QString savedDbfDir_;
};

TEST_F(P8DocTableTest, Columns) {
    const struct {
        QString title;
        int width;
        int kind;
        QString mask;
    } columns[] = {{u"№ п/п"_s, 4, 0, u"XXXX"_s},
                   {u"Тип|док-та"_s, 2, 0, u"cc;1; "_s},
                   {u"№|док-та"_s, 23, 0, QString(23, u'X')},
                   {u"Дата"_s, 10, 14, u"99.99.9999"_s},
                   {u"№ листа|кн.МДП"_s, 2, 6, u"99"_s},
                   {u"№ товара"_s, 3, 6, u"999"_s},
                   {u"Примечание"_s, 40, 0, QString(40, u'X')}};
    ASSERT_EQ(table->ColumnCount(), 7);
    // The row number in column 0 is the one fixed column; the six after it hold the data.
    EXPECT_EQ(table->FixedColumnCount(), 1);
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(table->GetColumnTitle(c), columns[c].title);
        EXPECT_EQ(table->GetColumnMaxLength(c), columns[c].width);
        EXPECT_EQ(table->GetColumnDataType(c), columns[c].kind);
        EXPECT_EQ(table->GetColumnMask(c), columns[c].mask);
        EXPECT_EQ(table->GetColumnAlignment(c), Qt::AlignLeft);
    }
    EXPECT_EQ(std::unique_ptr<TRowObject>(table->CreateRow())->Name(), u"P8DocRow"_s);
}

TEST_F(P8DocTableTest, KindCodeTakesItsShortNameWalkingTowardsTheCode) {
    makeKinds();
    // KOD is in ascending order, so the search can start at the record with the code's number, or
    // at the last one, and stop once it has passed the code. For 3, record 3 holds 9 and record 2
    // holds 5, both too large; record 1 holds 2, already too small, so there is no such kind.
    const struct {
        QString code;
        QString name;
    } cases[] = {{u"9"_s, u"ГТД"_s},  // from record 4 back to record 3
                 {u"5"_s, u"ИНВ"_s},  // from record 4 back to record 2
                 {u"2"_s, u"ТД"_s},   // from record 2 back to record 1
                 {u"14"_s, u"ТТН"_s},  // beyond the records: from the last
                 {u"3"_s, u""_s},     // between two codes
                 {u"20"_s, u""_s},    // above every code
                 {u"0"_s, u""_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        // The old name is put in first, so an empty result proves that an unknown code clears it.
        // PRIM keeps the row from being blank.
        TBackDataItem* first = row({u"_=старое"_s, u"PRIM=x"_s});
        first->SetCellText(1, c.code);
        EXPECT_EQ(first->GetField(u"TPREVIOUS"_s), c.code);
        EXPECT_EQ(first->GetField(u"_"_s), c.name);
    }
    // No work area is left under this alias: the lookup closes the table it opened.
    EXPECT_EQ(sx_WorkArea("T_DOC"), 0);

    // A code that is no number empties the name and tells nobody: the blank row stays blank.
    TBackDataItem* blank = table->DataItem(table->RowCount() + 1);
    // The row is one past the last. A short name alone does not count as content, so the row is
    // still blank after this.
    blank->SetPairs({u"_=ГТД"_s});
    blank->SetCellText(1, u"-1"_s);
    EXPECT_TRUE(blank->GetField(u"_"_s).isEmpty());
    EXPECT_EQ(table->RowCount(), 1);
    blank->SetCellText(1, u"9"_s);
    // A proper code announces the change, and the blank row joins the count: one row becomes two.
    EXPECT_EQ(table->RowCount(), 2);
}

TEST_F(P8DocTableTest, WithoutTheKindsTableTheNameStaysAndNobodyIsTold) {
    TBackDataItem* blank = table->DataItem(1);
    blank->SetPairs({u"_=ГТД"_s});
    rtl::ScriptedQuestioner user;
    // An answer is kept ready, so that a question about the missing table would be met by the
    // script and not wait for a user.
    user.answer(rtl::mrOk);
    blank->SetCellText(1, u"9"_s);
    // This differs from an unknown code: with no table to look in, the old name is kept, not
    // emptied.
    EXPECT_EQ(blank->GetField(u"_"_s), u"ГТД"_s);
    EXPECT_EQ(table->RowCount(), 0);
}

TEST_F(P8DocTableTest, CellTexts) {
    // Texts are trimmed, so the name with a trailing space gives 09 ( ГТД), the space after the
    // bracket being part of the format. A name without a code shows nothing. Blank or impossible
    // dates, a zero and letters in a number column give an empty cell, while column 0 shows the
    // row's position and needs no field.
    const struct {
        QStringList pairs;
        int column;
        QString text;
    } cases[] = {{{u"TPREVIOUS=09"_s, u"_=ГТД "_s}, 1, u"09 ( ГТД)"_s},
                 {{u"TPREVIOUS=09"_s}, 1, u"09"_s},
                 {{u"_=ГТД"_s, u"PRIM=x"_s}, 1, u""_s},
                 {{u"NPREVIOUS= 10005/1 "_s}, 2, u"10005/1"_s},
                 {{u"DOC_DATE=01.02.2020"_s}, 3, u"01.02.2020"_s},
                 {{u"DOC_DATE=  .  .    "_s, u"PRIM=x"_s}, 3, u""_s},
                 {{u"DOC_DATE=31.02.2020"_s}, 3, u""_s},
                 {{u"MDP_LIST_N=0"_s, u"PRIM=x"_s}, 4, u""_s},
                 {{u"MDP_LIST_N=3"_s}, 4, u"3"_s},
                 {{u"G32_PREV=0"_s, u"PRIM=x"_s}, 5, u""_s},
                 {{u"G32_PREV=ab"_s}, 5, u""_s},
                 {{u"G32_PREV=12"_s}, 5, u"12"_s},
                 {{u"PRIM=примечание"_s}, 0, u"1"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pairs.join(u',').toStdString());
        EXPECT_EQ(row(c.pairs)->GetCellText(c.column), c.text);
    }
    // The short name is derived from the code, so it does not make a row count as filled; a goods
    // number does.
    EXPECT_TRUE(row({u"_=ГТД"_s})->IsEmptyRow());
    EXPECT_FALSE(row({u"G32_PREV=1"_s})->IsEmptyRow());
}

TEST_F(P8DocTableTest, EditorsOpenOnTheCell) {
    EXPECT_EQ(table->GetCellEditor(1, 1), nullptr);  // no editor window
    bind();
    QWidget pictureEditor;
    // The window's own cell editor is what the table returns for a column with no special editor,
    // as column 2 shows at the end.
    window.cellEditor = &pictureEditor;
    const struct {
        // The code is fitted to two digits: 1 becomes 10, a missing code 00, and 123 is cut to 12.
        // An impossible date opens as the empty mask.
        QStringList pairs;
        int column;
        QString text;  // in the editor
    } cases[] = {{{u"TPREVIOUS=1"_s}, 1, u"10"_s},
                 {{u"PRIM=x"_s}, 1, u"00"_s},
                 {{u"TPREVIOUS=123"_s}, 1, u"12"_s},
                 {{u"DOC_DATE=01.02.2020"_s}, 3, u"01.02.2020"_s},
                 {{u"DOC_DATE=31.02.2020"_s}, 3, u"  .  .    "_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pairs.join(u',').toStdString());
        row(c.pairs);
        // The cast is checked, so an editor of another type gives null and stops the test at the
        // assertion instead of being misused.
        auto* editor = dynamic_cast<vcl::ComboEdit*>(table->GetCellEditor(c.column, 1));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->parentWidget(), &window);
        EXPECT_EQ(editor->Text(), c.text);
        // Loading the cell's text must not count as a change by the user.
        EXPECT_FALSE(editor->IsModified());
        EXPECT_EQ(table->EditColumn(), c.column);
        EXPECT_EQ(table->EditRow(), 1);
        EXPECT_EQ(editor, c.column == 1 ? table->CodeEditor() : table->DateEditor());
    }
    vcl::ComboEdit* code = table->CodeEditor();
    // The same editor object serves each opening of a code cell, so a pointer to it stays usable
    // between cells.
    EXPECT_EQ(table->GetCellEditor(1, 1), code);  // kept
    EXPECT_EQ(table->GetCellEditor(2, 1), &pictureEditor);
}

TEST_F(P8DocTableTest, NarrowEditorWidensLeftwardsNotPastTheEdge) {
    bind();
    row({u"TPREVIOUS=09"_s});
    auto* editor = static_cast<vcl::ComboEdit*>(table->GetCellEditor(1, 1));
    // The width is measured in the editor's own font, which keeps the expected numbers right
    // whatever font the machine has.
    const int textWidth = editor->fontMetrics().horizontalAdvance(u"_09_"_s);
    // Take a text width of 40. An editor at 100 with width 20 grows by 35 to 55 and moves to 65,
    // so its right edge stays at 120. At left 3 the move stops at 0, and the full width of 55 then
    // reaches further right. An editor already 55 wide is left alone.
    const struct {
        int left;
        int width;
        int expectedLeft;
        int expectedWidth;
    } cases[] = {{100, 20, 100 - (textWidth - 5), 20 + textWidth - 5},
                 {3, 20, 0, 20 + textWidth - 5},
                 {100, textWidth + 15, 100, textWidth + 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // Each case sets the geometry afresh, since EditorEnter has moved and widened the same
        // editor in the case before.
        editor->setGeometry(c.left, 10, c.width, 18);
        table->EditorEnter(editor);
        EXPECT_EQ(editor->x(), c.expectedLeft);
        EXPECT_EQ(editor->width(), c.expectedWidth);
    }
}

TEST_F(P8DocTableTest, LeavingTheEditorMarksTheDocumentOnlyWhenTheCellChanged) {
    bind();
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed);
        row({u"NPREVIOUS=10005"_s, u"DOC_DATE=01.02.2020"_s});
        // The mark is cleared after the row is filled, so whatever is seen later comes from
        // leaving the editor.
        doc.SetModified(false);
        // The cell is opened anew in each pass, because EditorExit closes it.
        auto* editor = static_cast<vcl::ComboEdit*>(table->GetCellEditor(3, 1));
        if (typed)
            editor->SetText(u"03.04.2021"_s);
        table->EditorExit(editor);
        EXPECT_EQ(table->DataItem(1)->GetField(u"DOC_DATE"_s), typed ? u"03.04.2021"_s : u"01.02.2020"_s);
        EXPECT_EQ(doc.Modified(), typed);
        EXPECT_FALSE(editor->isVisible());
        // Rows count from 1 and columns from 0, so the values for no edited cell are 0 and -1.
        EXPECT_EQ(table->EditRow(), 0);
        EXPECT_EQ(table->EditColumn(), -1);
    }
}

TEST_F(P8DocTableTest, EditorFocusRunsEnterAndExit) {
    bind();
    row({u"TPREVIOUS=09"_s, u"DOC_DATE=01.02.2020"_s});
    auto* editor = static_cast<vcl::ComboEdit*>(table->GetCellEditor(3, 1));
    editor->setGeometry(100, 10, 20, 18);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    // The event goes to the inner edit field, which is where the focus lands, and not to the
    // combined control around it. sendEvent delivers it before returning, so the result can be
    // checked at once.
    QCoreApplication::sendEvent(editor->Edit(), &in);
    EXPECT_GT(editor->width(), 20);  // widened by the enter step
    editor->SetText(u"03.04.2021"_s);
    // A dialog taking the focus is part of the editing.
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        // Losing the focus to another window or a popup must not end the editing; otherwise
        // opening the date dialog would close the very cell it is to fill.
        QFocusEvent away(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(editor->Edit(), &away);
        EXPECT_EQ(table->EditColumn(), 3);
    }
    // Leaving by Tab is a real exit: the text goes into the cell, the edited column is reset and
    // the document is marked.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(editor->Edit(), &out);
    EXPECT_EQ(table->DataItem(1)->GetField(u"DOC_DATE"_s), u"03.04.2021"_s);
    EXPECT_EQ(table->EditColumn(), -1);
    EXPECT_TRUE(doc.Modified());
}

TEST_F(P8DocTableTest, DateEditorButtonChoosesADate) {
    bind();
    row({u"DOC_DATE=01.02.2020"_s});
    auto* editor = static_cast<vcl::ComboEdit*>(table->GetCellEditor(3, 1));
    {
        vcl::ScriptedDialogs user;
        // Cancelling the dialog leaves both the text and the modified flag as they were.
        user.press(u"Отмена"_s);
        editor->Button()->click();
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.asked()[0].title, u"Выбор даты"_s);
    }
    EXPECT_EQ(editor->Text(), u"01.02.2020"_s);
    EXPECT_FALSE(editor->IsModified());
    {
        vcl::ScriptedDialogs user;
        // Only digits are typed; the date mask supplies the dots, giving 03.04.2021.
        user.type(u"03042021"_s);
        editor->Button()->click();
        EXPECT_EQ(user.pending(), 0u);
    }
    EXPECT_EQ(editor->Text(), u"03.04.2021"_s);
    EXPECT_TRUE(editor->IsModified());
    // The chosen date is in the editor at this point; the cell is checked after the exit step that
    // stores it.
    table->EditorExit(editor);
    EXPECT_EQ(table->DataItem(1)->GetField(u"DOC_DATE"_s), u"03.04.2021"_s);
}

TEST_F(P8DocTableTest, KindPickerFillsTheCodeAndItsName) {
    bind();
    row({u"TPREVIOUS=9"_s});
    TSpravRequest asked;
    SetSpravBrowser([&asked](const TSpravRequest& request) {
        asked = request;
        // The choice carries no extra fields here: its first value becomes the code and its second
        // the short name.
        return TSpravChoice{u"14"_s, u"ТТН"_s, {}};
    });
    auto* editor = static_cast<vcl::ComboEdit*>(table->GetCellEditor(1, 1));
    editor->Button()->click();
    EXPECT_EQ(asked.Caption, u"Выбор кода док-та"_s);
    EXPECT_TRUE(asked.TablePath.endsWith(u"T_DOC.DBF"_s));
    // The key is the code stored in the row. The editor pads a single digit, so its own text would
    // have positioned the list on another kind.
    EXPECT_EQ(asked.PositionKey, u"9"_s);
    EXPECT_EQ(asked.ResultField, u"KR_NAIM"_s);
    TBackDataItem* first = table->DataItem(1);
    // The row has the new code while the editor is still open; no exit step is needed.
    EXPECT_EQ(first->GetField(u"TPREVIOUS"_s), u"14"_s);
    EXPECT_EQ(first->GetField(u"_"_s), u"ТТН"_s);
    EXPECT_EQ(editor->Text(), u"14"_s);
    EXPECT_TRUE(editor->IsModified());

    // Nothing chosen: nothing changes.
    SetSpravBrowser({});
    // With no browser set there is no choice, and the code picked before must survive the click.
    editor->Button()->click();
    EXPECT_EQ(first->GetField(u"TPREVIOUS"_s), u"14"_s);
}

TEST_F(P8DocTableTest, RowOfAPril8ItemWritesTheItemsNoteNumberAndOfficeOfDeparture) {
    TArcAddition* item = doc.Item(1);
    // The note number and the office of departure belong to the goods item, not to the row. They
    // are created under the item, so that saving a row can write them into the row's own record.
    auto* note = new TValue(u"N_TTN"_s, item, {u"G442"_s});
    auto* office = new TCustom(u"Custom_Out"_s, item, {u""_s, u"CUSTOM_OUT"_s, u""_s});
    note->SetText(u"CMR 15"_s);
    office->Code()->SetTextDirect(u"10005"_s);
    makeTable(dir.file("BACK.DBF"),
              {{"FIELD_NAME", 'C', 10, 0}, {"FIELD_DATA", 'M', 10, 0}, {"G442", 'C', 20, 0}, {"CUSTOM_OUT", 'C', 8, 0}},
              {});
    const int16_t area = openTable(dir.file("BACK.DBF"));
    // The table starts without records, so one is added for the row to be written into.
    sx_AppendBlank();
    row({u"TPREVIOUS=09"_s})->SaveToArchive(area);
    // Commit and the field reads below take no area and work on the selected one, so the area is
    // selected again after the save.
    sx_Select(area);
    sx_Commit();
    // These two values come from the goods item, as the row itself was given nothing but a kind
    // code.
    EXPECT_EQ(sx_GetTrimString("G442"), "CMR 15");
    EXPECT_EQ(sx_GetTrimString("CUSTOM_OUT"), "10005");
    EXPECT_EQ(sx_GetTrimString("FIELD_NAME"), "---");
}

}  // namespace
