/*
 * Exercises the rows of box B: loading old fixed lines, saving and loading rows, finding, sorting
 * and editing them, and binding payment documents to the declaration. Cell editors and dialogs are
 * driven by scripted users and books, so a test sets the answer first and then opens the cell. The
 * last fixture adds a table of saved payment documents and a table of links; text written into the
 * documents cell is looked up in the first and recorded in the second, up to the amount the row
 * still needs.
 */
#include "model/boxes/BoxBTable.h"

#include "PaymentBookSupport.h"
#include "core/base/ArchList.h"
#include "core/data/LTable.h"
#include "model/boxes/Declaration.h"
#include "model/boxes/GraphB.h"
#include "model/documents/Valute.h"
#include "platform/rtl/Questions.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/ComboEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "support/TestEditorWindow.h"

#include <QAction>
#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Closes every question without a choice.
class ClosingUser : public vcl::DialogDriver {
  public:
    // Installs itself as the dialog driver for its lifetime and puts the previous one back at the
    // end. Such objects must therefore end in the reverse order of their creation.
    ClosingUser() : previous_(vcl::setDialogDriver(this)) {}
    ~ClosingUser() override { vcl::setDialogDriver(previous_); }
    // Rejecting is what closing the window without pressing a choice amounts to. The count proves
    // that a dialog did appear, since nothing else changes.
    void drive(QDialog& dialog, const vcl::DialogRecord&) override {
        ++asked;
        dialog.reject();
    }
    QString takeFailure() override { return {}; }
    int asked = 0;

  private:
    vcl::DialogDriver* previous_;
};

// A declaration without goods items, payment lines or main currency: box B needs from it only the
// state, the archive number and the flag for counting.
class Declaration : public treetest::TestDocument, public TDeclaration {
  public:
    void SetDeclState(uint8_t state) override { State = state; }
    bool HoldsBox47Rows() const override { return false; }
    TPenalty* PaymentLines(int) const override { return nullptr; }
    void RecalcPayments(bool) override {}
    TValute* MainCurrency() const override { return nullptr; }
    TGraphParent* FirstGoodsItem() const override { return nullptr; }
    double TotalCustomsValue() const override { return 0; }
    void SetKeyBCounted(bool counted) override { KeyBCounted = counted; }
    TValue* GetArchNumValue() const override { return archNum_.get(); }
    // Starts as true so that a test can see loading switch it to false, and also see it left
    // alone.
    bool KeyBCounted = true;

  private:
    std::unique_ptr<TValue> archNum_ = [] {
        auto v = std::make_unique<TValue>(u"FKOD_ARC"_s, nullptr, QStringList{u"FKOD_ARC"_s});
        v->SetText(u"000000"_s);
        return v;
    }();
};

class BoxBTableTest : public paytest::PaymentBookTest {
  protected:
    void SetUp() override {
        PaymentBookTest::SetUp();
        makeAllBooks();
        // The box makes its own table; the fixture only borrows both pointers.
        box = new TGraphB(u"tzGRB"_s, &doc);
        table = box->FTable();
    }
    // Appends at the position of the blank row, which RowCount() does not include. The row goes
    // into the table first and is filled afterwards.
    void addRow(const QString& code, const QString& sub, double amount, const QString& kind = {}) {
        auto* row = static_cast<TGrBRow*>(table->CreateRow());
        table->PutRow(table->RowCount() + 1, row);
        row->Line()->Shifr()->SetText(code);
        row->Line()->SubShifr()->SetText(sub);
        row->Line()->Amount()->SetAsFloat(amount);
        row->Line()->MaintKind()->SetText(kind);
    }
    // Reads the cells as the grid shows them: the code may carry a sub-code, as in "32.2", and the
    // amount has two decimals.
    QStringList rows() const {
        QStringList out;
        for (int n = 1; n <= table->RowCount(); ++n)
            out << table->RowAt(n)->GetCellText(1) + u':' + table->RowAt(n)->GetCellText(3);
        return out;
    }

    Declaration doc;
    TGraphB* box = nullptr;
    TGrBTable* table = nullptr;
};

