/*
 * Exercises the table box of a document, from typing rows through loading and saving them to
 * showing them in a grid. PayTable and PayRow supply what a concrete table must provide and record
 * the calls made back to them. Rows count from 1, and one blank row follows the filled ones. The
 * fixture writes an archive file into a temporary folder, keyed by document number, and the tests
 * read it back directly, so a save is judged by its records. Several tests also check that the
 * selected area, order and key range are restored afterwards.
 */
#include "model/tree/GraphTable.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/text/IntList.h"
#include "core/text/TextEdit.h"
#include "core/ui/ColumnsGrid.h"
#include "model/tree/Binding.h"
#include "model/tree/DocShowFormLink.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/RecordHolder.h"
#include "support/TreeTestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

// A payment row: a code and an amount, and its place kept in NOM_P.
class PayRow : public TRowObject {
  public:
    // The row owns the three values as its children; the members are only shortcuts to them.
    explicit PayRow(TGraphTable* table) : TRowObject(u"Row"_s, table) {
        code = new TValue(u"Code"_s, this, {u"KOD"_s});
        sum = new TValue(u"Sum"_s, this, {u"SUMMA"_s});
        nom = new TValue(u"Nom"_s, this, {u"NOM_P"_s});
    }
    QString GetCellText(int column) const override { return column == 0 ? code->GetText() : sum->GetText(); }
    void SetCellText(int column, const QString& text) override {
        (column == 0 ? code : sum)->SetText(text);
        // Comes after the text is in place, so that IsEmptyRow judges the new content when the
        // table decides whether the blank row has been filled.
        RowChanged();
    }
    void LoadRow(int16_t workArea, int16_t descWorkArea, int mode) override {
        TRowObject::LoadRow(workArea, descWorkArea, mode);
        // The empty list leaves no child out, so all three values are read, NOM_P included.
        LoadChildrenExcept({}, workArea, descWorkArea, mode);
    }
    void SaveToArchive(int16_t workArea) override {
        // The place is set before the base class writes the record, so a row that was moved is
        // stored under its present number and not the one it was loaded with.
        nom->SetAsInteger(RowNumber());
        TRowObject::SaveToArchive(workArea);
    }
    // Blank means no code and a zero amount together: a code alone or an amount alone makes the
    // row a filled one. The place number does not count.
    bool IsEmptyRow() const override { return IsBlank(code->GetText()) && sum->GetAsFloat() == 0; }
    // The cast is unchecked, so the source must be a PayRow. nom is not copied because
    // SaveToArchive sets it from the row's own place.
    void Assign(TGraphParent* source) override {
        auto* other = static_cast<PayRow*>(source);
        code->SetText(other->code->GetText());
        sum->SetText(other->sum->GetText());
    }

    TValue* code;
    TValue* sum;
    TValue* nom;
};

class PayTable : public TGraphTable {
  public:
    // The name BOX links the table to the grid control dbeBOX in the binding tests, and is also a
    // key for FindValue.
    PayTable(TGraphParent* parent) : TGraphTable(u"Payments"_s, parent, {u"BOX"_s}) {}

    QString GetColumnTitle(int column) const override { return column == 0 ? u"Код"_s : u"Сумма"_s; }
    int GetColumnMaxLength(int) const override { return 10; }
    int GetColumnDataType(int column) const override { return column == 0 ? pdtText : pdtReal; }
    QString GetColumnMask(int) const override { return {}; }
    Qt::Alignment GetColumnAlignment(int) const override { return Qt::AlignLeft; }
    void CellButtonClick(int) override {}
    // The row becomes a child of the table in its constructor, but a test still has to give it a
    // place in the row list with PutRow or InsertRow.
    TRowObject* CreateRow() override { return new PayRow(this); }
    int ColumnCount() const override { return 2; }
    void RowsChanged() override { ++rowsChanged; }
    // The rows of this table are of kind "A".
    void PrepareRowRecord() override {
        ++prepared;
        // Writes to the current record of the selected area, so the caller must have selected the
        // area and moved to the record first.
        sx_Replace("KIND", xbase::kReplaceText, std::string_view("A"));
    }
    // Keeps bare pointers, with null standing for a removed row. Compare them but do not follow
    // them, as a row may be gone by then.
    void ChildChanged(TGraphParent* changed) override { told.push_back(changed); }
    bool AcceptRecord(int16_t workArea) override {
        // Without onlyKind every record is accepted. The field is read from the current record of
        // the selected area.
        return !onlyKind || FromEngineText(sx_GetTrimString("KIND")) == *onlyKind;
        (void)workArea;
    }

