// An inventory section's documents table: which cells open, what typing into a cell does, the column
// texts, the question before a book name replaces a filled one, and the section's rows round trip over
// the shared archive table.
#include "model/accompanying/OpisDocTable.h"

#include "core/base/ProgramPaths.h"
#include "model/transit/P8DocTable.h"
#include "model/tree/DocShowFormLink.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/TestEditorWindow.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A test document with an archive number, which the sections read through GetArchNumValue to find
// their own rows in the shared table. The round trip sets it to 123.
class OpisTestDocument : public treetest::TestDocument {
  public:
    OpisTestDocument() { Number = new TValue(u"tzFNOMP"_s, this, {u"FNOM_P"_s}); }
    TValue* GetArchNumValue() const override { return Number; }
    TValue* Number;
};

// The two books the rows look names up in, in a folder of the test's own.
struct OpisBooks {
    treetest::TempDir dir;
    // Both paths are program-wide. The member initialisers keep the old values before the
    // constructor body changes them, and the destructor puts them back, so later tests see the
    // folders they had.
    QString savedDbf = DbfDir;
    QString savedShared = SharedFolderPath;
    OpisBooks() {
        DbfDir = SharedFolderPath = dir.folder() + u'/';
        treetest::makeTable(dir.file("GOSKONTR.DBF"),
                            {{"KOD", 'C', 4, 0}, {"NAME", 'C', 40, 0}, {"NOTREPL", 'L', 1, 0}},
                            {{u"1234"_s, u"Контракт"_s, u"F"_s}});
        // Each book gets a tag by code and one by name, as rows look up in either direction. The
        // tag is built on the table just opened, which is then closed for the rows to open it
        // themselves.
        treetest::openTable(dir.file("GOSKONTR.DBF"), "KOD", "KOD");
        sx_IndexTag({}, "NAME", "NAME", 0, false, {});
        sx_Close();
        treetest::makeTable(dir.file("USERCUST.DBF"), {{"CODE", 'C', 8, 0}, {"NAME", 'C', 40, 0}},
                            {{u"12345678"_s, u"Таможня"_s}});
        treetest::openTable(dir.file("USERCUST.DBF"), "CODE", "CODE");
        sx_IndexTag({}, "NAME", "NAME", 0, false, {});
        sx_Close();
    }
    ~OpisBooks() {
        DbfDir = savedDbf;
        SharedFolderPath = savedShared;
    }
};

// The three sections share one document, so a state or a number set on it holds for all of them.
// They are indexed 0 to 2; the third is the one with its own query number and date.
struct OpisFixture {
    OpisTestDocument doc;
    TOpisDocTable* table[3];
    OpisFixture() {
        for (uint8_t s = 0; s < 3; ++s)
            table[s] = new TOpisDocTable(s, 2, &doc);
    }
};

TEST(OpisDocTable, TheTrailingRowOpensOnlyItsFirstColumns) {
    OpisFixture f;
    // In a new table row 1 is the blank trailing row. The third section opens its query number,
    // column 1, besides the code, the name and the document number; the query date stays shut
    // until there is a query number.
    for (uint8_t s = 0; s < 3; ++s) {
        QList<int> open;
        for (int c = 0; c < 12; ++c)
            if (f.table[s]->CanEditCell(c, 1))
                open << c;
        EXPECT_EQ(open, s == 2 ? (QList<int>{1, 3, 4, 5}) : (QList<int>{3, 4, 5})) << int(s);
    }
}