// In the old layout each line has its own letter in the main table: FVBA is the code, FVBA1 its
// amount and, for E, FVBE5 the security. Lines with a code become rows, and the flag then calls
// for a new count.
TEST_F(BoxBTableTest, OldFixedLines_LoadAsSortedRowsAndBoxBMustBeCountedAgain) {
    const std::string path = dir.file("MAIN.DBF");
    treetest::makeTable(
        path,
        {{"FVBA", 'C', 2, 0},
         {"FVBA1", 'N', 17, 2},
         {"FVBC", 'C', 2, 0},
         {"FVBC1", 'N', 17, 2},
         {"FVBE", 'C', 2, 0},
         {"FVBE1", 'N', 17, 2},
         {"FVBE5", 'C', 2, 0},
         {"FVBJ", 'C', 2, 0},
         {"FVBTTL", 'N', 17, 2},
         {"FVBTTLVK", 'C', 3, 0}},
        {{u"40"_s, u"300"_s, u"10"_s, u"100"_s, u"11"_s, u"200"_s, u"ЗТ"_s, QString(), u"600"_s, QString()}});
    // The remaining areas stay zero, so there is no table of rows to load and the old lines are
    // used.
    TWorkAreaSet areas{};
    areas[0] = treetest::openTable(path);
    box->LoadValues(areas, 0, 0);
    // The record holds 40, 10 and 11 in the order of the letters, while the rows come out by
    // group. The empty code of line J makes no row.
    EXPECT_EQ(rows(), (QStringList{u"10:100.00"_s, u"11:200.00"_s, u"40:300.00"_s}));
    EXPECT_EQ(table->RowAt(2)->GetCellText(7), u"ЗТ"_s);
    // The old lines have no field for a sub-code, so a loaded row is given "1".
    EXPECT_EQ(table->RowItem(1)->SubShifr()->GetText(), u"1"_s);
    EXPECT_FALSE(doc.KeyBCounted);
    EXPECT_EQ(box->Total()->GetAsFloat(), 600);
    EXPECT_EQ(box->TotalVal()->Code()->GetText(), u"000"_s);  // blank after loading
}

// Rows go through their own table, handed over as the fifth area, while the total is kept in the
// main table. The box that loads them is a new one, so nothing can come from memory.
TEST_F(BoxBTableTest, RowsSavedAndLoadedThroughTheFifthTable_NoOldLinesThen) {
    const std::string rowsPath = dir.file("ROWSB.DBF");
    treetest::makeTable(rowsPath,
                        {{"FKOD_ARC", 'C', 6, 0},
                         {"FVB", 'C', 2, 0},
                         {"FVB_1", 'C', 1, 0},
                         {"FVB1", 'N', 17, 2},
                         {"FVB3", 'C', 3, 0},
                         {"FVB5", 'C', 2, 0},
                         {"FVB8", 'C', 40, 0}},
                        {});
    const std::string mainPath = dir.file("MAIN.DBF");
    // The main record deliberately has an old line with code 11; if it were read as well, a third
    // row would appear.
    treetest::makeTable(mainPath, {{"FVBA", 'C', 2, 0}, {"FVBTTL", 'N', 17, 2}, {"FVBTTLVK", 'C', 3, 0}},
                        {{u"11"_s, u"0"_s, QString()}});
    TWorkAreaSet areas{};
    areas[0] = treetest::openTable(mainPath);
    // The index on the archive number lets the loader find the records of this declaration.
    areas[4] = treetest::openTable(rowsPath, "NOM_P", "FKOD_ARC");
    doc.State = dsSaving;
    addRow(u"10"_s, u"1"_s, 100, u"ГБ"_s);
    addRow(u"40"_s, u"1"_s, 250);
    box->Total()->SetAsFloat(350);
    box->SaveValues(areas);

    doc.State = dsLoading;
    TGraphB loaded(u"tzGRB"_s, &doc);
    loaded.LoadValues(areas, 0, 0);
    doc.State = dsIdle;
    ASSERT_EQ(loaded.FTable()->RowCount(), 2);
    EXPECT_EQ(loaded.FTable()->RowAt(1)->GetCellText(7), u"ГБ"_s);
    EXPECT_EQ(loaded.FTable()->RowItem(2)->Amount()->GetAsFloat(), 250);
    EXPECT_EQ(loaded.Total()->GetAsFloat(), 350);
    EXPECT_TRUE(doc.KeyBCounted);  // the old line FVBA is not read when rows exist
}