    // The cast holds because CreateRow makes nothing but PayRow. Asking for a row also makes it
    // the current one, so this changes CurrentRow.
    PayRow* row(int n) { return static_cast<PayRow*>(Row(n)); }
    // Types a row into the blank row.
    void type(const QString& code, const QString& sum) {
        // The pointer is fetched once and kept. Once the code is set, the row is filled and
        // RowCount() has grown: in an empty table row(1) is typed into, and RowCount() + 1 is then
        // 2, a fresh blank row. Asking again would put the amount there.
        PayRow* blank = row(RowCount() + 1);
        blank->SetCellText(0, code);
        blank->SetCellText(1, sum);
    }
    // Leaves out the blank row. It goes through row(), so CurrentRow ends on the last filled row;
    // check CurrentRow before calling this.
    QStringList codes() {
        QStringList all;
        for (int i = 1; i <= RowCount(); ++i)
            all << row(i)->code->GetText();
        return all;
    }

    int rowsChanged = 0;
    int prepared = 0;
    std::vector<TGraphParent*> told;
    std::optional<QString> onlyKind;
};

// A document with an archive number.
class NumberedDocument : public TestDocument {
  public:
    // The document owns the value as its child; the table takes its archive key from it.
    NumberedDocument() { ArchNum = new TValue(u"ArchNum"_s, this, {u"FKOD_ARC"_s}); }
    TValue* GetArchNumValue() const override { return ArchNum; }
    int GetDocKind() const override { return 17; }
    TValue* ArchNum;
};

// The records passed to archive() list their values in this order. SUMMA keeps two decimals, which
// is why a typed 1.5 comes back as 1.50.
const std::vector<xbase::FieldSpec> kFields = {{"FKOD_ARC", 'C', 6, 0},
                                               {"KIND", 'C', 1, 0},
                                               {"NOM_P", 'N', 3, 0},
                                               {"KOD", 'C', 5, 0},
                                               {"SUMMA", 'N', 10, 2}};

class GraphTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WorkDir = StoredFolder(dir.folder());
        // Written with its leading zeros, as keys are compared as text over the six characters of
        // FKOD_ARC.
        doc.ArchNum->SetText(u"000042"_s);
        table = new PayTable(&doc);
        table->IndexTag = u"NOM_P"_s;
    }
    void TearDown() override {
        // Work areas and the hideDeleted switch are shared by the whole process, so they are reset
        // here for the next test; the files are also closed before dir is destroyed.
        xbase::workAreas().closeAll();
        xbase::environment().hideDeleted = false;
    }
    // The archive table with its two orders, the given records deleted; the area is left selected.
    int16_t archive(const std::vector<QStringList>& rows, std::initializer_list<uint32_t> deleted = {}) {
        path = dir.file("ARCH.DBF");
        makeTable(path, kFields, rows);
        // STR pads the number to three characters so that text order equals number order: "  2"
        // sorts before " 10". KINDS groups by kind before place, while NOM_P below leaves the kind
        // out.
        const int16_t area = openTable(path, "KINDS", "FKOD_ARC+KIND+STR(NOM_P,3)");
        sx_IndexTag({}, "NOM_P", "FKOD_ARC+STR(NOM_P,3)", 0, false, {});
        for (uint32_t r : deleted) {
            sx_Go(r);
            // A record in a shared table must be the current one and locked before it can be
            // deleted.
            sx_Rlock(r);
            sx_Delete();
        }
        sx_Commit();
        // Back to plain record order, so a load that comes out sorted must have chosen its order
        // itself.
        sx_SetOrder(0);
        return area;
    }
    // Codes of the records of document 42 in NOM_P order, deleted ones marked with "-".
    QStringList stored(int16_t area) {
        // sx_Select returns the area selected before, which is put back at the end so that calling
        // this does not disturb the test.
        const int before = sx_Select(area);
        std::map<int, QString> byPlace;
        const bool hidden = xbase::environment().hideDeleted;
        // Deleted records must be visible here, whatever the test has set, as they are part of the
        // result.
        xbase::environment().hideDeleted = false;
        for (uint32_t r = 1; r <= sx_RecCount(); ++r) {
            sx_Go(r);
            if (FromEngineText(sx_GetTrimString("FKOD_ARC")) != u"000042"_s)
                continue;
            const QString code = FromEngineText(sx_GetTrimString("KOD"));
            // The record number keeps records with the same place apart: place 1 in record 3 gives
            // 103, in record 6 gives 106. This sorts rightly as long as there are fewer than 100
            // records.
            byPlace[sx_GetInteger("NOM_P") * 100 + int(r)] = sx_Deleted() ? u"-"_s + code : code;
        }
        xbase::environment().hideDeleted = hidden;
        sx_Select(before);
        QStringList all;
        for (const auto& [place, code] : byPlace)
            all << code;
        return all;
    }

    TempDir dir;
    std::string path;
    NumberedDocument doc;
    PayTable* table = nullptr;
};