TEST(OpisDocTable, FilledRowsFollowTheRuleButKeepFilledCellsOpen) {
    OpisFixture f;
    TOpisDocTable& first = *f.table[0];
    TOpisDocTable& third = *f.table[2];
    // The document number in column 5 turns the blank row into a filled one, which opens columns 6
    // to 11.
    first.Row(1)->SetCellText(5, u"12"_s);
    third.Row(1)->SetCellText(5, u"12"_s);
    const auto openColumns = [](TOpisDocTable& t) {
        QList<int> open;
        for (int c = 0; c < 12; ++c)
            if (t.CanEditCell(c, 1))
                open << c;
        return open;
    };
    EXPECT_EQ(openColumns(first), (QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(openColumns(third), (QList<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    third.Row(1)->SetCellText(1, u"2"_s);
    EXPECT_TRUE(third.CanEditCell(2, 1));
    // A query number from elsewhere can still be cleared in section I.
    first.RowData(1)->tzQuery->SetText(u"3"_s);
    EXPECT_TRUE(first.CanEditCell(1, 1));
    EXPECT_FALSE(first.CanEditCell(2, 1));
    // The count covers filled rows alone. Row 2 is outside it and yet can be edited, and typing
    // there makes it a row.
    EXPECT_EQ(first.RowCount(), 1);
    EXPECT_TRUE(first.CanEditCell(3, 2));  // a new blank row follows
}

TEST(OpisDocTable, TypingIntoCells) {
    OpisBooks books;
    OpisFixture f;
    TOpisDocTable& t = *f.table[2];
    TRowObject* row = t.Row(1);
    TOpisDocData* d = nullptr;
    // A name typed by hand that is not in the book gives the row the code 0000.
    row->SetCellText(4, u"Свой документ"_s);
    // The data is fetched after the first text, when the row has become a filled one.
    d = t.RowData(1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->tzVidName->Code()->GetText(), u"0000"_s);

    // Set once, before the loop. Already the first entry, a date that is dropped, has to clear the
    // mark, and no later one may set it again.
    static_cast<TOpisDocRow*>(row)->SetRowHighlight(1);
    // The entries run in order on one row, and each relies on what the earlier ones left: the same
    // query date is dropped at first and taken once query number 2 is there. The column checked
    // can differ from the one typed into, as when a query number of 0 empties the date.
    const struct {
        int column;
        const char* text;
        int checkColumn;
        const char* shown;
    } cases[] = {
        {2, "05.03.2004", 2, ""},  // no query number: dropped
        {1, "2", 1, "2"},
        {2, "05.03.2004", 2, "05.03.2004"},
        {2, "xx", 2, "05.03.2004"},  // no date: ignored
        {2, " .  . ", 2, ""},        // blanks and dots clear it
        {2, "06.03.2004", 2, "06.03.2004"},
        {1, "0", 2, ""},  // a query number of 0 clears the query date
        {6, "01.02.2003", 6, "01.02.2003"},
        {8, "4", 8, "4"},
        {8, "x", 8, "4"},
        {8, "", 8, "0"},
        // The number's text takes the office code's first three characters.
        {10, "12345678/010203/000012", 10, "123/010203/000012"},
        {10, "nonsense", 10, "123/010203/000012"},
        {10, "", 10, ""},
        {11, "прим", 11, "прим"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        SCOPED_TRACE(c.text);
        row->SetCellText(c.column, QString::fromUtf8(c.text));
        const QString shown = row->GetCellText(c.checkColumn);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(static_cast<TOpisDocRow*>(row)->RowHighlight(), 0);
    }
    // Emptying the cell clears the stored sequence number too, not just the text shown.
    EXPECT_EQ(d->tzPred3->GetText(), QString());
    // A blank number clears the copy mark.
    d->tzCopy->SetText(u"К"_s);
    EXPECT_EQ(row->GetCellText(7), u"Копия"_s);
    // A single blank counts as no document number, and a copy mark makes no sense without one.
    row->SetCellText(5, u" "_s);
    EXPECT_EQ(d->tzCopy->GetText(), QString());
    d->tzCopy->SetText(u"О"_s);
    EXPECT_EQ(row->GetCellText(7), u"Оригинал"_s);
}

TEST(OpisDocTable, CopyMarkAndPreviousDeclarationAreChosenInDialogs) {
    OpisBooks books;
    OpisFixture f;
    TOpisDocTable& t = *f.table[0];
    t.Row(1)->SetCellText(5, u"12"_s);
    vcl::ScriptedDialogs user;
    // The answers are used up in this order, one for each opening of the cell.
    user.press(u"Копия"_s).press(u"Оригинал"_s);
    // A null result means that no editor is to be placed in the cell: the dialog has already
    // written the mark, К for a copy and О for an original.
    EXPECT_EQ(t.GetCellEditor(7, 1), nullptr);
    EXPECT_EQ(t.RowData(1)->tzCopy->GetText(), u"К"_s);
    EXPECT_EQ(t.GetCellEditor(7, 1), nullptr);
    EXPECT_EQ(t.RowData(1)->tzCopy->GetText(), u"О"_s);
    EXPECT_EQ(user.asked()[0].title, u"Что представлено?"_s);
    EXPECT_EQ(t.EditColumn(), 7);

    QStringList titles;
    bool confirm = true;
    // Stands in for the dialog that asks for the declaration number. It notes the title and the
    // number it is given, and returns either a filled answer or a refusal. It holds references to
    // local variables of this test, so it must be taken out before they go.
    OpisDeclNumberEditor() = [&](const QString& title, QString& number, QString& code, QString& sequence,
                                 rtl::DateTime& date) {
        titles << title + u'|' + number;
        if (!confirm)
            return false;
        code = u"12345678"_s;
        sequence = u"0000012"_s;
        date = rtl::encodeDate(2003, 2, 1);
        return true;
    };
    EXPECT_EQ(t.GetCellEditor(10, 1), nullptr);
    EXPECT_EQ(t.RowData(1)->tzPred1->Code()->GetText(), u"12345678"_s);
    EXPECT_EQ(t.RowData(1)->tzPred3->GetText(), u"0000012"_s);
    confirm = false;
    EXPECT_EQ(t.GetCellEditor(10, 1), nullptr);  // the plain editor: none without a window
    // Removed before the checks that can end the test early, so that no call reaches the lambda
    // once its variables are gone.
    OpisDeclNumberEditor() = nullptr;
    ASSERT_EQ(titles.size(), 2);
    EXPECT_TRUE(titles[0].startsWith(u"№ ГТД, к которой ранее был приложен документ|"_s));
    // The second opening gets the number the first one stored, in full: the whole office code and
    // seven digits, with 1 February 2003 as 010203. The text shown in the cell is shorter, with
    // three characters of the code.
    EXPECT_TRUE(titles[1].endsWith(u"|12345678/010203/0000012"_s)) << titles[1].toStdString();
    EXPECT_EQ(user.pending(), 0u);
}

TEST(OpisDocTable, CodeAndDateCellsOpenTheirOwnEditors) {
    OpisBooks books;
    OpisFixture f;
    TestEditorWindow window;
    // The cell editors need the document's window; without one the cells give none.
    f.doc.Form = &window;
    vcl::ScriptedDialogs user;
    TOpisDocTable& t = *f.table[0];
    EXPECT_EQ(t.GetCellEditor(6, 1), nullptr);  // the blank row: no date yet
    QWidget* code = t.GetCellEditor(3, 1);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code, t.CodeEditor());
    t.CodeEditor()->SetText(u"1234"_s);
    // Leaving the editor is what commits the code. 1234 is found in the book of codes, its name is
    // filled in, the blank row becomes row 1, and no column is being edited any more.
    t.EditorExit(t.CodeEditor());
    ASSERT_EQ(t.RowCount(), 1);
    EXPECT_EQ(t.RowData(1)->tzVidName->Code()->GetText().trimmed(), u"1234"_s);
    EXPECT_EQ(t.RowData(1)->tzVidName->NameValue()->GetText().trimmed(), u"Контракт"_s);
    EXPECT_EQ(t.EditColumn(), -1);
    // An empty code is taken without a mask error.
    ASSERT_EQ(t.GetCellEditor(3, 1), t.CodeEditor());
    t.CodeEditor()->SetText(QString());
    t.CodeEditor()->MarkModified();
    user.press(u"Нет"_s);  // the filled name stays
    t.EditorExit(t.CodeEditor());
    EXPECT_EQ(t.RowData(1)->tzVidName->Code()->GetText().trimmed(), QString());

    // The same cell gave no editor while the row was blank; now that the row is filled it opens a
    // date editor.
    QWidget* date = t.GetCellEditor(6, 1);
    ASSERT_NE(date, nullptr);
    ASSERT_EQ(date, t.DateEditor());
    t.DateEditor()->SetText(u"05.03.2004"_s);
    t.EditorExit(t.DateEditor());
    EXPECT_EQ(t.Row(1)->GetCellText(6), u"05.03.2004"_s);
    // The window is declared after the fixture and so is destroyed first; the document must not
    // keep pointing to it.
    f.doc.Form = nullptr;
}

TEST(OpisDocTable, ColumnsTitlesAndMasks) {
    OpisFixture f;
    const TOpisDocTable& t = *f.table[0];
    EXPECT_EQ(t.ColumnCount(), 12);
    // The blanks around the title belong to it and are compared as they stand.
    EXPECT_EQ(t.GetColumnTitle(3), u"    Код    "_s);
    EXPECT_EQ(t.GetColumnTitle(11), u"Примечание"_s);
    EXPECT_EQ(t.GetColumnMask(0), u"99999"_s);
    EXPECT_EQ(t.GetColumnMask(7), u"XXXXXXXX"_s);
    EXPECT_EQ(t.GetColumnMask(10), u"99999999/999999/9999999"_s);
    EXPECT_EQ(t.GetColumnMask(2), u"00.00.0099; 0; "_s);
    EXPECT_EQ(t.GetColumnAlignment(8), Qt::AlignRight);
    EXPECT_EQ(t.GetColumnDataType(6), 14);
}

TEST(OpisDocTable, NameRewriteAsksOnlyWhileIdle) {
    OpisFixture f;
    f.table[0]->Row(1)->SetCellText(5, u"1"_s);
    TOpisDocData* d = f.table[0]->RowData(1);
    ASSERT_NE(d, nullptr);
    // The codes 0000 and 9999 leave the name alone without a question, even though it is still
    // empty.
    EXPECT_FALSE(d->ConfirmNameRewrite(u"0000"_s));
    EXPECT_FALSE(d->ConfirmNameRewrite(u"9999"_s));
    EXPECT_TRUE(d->ConfirmNameRewrite(u"1234"_s));  // the name is empty
    d->tzVidName->NameValue()->SetTextDirect(u"Свой"_s);
    vcl::ScriptedDialogs user;
    // Two answers for the two calls that may ask. The same code is offered both times, so the
    // result follows the answer and not the code.
    user.press(u"Да"_s).press(u"Нет"_s);
    EXPECT_TRUE(d->ConfirmNameRewrite(u"1234"_s));
    EXPECT_FALSE(d->ConfirmNameRewrite(u"1234"_s));
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_TRUE(user.asked()[0].text.contains(u"Имя документа заполнено."_s));
    // In these document states the name is kept and the user is not asked, although it is filled
    // and the code would otherwise raise the question.
    for (uint8_t state : {uint8_t(1), uint8_t(4), uint8_t(7)}) {
        f.doc.State = state;
        EXPECT_FALSE(d->ConfirmNameRewrite(u"1234"_s));
    }
    f.doc.State = 0;
    // A program-wide switch that refuses the rewrite without asking. It is set back at once, or
    // later tests would find it on.
    KeepFilledDocumentNames = true;
    EXPECT_FALSE(d->ConfirmNameRewrite(u"1234"_s));
    KeepFilledDocumentNames = false;
    // Still two: none of the silent refusals above opened a dialog.
    EXPECT_EQ(user.asked().size(), 2u);
}

TEST(OpisDocTable, SectionRowsRoundTripUnderTheirScope) {
    OpisBooks books;
    treetest::TempDir dir;
    const std::string path = dir.file("ARCH_OPT.DBF");
    treetest::makeTable(
        path,
        {{"FNOM_P", 'N', 6, 0},
         {"FVNPP", 'N', 3, 0},
         {"FVDOCCLASS", 'C', 1, 0},
         {"FVQUERY", 'C', 3, 0},
         {"FVQUERYD", 'D', 8, 0},
         {"FV441", 'C', 4, 0},
         {"FVTYPE", 'C', 40, 0},
         {"FVNAME", 'C', 30, 0},
         {"FVDATA", 'D', 8, 0},
         {"FVSTATDOC", 'C', 1, 0},
         {"FVLIST", 'N', 3, 0},
         {"FVKOL", 'N', 3, 0},
         {"L071", 'C', 8, 0},
         {"L071N", 'C', 30, 0},
         {"L072", 'D', 8, 0},
         {"L073", 'C', 7, 0},
         {"FVPRIM", 'C', 40, 0}},
        {{u"123"_s, u"1"_s, u"1"_s, QString(), QString(), u"0000"_s, QString(), u"ЧУЖОЙ"_s},
         {u"123"_s, u"1"_s, u"0"_s, QString(), QString(), u"0000"_s, QString(), u"A"_s},
         {u"123"_s, u"2"_s, u"0"_s, QString(), QString(), u"0000"_s, QString(), u"B"_s},
         {u"123"_s, u"3"_s, u"0"_s, QString(), QString(), u"0000"_s, QString(), u"C"_s},
         {u"124"_s, u"1"_s, u"0"_s, QString(), QString(), u"0000"_s, QString(), u"ДРУГАЯ"_s}});
    // The key puts the document number first, then the section's class, then the row number. Row B
    // reads "0001230  2", so the rows of one section lie together in row order, and section 0 of
    // document 123 ends before its section 1.
    const int16_t area = treetest::openTable(path, "NOM_P", "STRZERO(FNOM_P,6,0)+FVDOCCLASS+STR(FVNPP,3)");
    {
        OpisFixture f;
        f.doc.Number->SetText(u"123"_s);
        // The rows are loaded with the document in state 1, one of those in which a filled name is
        // kept without a question; the state returns to 0 before the rows are edited by hand.
        f.doc.State = 1;
        f.table[0]->LoadRows(area, 0, 1);
        // Three of the five records belong here. One has the same document number but class 1,
        // another has class 0 but document 124.
        ASSERT_EQ(f.table[0]->RowCount(), 3);
        EXPECT_EQ(f.table[0]->RowData(2)->tzNumber->GetText(), u"B"_s);
        EXPECT_EQ(f.table[0]->RowData(2)->tzRazdel->GetText(), u"0"_s);
        f.doc.State = 0;
        f.table[0]->Row(2)->SetCellText(5, QString());  // B goes
        f.table[0]->Row(2)->SetCellText(4, QString());
        f.table[0]->Row(2)->SetCellText(3, QString());
        // With its number, name and code emptied, row 2 is put back blank and drops out, and C
        // moves up to row 2.
        f.table[0]->PutRow(2, nullptr);
        // Rows 3 and 4 are each the blank trailing row at the moment of typing, so D and E are
        // added behind C and the count is 4.
        f.table[0]->Row(3)->SetCellText(5, u"D"_s);
        f.table[0]->Row(4)->SetCellText(5, u"E"_s);
        ASSERT_EQ(f.table[0]->RowCount(), 4);
        f.table[0]->SaveRows(area);
    }
    // A fresh document and fresh tables, so the rows compared below come from the archive table
    // and not from memory.
    OpisFixture g;
    g.doc.Number->SetText(u"123"_s);
    g.doc.State = 1;
    g.table[0]->LoadRows(area, 0, 1);
    QStringList numbers;
    for (int i = 1; i <= g.table[0]->RowCount(); ++i)
        numbers << g.table[0]->RowData(i)->tzNumber->GetText().trimmed();
    // B must be gone and not come back as an old record, and the added rows must follow the kept
    // ones in order.
    EXPECT_EQ(numbers, (QStringList{u"A"_s, u"C"_s, u"D"_s, u"E"_s}));
    // The saved section shares the table with this one; its row, with the same document number and
    // row number, must survive the save.
    g.table[1]->LoadRows(area, 0, 1);
    ASSERT_EQ(g.table[1]->RowCount(), 1);
    EXPECT_EQ(g.table[1]->RowData(1)->tzNumber->GetText().trimmed(), u"ЧУЖОЙ"_s);
    // The other inventory's row is untouched.
    sx_Select(area);
    // The first seven characters of the key, document 000124 and class 0, are enough to find the
    // row. The seek works on the selected area, hence the selection before it.
    EXPECT_TRUE(sx_Seek("0001240"));
    // Closes the tables before the temporary folders are removed at the end of the test.
    xbase::workAreas().closeAll();
}

}  // namespace