// Covers grouping, the two searches and the cell texts with rows that differ in sub-code, amount
// and currency name. Row 4 has the code "2", which belongs to no group.
TEST_F(BoxBTableTest, RowsByGroupAndCodeWithTheirCellTexts) {
    addRow(u"32"_s, u"2"_s, 50);
    addRow(u"20"_s, QString(), 0);
    addRow(u"32"_s, u"1"_s, 10);
    addRow(u"2"_s, u" "_s, 1);
    // The name is written directly, without setting the currency's code, because only the name
    // matters for showing a zero amount.
    table->RowItem(2)->Valuta()->NameValue()->SetTextDirect(u"ОО"_s);

    EXPECT_EQ(table->RowKind(1), 7);
    // Row 9 does not exist, and the answer is the same 13 that a code without a group gets.
    EXPECT_EQ(table->RowKind(9), 13);
    // Row 1 is of group 7 too but is passed over for its sub-code "2". In group 2 an empty
    // sub-code is accepted, as the next line shows.
    EXPECT_EQ(table->FindPaymentRow(7), 3);  // the sub-code must start with a blank or "1"
    EXPECT_EQ(table->FindPaymentRow(2), 2);
    EXPECT_EQ(table->FindPaymentRow(8), -1);
    // The stored sub-code is a blank and the one asked for is empty; the two count as equal.
    EXPECT_EQ(table->FindCodeRow(u"2"_s, QString()), 4);  // exactly: "2" is not "20"
    EXPECT_EQ(table->FindCodeRow(u"32"_s, u"1"_s), 3);
    EXPECT_EQ(table->FindCodeRow(u"32"_s, u"3"_s), -1);

    EXPECT_EQ(table->RowAt(1)->GetCellText(1), u"32.2"_s);  // a sub-code of 2 or more in group 7
    EXPECT_EQ(table->RowAt(3)->GetCellText(1), u"32"_s);
    EXPECT_EQ(table->RowAt(2)->GetCellText(3), u"0.00"_s);  // currency "ОО" and no amount
    EXPECT_EQ(table->RowAt(4)->GetCellText(3), u"1.00"_s);
    EXPECT_EQ(table->RowAt(1)->GetCellText(0), u"Акциз"_s);
    EXPECT_EQ(table->RowAt(4)->GetCellText(0), u"???"_s);

    table->SortRows();
    // Within group 7 the sub-code decides: 32 with "1" comes before 32 with "2", although it was
    // entered later.
    EXPECT_EQ(rows(),
              (QStringList{u"20:0.00"_s, u"32:10.00"_s, u"32.2:50.00"_s, u"2:1.00"_s}));  // no group last
}

// Three rows stand for three situations: row 1 has a code but no amount, row 2 has both, and row 3
// is the blank one. Without an amount the currency is closed as well (4,1), but the income code
// stays open (2,1). The currency's name and rate, columns 5 and 6, are closed even for the full
// row.
TEST_F(BoxBTableTest, EditableCells_BlankRowTakesOnlyTheCodeAndAmountlessRowsNoSecurityOrDocuments) {
    addRow(u"20"_s, u"1"_s, 0);
    addRow(u"40"_s, u"1"_s, 5);
    struct Case {
        int column, row;
        bool editable;
    } cases[] = {{1, 3, true}, {2, 3, false}, {0, 3, false}, {7, 1, false}, {8, 1, false}, {7, 2, true},
                 {8, 2, true}, {5, 2, false}, {6, 2, false}, {4, 1, false}, {4, 2, true},  {2, 1, true}};
    for (const Case& c : cases)
        EXPECT_EQ(table->CanEditCell(c.column, c.row), c.editable) << c.column << "," << c.row;
}