TEST_F(GraphTableTest, NewTable_HoldsOnlyItsBlankRow) {
    EXPECT_EQ(table->RowCount(), 0);
    // No row is current until one is asked for; Row(1) below sets this to 1.
    EXPECT_EQ(table->CurrentRow, 0);
    EXPECT_TRUE(table->NewlyBuilt);
    EXPECT_TRUE(table->IsEmpty());
    EXPECT_TRUE(table->GetEditable());
    TRowObject* blank = table->Row(1);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(table->CurrentRow, 1);
    // Valid numbers run from 1 to RowCount() + 1, the last being the blank row, so here only 1 is
    // valid.
    EXPECT_EQ(table->Row(0), nullptr);
    EXPECT_EQ(table->Row(2), nullptr);
    EXPECT_EQ(blank->RowNumber(), -1);  // the blank row is no filled row
    // In a path a row appears as its number in brackets after the table, not under its own name
    // Row.
    EXPECT_EQ(blank->GetPath(), u"Doc.Payments[1]"_s);
    EXPECT_EQ(table->DocumentKind(), 17);
    table->SetState(fsReadOnly);
    EXPECT_FALSE(table->GetEditable());
}

TEST_F(GraphTableTest, TypingIntoTheBlankRowGrowsTheTableAndMakesTheRowNew) {
    PayRow* blank = table->row(1);
    blank->SetCellText(0, u"K1"_s);
    EXPECT_EQ(table->RowCount(), 1);
    EXPECT_TRUE(blank->New);
    EXPECT_EQ(blank->RowNumber(), 1);
    // The typed row keeps its object and its place, and a new blank row follows it.
    EXPECT_NE(table->row(2), blank);
    ASSERT_FALSE(table->told.empty());
    EXPECT_EQ(table->told.back(), blank);  // a New row tells its table

    // An ordinary (loaded) row does not grow the table.
    table->told.clear();
    auto* loaded = static_cast<PayRow*>(table->CreateRow());
    // A row put in this way was not the blank one, so typing into it later changes its text
    // without marking it New or adding another row.
    table->PutRow(table->RowCount() + 1, loaded);
    table->told.clear();
    loaded->SetCellText(0, u"K2"_s);
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_FALSE(loaded->New);
    // Typing nothing into the blank row leaves it blank.
    table->row(3)->SetCellText(0, QString());
    EXPECT_EQ(table->RowCount(), 2);
}