// Each scripted user lives in its own block, so its record covers a single choice. The row starts
// with "ДТ", so the first written value is seen to replace an old one.
TEST_F(BoxBTableTest, Choices_WriteTheChosenValueAndClosingChangesNothing) {
    addRow(u"32"_s, u"1"_s, 5, u"ДТ"_s);
    {
        vcl::ScriptedDialogs user;
        user.press(u"ЗТ - залог"_s);
        table->ChooseMaintKind(1);
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.asked()[0].title, u"Укажите вид обеспечения"_s);
    }
    EXPECT_EQ(table->RowItem(1)->MaintKind()->GetText(), u"ЗТ"_s);
    {
        vcl::ScriptedDialogs user;
        user.press(u"Не заполнять"_s);
        table->ChooseMaintKind(1);
    }
    // Leaving the security unfilled writes two blanks, the width of the kind, and not an empty
    // string.
    EXPECT_EQ(table->RowItem(1)->MaintKind()->GetText(), u"  "_s);
    {
        vcl::ScriptedDialogs user;
        user.press(u"\"2\"-сумма акциза, уплаченная при покупке марок"_s);
        table->ChooseSubCode(1);
    }
    EXPECT_EQ(table->RowItem(1)->SubShifr()->GetText(), u"2"_s);

    // Takes over from here to the end of the test. Both values must still be those of the last
    // real choices.
    ClosingUser closing;
    table->ChooseMaintKind(1);
    table->ChooseSubCode(1);
    EXPECT_EQ(closing.asked, 2);
    EXPECT_EQ(table->RowItem(1)->MaintKind()->GetText(), u"  "_s);
    EXPECT_EQ(table->RowItem(1)->SubShifr()->GetText(), u"2"_s);
}

// The grid's cell editors on an editor window, with the books scripted.
class BoxBEditorsTest : public BoxBTableTest {
  protected:
    void SetUp() override {
        BoxBTableTest::SetUp();
        doc.Form = &window;
    }
    // Gives null both when the cell has no editor and when the editor is of another kind, so a
    // test checks the result before using it.
    vcl::ComboEdit* open(int column, int row) {
        return dynamic_cast<vcl::ComboEdit*>(table->GetCellEditor(column, row));
    }

    TestEditorWindow window;
    paytest::ScriptedBook book;
};

// Follows one code from the cell to the book and back. Picking changes the editor only; leaving it
// writes the row and, as 32 is in group 7, asks for the sub-code.
TEST_F(BoxBEditorsTest, CodeColumn_TheButtonPicksFromTheBookAndLeavingWritesTheCellAndAsksAGroup7SubCode) {
    addRow(u"10"_s, u"1"_s, 5);
    vcl::ComboEdit* editor = open(1, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), &window);
    EXPECT_EQ(editor->Text(), u"10"_s);
    EXPECT_EQ(open(1, 1), editor);  // made once per table

    book.Answer = u"32"_s;
    editor->OnButton();
    ASSERT_EQ(book.Requests.size(), 1u);
    EXPECT_EQ(book.Requests[0].Caption, u"Выбор вида платежа"_s);
    EXPECT_TRUE(book.Requests[0].TablePath.endsWith(u"KOD_PLAT.DBF"_s));
    // The book opens at the code the cell already has.
    EXPECT_EQ(book.Requests[0].PositionKey, u"10"_s);
    EXPECT_EQ(editor->Text(), u"32"_s);
    EXPECT_TRUE(editor->IsModified());
    {
        vcl::ScriptedDialogs user;
        user.press(u"\"3\"-сумма акциза, подлежащая зачету, для товаров, ввозимых с СНГ"_s);
        // The question comes up inside Exit(), so the scripted user has to exist before the editor
        // is left.
        table->ButtonEditor().Exit();
        EXPECT_EQ(user.asked().size(), 1u);
    }
    EXPECT_EQ(table->RowItem(1)->Shifr()->GetText(), u"32"_s);
    EXPECT_EQ(table->RowItem(1)->SubShifr()->GetText(), u"3"_s);
    EXPECT_TRUE(editor->isHidden());
    // A column of -1 means that the editor serves no cell now.
    EXPECT_EQ(table->ButtonEditor().Column(), -1);

    // Cancelled in the book: the editor keeps its text.
    open(1, 1);
    book.Answer.clear();
    // An empty answer stands for a cancelled book. The editor also reports no modification, since
    // reopening the cell has reset the mark left by the first pick.
    editor->OnButton();
    EXPECT_EQ(editor->Text(), u"32"_s);
    EXPECT_FALSE(editor->IsModified());
}

// The code comes first, because the income code depends on its group. After that, each column
// either opens an editor or runs its choice at once.
TEST_F(BoxBEditorsTest, OtherColumns_WaitForTheCodeAndChooseByColumn) {
    addRow(u"20"_s, u"1"_s, 5, u"ДТ"_s);
    {
        // The blank row's amount is not open; a row without a code warns first.
        auto* row = static_cast<TGrBRow*>(table->CreateRow());
        table->PutRow(table->RowCount() + 1, row);
        // The amount keeps this row from being a blank one, so the missing code is what stops the
        // editor.
        row->Line()->Amount()->SetAsFloat(1);
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrOk);
        EXPECT_EQ(table->GetCellEditor(3, 2), nullptr);
        ASSERT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(user.questions()[0].text, u"Сначала надо указать вид платежа!"_s);
        // Putting null at its position takes the row out again, leaving row 1 alone for the steps
        // below.
        table->PutRow(2, nullptr);
    }
    // The income code: the budget classes of the row's group.
    vcl::ComboEdit* editor = open(2, 1);
    ASSERT_NE(editor, nullptr);
    book.Answer = u"1020000"_s;
    editor->OnButton();
    ASSERT_EQ(book.Requests.size(), 1u);
    EXPECT_TRUE(book.Requests[0].TablePath.endsWith(u"BUDKLAS.DBF"_s));
    // Kind 13 means no group, and the filter below could not be formed from it.
    ASSERT_LE(table->RowKind(1), 12);
    // The filter keeps the book's records whose STROKA contains the group number plus one in two
    // digits; code 20 is in group 2, so it looks for "03".
    EXPECT_EQ(book.Requests[0].ExtraFilter,
              XbaseLiteralText(u"%1"_s.arg(table->RowKind(1) + 1, 2, 10, QChar(u'0'))) + u" $ STROKA"_s);
    EXPECT_EQ(editor->Text(), u"1020000"_s);
    table->ButtonEditor().Exit();
    EXPECT_EQ(table->RowItem(1)->KodDoh()->GetText(), u"1020000"_s);

    // The currency: the window's book.
    window.currency = u"978"_s;
    editor = open(4, 1);
    ASSERT_NE(editor, nullptr);
    // The currency is picked through the editor's button, so the row would take it only when the
    // editor is left.
    editor->OnButton();
    EXPECT_EQ(editor->Text(), u"978"_s);

    // Security at once; no editor for the currency's name and rate.
    {
        vcl::ScriptedDialogs user;
        user.press(u"ГБ - банковская гарантия"_s);
        EXPECT_EQ(table->GetCellEditor(7, 1), nullptr);
    }
    EXPECT_EQ(table->RowItem(1)->MaintKind()->GetText(), u"ГБ"_s);
    // Null here means that nothing happens: these cells follow from the currency and cannot be
    // typed into.
    EXPECT_EQ(table->GetCellEditor(5, 1), nullptr);
    EXPECT_EQ(table->GetCellEditor(6, 1), nullptr);

    // The documents: the window's editor, or the button editor running the menu's F3 item.
    QLabel picture;
    window.cellEditor = &picture;
    // The window's own editor is used when it offers one, for the documents as well as for the
    // amount.
    EXPECT_EQ(table->GetCellEditor(8, 1), &picture);
    EXPECT_EQ(table->GetCellEditor(3, 1), &picture);
    QAction bind(u"Привязка"_s, &window);
    // The shortcut is what marks the action for the documents cell; its caption plays no part in
    // the call.
    bind.setShortcut(QKeySequence(Qt::Key_F3));
    window.addAction(&bind);
    int triggered = 0;
    QObject::connect(&bind, &QAction::triggered, [&triggered] { ++triggered; });
    // With an F3 action on the window, the documents cell opens the button editor, and its button
    // triggers that action instead of opening a book.
    editor = open(8, 1);
    ASSERT_NE(editor, nullptr);
    editor->OnButton();
    EXPECT_EQ(triggered, 1);
}