TEST_F(GraphTableTest, RowListOperations_KeepTheBlankRowLast) {
    table->type(u"A"_s, {});
    table->type(u"B"_s, {});
    table->type(u"C"_s, {});
    TRowObject* blank = table->Row(4);
    ASSERT_EQ(table->codes(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));

    // The third row is taken out and put in at place 1, and the others move down: A, B, C becomes
    // C, A, B.
    EXPECT_TRUE(table->MoveRow(3, 1));
    EXPECT_EQ(table->codes(), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
    EXPECT_FALSE(table->MoveRow(1, 4));  // the blank row does not move
    EXPECT_FALSE(table->MoveRow(0, 1));

    auto* d = static_cast<PayRow*>(table->CreateRow());
    d->code->SetText(u"D"_s);
    // The number is that of the blank row, which moves on to 5 instead of being replaced.
    table->PutRow(table->RowCount() + 1, d);  // before the blank row
    EXPECT_EQ(table->codes(), (QStringList{u"C"_s, u"A"_s, u"B"_s, u"D"_s}));
    EXPECT_EQ(table->CurrentRow, 4);
    EXPECT_EQ(table->told.back(), d);

    auto* e = static_cast<PayRow*>(table->CreateRow());
    e->code->SetText(u"E"_s);
    table->PutRow(2, e);  // replaces row 2
    EXPECT_EQ(table->codes(), (QStringList{u"C"_s, u"E"_s, u"B"_s, u"D"_s}));

    // A request to remove the blank row changes no row, yet RowsChanged is still called once.
    const int changes = table->rowsChanged;
    table->PutRow(table->RowCount() + 1, nullptr);  // the blank row is never removed
    EXPECT_EQ(table->RowCount(), 4);
    EXPECT_EQ(table->rowsChanged, changes + 1);
    table->CurrentRow = 3;
    // A null row removes the one at that place. CurrentRow drops from 3 to 2 to stay on the same
    // row, and is checked before codes(), which would move it.
    table->PutRow(1, nullptr);
    EXPECT_EQ(table->CurrentRow, 2);
    EXPECT_EQ(table->codes(), (QStringList{u"E"_s, u"B"_s, u"D"_s}));
    EXPECT_EQ(table->told.back(), nullptr);

    auto* f = static_cast<PayRow*>(table->CreateRow());
    f->code->SetText(u"F"_s);
    table->InsertRow(1, f);
    EXPECT_EQ(table->codes(), (QStringList{u"F"_s, u"E"_s, u"B"_s, u"D"_s}));
    // Through all these changes the blank row has stayed the same object.
    EXPECT_EQ(table->Row(table->RowCount() + 1), blank);
    EXPECT_EQ(table->IndexOfRow(f), 1);
    EXPECT_EQ(table->IndexOfRow(&doc), 0);

    table->ClearRows();
    EXPECT_EQ(table->RowCount(), 0);
    EXPECT_EQ(table->CurrentRow, 1);
    EXPECT_EQ(table->ChildCount(), 1);  // the rows went with the list
}

TEST_F(GraphTableTest, AssignAndFindValue_WorkOnTheRows) {
    table->type(u"A"_s, u"1"_s);
    table->type(u"B"_s, u"2"_s);
    // This table is a child of doc but lives on the stack; its destructor takes it out of doc's
    // children before the fixture destroys doc.
    PayTable copy(&doc);
    copy.type(u"X"_s, {});
    copy.Assign(table);
    // The row X is gone: Assign replaces the rows, it does not add to them.
    EXPECT_EQ(copy.codes(), (QStringList{u"A"_s, u"B"_s}));

    table->Description().ModeCode = 5;
    // Kinds 1, 2 and 4 compare the key with ModeCode, here 5; kinds 0 and 5 compare it with the
    // field name, kind 0 here despite blanks and lower case. When the table itself does not match,
    // the current row is searched, which is how KOD finds a value.
    struct Case {
        QString key;
        int kind;
        TGraphMain* found;
    } cases[] = {
        {u"5"_s, 1, table},   {u"5"_s, 2, table},
        {u"5"_s, 4, table},   {u" box "_s, 0, table},
        {u"BOX"_s, 5, table}, {u"BOX"_s, 6, nullptr},
        {u"7"_s, 1, nullptr}, {u"KOD"_s, 5, table->row(2)->code},  // Row(2) made row 2 current
    };
    for (const Case& c : cases)
        EXPECT_EQ(table->FindValue(c.key, c.kind), c.found) << c.key.toStdString() << " " << c.kind;
    table->CurrentRow = 99;  // outside the list: the first row answers
    EXPECT_EQ(table->FindValue(u"KOD"_s, 5), table->row(1)->code);
    // A mode-code key that is no integer matches no table and makes the row's values refuse it.
    EXPECT_THROW(table->FindValue(u"x"_s, 1), rtl::ConvertError);
}

TEST_F(GraphTableTest, Load_TakesTheDocumentsRangeInOrderAndSkipsDeletedAndEmptyRows) {
    // Records 2 and 7 belong to other documents, record 4 is deleted and record 5 is an empty row.
    // The rest, read by NOM_P, come as records 3, 1 and 6, that is K1, K2 and K5.
    const int16_t area = archive({{u"000042"_s, u"A"_s, u"2"_s, u"K2"_s, u"20.00"_s},
                                  {u"000043"_s, u"A"_s, u"1"_s, u"Z1"_s, u"99.00"_s},
                                  {u"000042"_s, u"A"_s, u"1"_s, u"K1"_s, u"10.00"_s},
                                  {u"000042"_s, u"A"_s, u"3"_s, u"K3"_s, u"30.00"_s},
                                  {u"000042"_s, u"A"_s, u"4"_s, QString(), u"0"_s},
                                  {u"000042"_s, u"B"_s, u"5"_s, u"K5"_s, u"50.00"_s},
                                  {u"000041"_s, u"A"_s, u"1"_s, u"Y1"_s, u"1.00"_s}},
                                 {4});
    // Opening the file a second time leaves this other area selected, so the load has to switch to
    // its own area and back.
    const int other = sx_Use(dir.file("ARCH.DBF"), "OTHER", xbase::kOpenShared, xbase::kDriverCdx);
    table->LoadFromArchive(area, 0, 0);
    EXPECT_EQ(table->codes(), (QStringList{u"K1"_s, u"K2"_s, u"K5"_s}));
    EXPECT_EQ(table->row(1)->sum->GetText(), u"10.00"_s);
    EXPECT_FALSE(table->row(1)->New);
    EXPECT_EQ(sx_WorkArea({}), other);  // the caller's area, the table's order and open range are back
    sx_Select(area);
    EXPECT_EQ(sx_IndexOrd(), 0);
    EXPECT_EQ(sx_GetScope(xbase::kScopeTop), "");

    // Loading adds: callers clear first.
    table->LoadFromArchive(area, 0, 0);
    EXPECT_EQ(table->RowCount(), 6);
    table->ClearRows();
    table->LoadFromArchive(area, 0, 0);
    EXPECT_EQ(table->codes(), (QStringList{u"K1"_s, u"K2"_s, u"K5"_s}));

    // Key 42 and KeyFrom "B" make the range "000042B".
    PayTable kinds(&doc);
    kinds.IndexTag = u"KINDS"_s;
    // Equal limits narrow the range to one kind; of document 42 only K5 is of kind B.
    kinds.KeyFrom = kinds.KeyTo = u"B"_s;
    kinds.LoadFromArchive(area, 0, 0);
    EXPECT_EQ(kinds.codes(), (QStringList{u"K5"_s}));

    PayTable accepted(&doc);
    // Here the key range covers the whole document and AcceptRecord turns K5 away.
    accepted.onlyKind = u"A"_s;
    sx_Select(area);
    sx_SetOrder(sx_TagArea("NOM_P"));  // without a tag the area's own order serves
    accepted.LoadFromArchive(area, 0, 0);
    EXPECT_EQ(accepted.codes(), (QStringList{u"K1"_s, u"K2"_s}));

    // Work area 0 and a table outside a document load nothing.
    PayTable loose(nullptr);
    loose.LoadFromArchive(area, 0, 0);
    table->ClearRows();
    table->LoadFromArchive(0, 0, 0);
    EXPECT_EQ(loose.RowCount() + table->RowCount(), 0);
}

TEST_F(GraphTableTest, Load_UnderTheAssortmentsLoadingNumber) {
    const int16_t area = archive(
        {{u"000042"_s, u"A"_s, u"1"_s, u"K1"_s, u"1"_s}, {u"000007"_s, u"A"_s, u"1"_s, u"S7"_s, u"1"_s}});
    // While this function is set, its number takes the place of the document's own: 7 becomes the
    // key 000007, so S7 is loaded and K1 is not. It is cleared before the check because it is
    // shared by all tables.
    SetAssortmentLoadingNumber([] { return std::optional<int>(7); });
    table->LoadFromArchive(area, 0, 0);
    SetAssortmentLoadingNumber({});
    EXPECT_EQ(table->codes(), (QStringList{u"S7"_s}));
}

TEST_F(GraphTableTest, Load_WithoutAnOrderRefusesRatherThanTakingTheWholeTable) {
    const int16_t area = archive({{u"000042"_s, u"A"_s, u"1"_s, u"K1"_s, u"1"_s}});
    sx_Select(area);
    const int kinds = sx_TagArea("KINDS");
    // An order is active beforehand, so the load could run with it. A tag that is named but not
    // found must still fail, and this order must be active again afterwards.
    sx_SetOrder(kinds);
    table->IndexTag = u"NOSUCH"_s;
    EXPECT_THROW(table->LoadFromArchive(area, 0, 0), rtl::Exception);
    EXPECT_EQ(table->RowCount(), 0);
    sx_Select(area);
    EXPECT_EQ(sx_IndexOrd(), kinds);
}

TEST_F(GraphTableTest, Save_ReusesRecordsRecallsDeletedOnesAndDeletesTheSurplus) {
    // Records 1 to 5 are the ones a save of kind A may reuse. The other two, one of another
    // document and one of kind X, must stay untouched.
    std::vector<QStringList> records;
    for (int i = 1; i <= 5; ++i)
        records.push_back({u"000042"_s, u"A"_s, QString::number(i), u"OLD%1"_s.arg(i), u"1"_s});
    records.push_back({u"000043"_s, u"A"_s, u"1"_s, u"Z1"_s, u"1"_s});
    records.push_back({u"000042"_s, u"X"_s, u"9"_s, u"KEEP"_s, u"1"_s});
    const int16_t area = archive(records);
    // With deleted records hidden, a search for records to reuse would miss them and append new
    // ones. The save has to see them all the same and leave the switch as it was, which is checked
    // at the end.
    xbase::environment().hideDeleted = true;  // as the program runs
    table->onlyKind = u"A"_s;

    table->type(u"N1"_s, u"1.5"_s);
    table->type(u"N2"_s, u"2"_s);
    table->SaveToArchive(area);
    EXPECT_TRUE(table->SaveComplete());
    EXPECT_EQ(table->prepared, 2);
    // N1 and N2 take over records 1 and 2, and the three left over are marked deleted. KEEP is
    // refused by AcceptRecord, so it is neither reused nor deleted.
    EXPECT_EQ(stored(area), (QStringList{u"N1"_s, u"N2"_s, u"-OLD3"_s, u"-OLD4"_s, u"-OLD5"_s, u"KEEP"_s}));
    sx_Select(area);
    EXPECT_EQ(sx_RecCount(), 7u);

    // Makes seven rows for five usable records: 1 and 2 are overwritten, 3 to 5 are recalled, and
    // two are appended, 7 + 2 = 9.
    for (const char* code : {"N3", "N4", "N5", "N6", "N7"})
        table->type(QString::fromLatin1(code), u"1"_s);
    table->SaveToArchive(area);
    EXPECT_EQ(stored(area),
              (QStringList{u"N1"_s, u"N2"_s, u"N3"_s, u"N4"_s, u"N5"_s, u"N6"_s, u"N7"_s, u"KEEP"_s}));
    sx_Select(area);
    EXPECT_EQ(sx_RecCount(), 9u);  // three recalled, two appended
    EXPECT_TRUE(xbase::environment().hideDeleted);
    EXPECT_EQ(sx_GetScope(xbase::kScopeTop), "");

    // The saved rows load back once, in order; the trailing blank row is never saved.
    PayTable back(&doc);
    back.onlyKind = u"A"_s;
    back.IndexTag = u"NOM_P"_s;
    back.LoadFromArchive(area, 0, 0);
    EXPECT_EQ(back.codes(), table->codes());
    EXPECT_EQ(back.row(1)->sum->GetText(), u"1.50"_s);
    sx_Select(area);
    // Seven records existed before, so record 8 is the first appended one.
    sx_Go(8);
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FKOD_ARC")), u"000042"_s);  // appended records get the key
}

using testsupport::RecordHolder;

TEST_F(GraphTableTest, Save_CancelOnABusyRecordStopsAndSaysTheSaveIsIncomplete) {
    const int16_t area = archive({{u"000042"_s, u"A"_s, u"1"_s, u"OLD1"_s, u"1"_s},
                                  {u"000042"_s, u"A"_s, u"2"_s, u"OLD2"_s, u"1"_s},
                                  {u"000042"_s, u"A"_s, u"3"_s, u"OLD3"_s, u"1"_s}});
    table->type(u"N1"_s, u"1"_s);
    table->type(u"N2"_s, u"1"_s);
    table->type(u"N3"_s, u"1"_s);
    // Record 2 is kept busy from outside, so the save gets through record 1 and then meets a lock
    // it cannot take.
    const RecordHolder holder(path, 2);
    ASSERT_TRUE(holder.held());
    const int other = sx_Use(path, "OTHER", xbase::kOpenShared, xbase::kDriverCdx);

    rtl::ScriptedQuestioner user;
    // Retry tries the same record again and leads to the second question, which Cancel ends; hence
    // two questions for one busy record.
    user.answer(rtl::mrRetry).answer(rtl::mrCancel);
    EXPECT_THROW(table->SaveToArchive(area), ETableSaveIncomplete);
    EXPECT_FALSE(table->SaveComplete());
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(user.questions()[0].text, u"Архив уже редактируется ..."_s);
    EXPECT_EQ(user.questions()[0].buttons, unsigned(rtl::mbRetry | rtl::mbCancel));
    // What was written stays written; the caller's area and the open range are back.
    EXPECT_EQ(sx_WorkArea({}), other);
    // Record 3 was free, yet it still holds OLD3: the save stops at the busy record and does not
    // go on to later rows.
    EXPECT_EQ(stored(area), (QStringList{u"N1"_s, u"OLD2"_s, u"OLD3"_s}));
    sx_Select(area);
    EXPECT_EQ(sx_GetScope(xbase::kScopeTop), "");
}

// The parts of the editor window a table box calls: it builds the column map as the window does.
class EditorForm : public QWidget, public TDocShowFormLink {
  public:
    TValue* EditedValue() const override { return nullptr; }
    bool CommitEditor(bool) override { return true; }
    QWidget* CurrentControl() const override { return nullptr; }
    void RestoreFocus(QWidget*) override {}
    void SetupGridColumns(TDrawGrid* grid, TGraphTable* table) override {
        ++setups;
        // The grid owns the map, and the table finds it again by its name. It holds one entry per
        // column, and a count that differs from the number of columns makes the table ask for a
        // new setup.
        auto* map = new TIntListComponent(grid);
        map->setObjectName(u"ColIndexes"_s);
        for (int i = 0; i < grid->ColCount(); ++i)
            map->Add(i);
        if (grid->RowCount() == 1) {
            // A grid must have more rows than fixed rows, so the second row is added before the
            // title row is fixed.
            grid->SetRowCount(2);
            grid->SetFixedRows(1);
        }
        grid->SetFixedCols(table->FixedColumnCount());
    }
    QWidget* CellEditor() const override { return editor; }
    TGraphParent* CurrentItem() const override { return item; }
    TGridBox* GridBoxByName(const QString&) override { return nullptr; }
    void GoToNextBox(int, bool) override {}
    void FocusBox(QWidget*) override {}

    int setups = 0;
    QWidget* editor = nullptr;
    TGraphParent* item = nullptr;
};

TEST_F(GraphTableTest, Bind_SizesTheGridKeepsTheCellAndGrowsWithTheBlankRow) {
    EditorForm form;
    auto* grid = vcl::create<TColumnsGrid>(&form, &form, u"dbeBOX"_s);
    // Deliberately not the table's two columns, to show that binding sets the number.
    grid->SetColCount(5);
    std::vector<std::pair<int, int>> selected;
    // Records the cell announced by a binding, so the test sees both how often and which.
    grid->OnSelectCell = [&](TColumnsGrid*, int col, int row, bool&) { selected.emplace_back(col, row); };
    table->Description().Caption = u"Платежи"_s;
    table->Description().HelpContext = 44;
    table->type(u"A"_s, {});
    table->type(u"B"_s, {});
    doc.Form = &form;
    doc.State = dsBinding;

    BindControls(&form, &doc);
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->RowCount(), 4);  // title, two rows, blank row
    EXPECT_EQ(grid->toolTip(), u"Платежи"_s);
    EXPECT_EQ(grid->HelpContext(), 44);
    EXPECT_EQ(form.setups, 1);
    EXPECT_FALSE(table->NewlyBuilt);
    EXPECT_EQ(grid->Row(), 1);  // the first cell that is not fixed
    EXPECT_EQ(grid->Col(), 0);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.back(), std::make_pair(0, 1));

    // The user's cell stays; typing into the blank row of an idle bound document grows the grid.
    grid->SetRow(3);
    grid->SetCol(1);
    doc.State = dsIdle;
    table->type(u"C"_s, {});
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(form.setups, 1);

    // Fewer rows move the cell to the last row; a column map of the wrong size is built again.
    table->ClearRows();
    // The extra entry makes three for two columns, which forces the second setup. With the rows
    // cleared, only the title and the blank row remain, so the cell moves from 3 to 1.
    vcl::findComponentAs<TIntListComponent>(grid, u"ColIndexes"_s)->Add(9);
    table->BindControls(&form);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(form.setups, 2);

    // The cell editor and the highlight go through the window.
    QWidget editor;
    form.editor = &editor;
    EXPECT_EQ(table->GetCellEditor(), &editor);
    // Set for one cell and read back from another: the table has a single highlight, whatever cell
    // is named.
    table->SetCellHighlight(0, 1, hlRed);
    EXPECT_EQ(table->Highlight(), hlRed);
    EXPECT_EQ(table->GetCellHighlight(1, 1), hlRed);
}