// Copying a box takes its rows but leaves the target's own total alone: 9 stays although the
// source has 5. The second half follows a currency change up from the line to the table.
TEST_F(BoxBTableTest, AssignCopiesTheRowsOnly_AndChangedRatesMarkTheTable) {
    addRow(u"10"_s, u"1"_s, 5);
    box->Total()->SetText(u"5"_s);
    TGraphB other(u"tzGRB"_s, nullptr);
    other.Total()->SetText(u"9"_s);
    // The target has no declaration above it, so the copy must work without one.
    other.Assign(box);
    ASSERT_EQ(other.FTable()->RowCount(), 1);
    EXPECT_EQ(other.FTable()->RowItem(1)->Amount()->GetText(), u"5"_s);
    EXPECT_EQ(other.Total()->GetText(), u"9"_s);

    EXPECT_EQ(table->GetCellHighlight(1, 1), 0);
    // A new currency code marks the line and the table, and the grid then shows the mark on the
    // amount cell.
    table->RowItem(1)->Valuta()->Code()->SetText(u"840"_s);
    EXPECT_EQ(table->Highlight(), 1);
    EXPECT_EQ(table->RowItem(1)->GetHighlight(), 1);
    EXPECT_EQ(table->GetCellHighlight(3, 1), 1);
}

}  // namespace

namespace {

// A declaration with its persons and its payment-link table, and saved payment documents of kind 98.
class PaymentDocumentsTest : public BoxBTableTest {
  protected:
    class LinkedDeclaration : public Declaration {
      public:
        bool IsImportDeclaration() const override { return true; }
        // Only the person of box 8 has a number. The same 8 is written into WHO of the links whose
        // document was found through that person.
        QString PersonInn(int box) const override { return box == 8 ? u"7701000001"_s : QString(); }
        TLTable* PaymentLinkTable() const override { return Links; }
        TLTable* Links = nullptr;
    };

    void SetUp() override {
        BoxBTableTest::SetUp();
        // The archive folder is a global, so its value is kept here and put back in TearDown();
        // otherwise later tests would look into this test's folder.
        savedArchive_ = ArchiveFolderPath;
        ArchiveFolderPath = WorkDir;
        const std::string pay = dir.file(ArchiveSlotName(98).toStdString().c_str());
        // The five documents differ in one respect each. 000001 has no limit, as both sums are
        // zero; 000002 and 000003 share the number 12 but have different dates and 300.5 and 250
        // left; 000004 belongs to another person; 000005 is in another currency. The remainder is
        // text and may have a decimal comma.
        treetest::makeTable(
            pay,
            {{"FNOM_P", 'C', 6, 0},
             {"INN", 'C', 12, 0},
             {"K_VAL", 'C', 3, 0},
             {"K92", 'C', 20, 0},
             {"K93", 'D', 8, 0},
             {"OSTATOK", 'C', 15, 0},
             {"K95", 'N', 15, 2}},
            {{u"000001"_s, u"7701000001"_s, u"840"_s, u"123"_s, u"20260201"_s, u"0"_s, u"0"_s},
             {u"000002"_s, u"7701000001"_s, u"840"_s, u"12"_s, u"20260105"_s, u"300,5"_s, u"900"_s},
             {u"000003"_s, u"7701000001"_s, u"840"_s, u"12"_s, u"20260201"_s, u"250"_s, u"0"_s},
             {u"000004"_s, u"7799999999"_s, u"840"_s, u"13"_s, u"20260201"_s, u"0"_s, u"0"_s},
             {u"000005"_s, u"7701000001"_s, u"978"_s, u"14"_s, u"20260201"_s, u"0"_s, u"40"_s}});
        const std::string links = dir.file("LINKS.DBF");
        // One link exists from the start: 000001 already pays 100 for code 20. It affects both
        // what that code still needs and whether binding 000001 is asked about.
        treetest::makeTable(links,
                            {{"FVB", 'C', 2, 0},
                             {"FVB_1", 'C', 1, 0},
                             {"K94", 'N', 15, 2},
                             {"WHO", 'C', 1, 0},
                             {"F000", 'C', 6, 0},
                             {"FNOM_PP", 'C', 6, 0},
                             {"FDATEOP", 'D', 8, 0}},
                            {{u"20"_s, u"1"_s, u"100"_s, u"8"_s, QString(), u"000001"_s, QString()}});
        // Making the index opens a work area of its own, so the current one is remembered here and
        // selected again afterwards.
        const int before = sx_WorkArea({});
        sx_Use(links, "MAKELINK", xbase::kOpenExclusive, xbase::kDriverCdx);
        // The index on the document number is stored with the table, for searches of the links by
        // document.
        sx_IndexTag({}, "NOM_PP", "FNOM_PP", 0, false, {});
        sx_Close();
        sx_Select(before);
        linkTable_.SetNormalName(QString::fromStdString(links));
        linkTable_.OpenMode = 0;
        decl.Links = &linkTable_;
        // Replaces the box of the base fixture: the row must belong to the declaration that has
        // persons and links. The helpers of the base class follow, as they go through these two
        // pointers.
        box = new TGraphB(u"tzGRB"_s, &decl);
        table = box->FTable();
    }
    void TearDown() override {
        // The table is closed before the base class clears up, in case a failed test left it open.
        if (linkTable_.GetActive())
            linkTable_.Close();
        ArchiveFolderPath = savedArchive_;
        BoxBTableTest::TearDown();
    }
    // The sub-code is left empty and still matches the existing link, which has "1". The amount is
    // set before the currency, and no document is bound until the test writes column 8.
    TGrBRow* paymentRow(const QString& code, double amount, const QString& currency) {
        auto* row = static_cast<TGrBRow*>(table->CreateRow());
        table->PutRow(table->RowCount() + 1, row);
        row->Line()->Shifr()->SetText(code);
        row->Line()->Amount()->SetAsFloat(amount);
        row->Line()->Valuta()->Code()->SetText(currency);
        return row;
    }
    // The links as "code:document:amount", deleted ones left out.
    QStringList links() {
        QStringList out;
        if (!linkTable_.GetActive())
            linkTable_.Open();
        // Turning the index order off gives the records as they were written, so new links come
        // after older ones.
        linkTable_.SetOrder(0);
        for (linkTable_.GoTop(); !linkTable_.Eof(); linkTable_.Skip())
            if (!linkTable_.IsDeleted())
                out << linkTable_.GetTrimText(u"FVB"_s) + u':' + linkTable_.GetTrimText(u"FNOM_PP"_s) + u':' +
                           QString::number(linkTable_.GetDouble(u"K94"_s)) + u':' +
                           linkTable_.GetTrimText(u"WHO"_s);
        // Closed again so that the next binding finds the table in the state it was in before.
        linkTable_.Close();
        return out;
    }

    LinkedDeclaration decl;
    TLTable linkTable_;
    QString savedArchive_;
};

// The need of 1000 is used up along the list: 250 from the dated document 12 and the remaining 750
// from 123, which has no limit. A number with a date selects among equal numbers; one without
// takes any date.
TEST_F(PaymentDocumentsTest, TwoNumbers_TheDatedOneByItsDateAndTheOtherWhateverItsDate) {
    TGrBRow* row = paymentRow(u"40"_s, 1000, u"840"_s);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrYes);
    // 000003 has no links yet: asked; 000001 pays another code already: bound at once.
    row->SetCellText(8, u"12 от 01.02.2026, 123"_s);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text,
              u"Платежный документ № 12 на сумму 250 USD найден в базе.\r\nПривязать его к декларации?"_s);
    // "12" is the whole number: the document "123" is found by its own number only.
    EXPECT_EQ(links(), (QStringList{u"20:000001:100:8"_s, u"40:000003:250:8"_s, u"40:000001:750:8"_s}));
    EXPECT_EQ(row->Line()->GetHighlight(), 0);
    // No prepared answer is left over, so the second document was bound without a question.
    EXPECT_EQ(user.pending(), 0u);

    // The same numbers again, blanks aside, bind nothing.
    row->SetCellText(8, u" 12 от 01.02.2026, 123 "_s);
    EXPECT_EQ(user.questions().size(), 1u);
}