TEST_F(GraphTableTest, Bind_WithoutTheGridOrTheWindowDoesWhatItCan) {
    QWidget form;
    table->BindControls(&form);  // no grid: nothing
    table->BindControls(nullptr);
    // Neither call bound anything, so the table still counts as newly built.
    EXPECT_TRUE(table->NewlyBuilt);
    auto* grid = vcl::create<TDrawGrid>(&form, &form, u"dbeBOX"_s);
    // Starts away from row 1 so that the move back can be seen.
    grid->SetRow(3);
    table->NewlyBuilt = false;
    table->BindControls(&form);
    // No column map without the editor window: the cell goes back to row 1, column 0.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 0);
}

}  // namespace

namespace {

TEST_F(GraphTableTest, SetHighlight_RebindsInsideAGoodsItemOnlyWhileTheWindowShowsIt) {
    EditorForm form;
    doc.Form = &form;
    auto* item = new TestAddition(u"Item"_s, &doc);
    auto* boxed = new PayTable(item);
    auto* grid = vcl::create<TColumnsGrid>(&form, &form, u"dbeBOX"_s);
    int binds = 0;
    // One binding selects one cell, so counting the selections counts the bindings.
    grid->OnSelectCell = [&](TColumnsGrid*, int, int, bool&) { ++binds; };

    // form.item is still null here, so the item that owns this table is not the one shown. The
    // colour is kept, but the grid, which all goods items share by name, is left alone.
    boxed->SetHighlight(hlYellow);  // the window shows another goods item
    EXPECT_EQ(boxed->Highlight(), hlYellow);
    EXPECT_EQ(binds, 0);
    form.item = item;
    boxed->SetHighlight(hlRed);
    EXPECT_EQ(binds, 1);
    boxed->SetHighlight(hlRed);  // no change, no binding
    EXPECT_EQ(binds, 1);
    // This table hangs directly below the document, so it does not matter which item the window
    // shows.
    table->SetHighlight(hlTeal);  // outside goods items always
    EXPECT_EQ(binds, 2);
}

TEST_F(GraphTableTest, IndexPaths_CountRowsByTheirPlaceInTheTable) {
    table->type(u"A"_s, {});
    table->type(u"B"_s, {});
    ASSERT_TRUE(table->MoveRow(2, 1));  // the places now differ from the order of creation
    TValue* code = table->row(1)->code;
    const std::unique_ptr<TIntList> path = code->GetIndexPath(&doc);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->Count(), 3);
    // Entry 1 is the row's place counted from 1, between the table's place and the value's. B was
    // row 2 before the move and is row 1 now.
    EXPECT_EQ(path->GetItem(1), 1);
    // Resolving has to count rows the same way as building the path, or it would end at the code
    // of A.
    EXPECT_EQ(doc.ResolveIndexPath(*path, 0), code);
    EXPECT_EQ(code->GetText(), u"B"_s);
}

}  // namespace