// Document 12 of the earlier date has 300.5 left. The code needs 500 - 100 = 400, so all of it is
// bound and 99.5 stays unpaid. The mark 2 on the line shows this, where a fully paid row has 0.
TEST_F(PaymentDocumentsTest, LimitedMoney_WarnsBindsWhatIsLeftAndShowsTheRemainder) {
    TGrBRow* row = paymentRow(u"20"_s, 500, u"840"_s);
    rtl::ScriptedQuestioner user;
    // The link of 000001 counts toward the code: 100 is paid there, 400 is needed.
    user.answer(rtl::mrYes).answer(rtl::mrOk);
    // The word between number and date is in capitals here and must be read like the small one.
    row->SetCellText(8, u"12 ОТ 05.01.2026"_s);
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(user.questions()[1].text, u"Осталось неоплачено 99.5 USD"_s);
    EXPECT_EQ(links(), (QStringList{u"20:000001:100:8"_s, u"20:000002:300.5:8"_s}));
    EXPECT_EQ(row->Line()->GetHighlight(), 2);
}

// A link from the same document to the same code is rewritten and not added to: the 100 it had
// does not reduce the need of 60.
TEST_F(PaymentDocumentsTest, ExistingLinkOfTheCode_TakesTheNewNeedAndGoesAtZero) {
    TGrBRow* row = paymentRow(u"20"_s, 60, u"840"_s);
    rtl::ScriptedQuestioner user;
    row->SetCellText(8, u"123"_s);  // unlimited document: the whole need
    EXPECT_TRUE(user.questions().empty());
    EXPECT_EQ(links(), (QStringList{u"20:000001:60:8"_s}));

    // Changing the amount does not touch the links by itself; they are worked out when the text of
    // the documents cell changes.
    row->Line()->Amount()->SetAsFloat(0);
    row->SetCellText(8, u"123 "_s);  // blanks aside the same: nothing
    // The comma makes the text differ, which starts the binding again. The need is now 0, and a
    // link of 0 is removed, not kept.
    row->SetCellText(8, u"123,"_s);
    EXPECT_TRUE(links().isEmpty());
}

// A number not found among the declaration's persons leads to a question about searching without
// them. Agreeing goes on to the usual binding question; refusing shows a hint and ends the list.
TEST_F(PaymentDocumentsTest, NotFound_AsksWithoutPersonsThenStopsTheList) {
    TGrBRow* row = paymentRow(u"40"_s, 10, u"840"_s);
    {
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrYes).answer(rtl::mrYes);
        row->SetCellText(8, u"13"_s);  // another person's document, found without persons
        ASSERT_EQ(user.questions().size(), 2u);
        EXPECT_EQ(user.questions()[0].text,
                  u"Для перечисленных в декларации лиц платежка\r\nс номером 13 (валюта 840) не найдена.\r\n"
                  u"Попробовать найти без привязки к субъектам ВЭД?"_s);
        // WHO stays empty in this link, as no person of the declaration was matched.
        EXPECT_TRUE(links().contains(u"40:000004:10:"_s));
    }
    {
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrNo).answer(rtl::mrOk);
        // Document 123 could be bound, but it stands behind the one that was refused, so it is not
        // reached.
        row->SetCellText(8, u"14, 123"_s);  // 14 is in another currency: the list stops there
        ASSERT_EQ(user.questions().size(), 2u);
        EXPECT_EQ(
            user.questions()[1].text,
            u"Для привязки платежных документов к декларации\r\nпользуйтесь пунктом МЕНЮ \"Привязка плятежек\""_s);
        EXPECT_FALSE(links().contains(u"40:000001:10:8"_s));
    }
}

}  // namespace
