/*
 * Drives the grids of a document window through their event handlers and checks what reaches the
 * tables behind them. GridDoc holds two CellsTable tables whose rows keep their cells as TValue
 * objects, and BindControls ties them to two TColumnsGrid grids on the page. Text typed into a
 * cell goes through the grid's handler to SetCellText, and drawing reads it back with GetCellText.
 * Row numbers differ by layer: the drawing, typing and mark handlers count data rows from 0, the
 * tables count rows from 1, and in the grid itself row 0 is the title. One more row, the entry
 * row, follows the filled ones on screen and is not in the table's count.
 */
#include "DocWindowTestSupport.h"

#include "core/data/Souz.h"
#include "core/text/IntList.h"
#include "core/ui/ColumnsGrid.h"
#include "model/tree/Binding.h"
#include "model/tree/GraphTable.h"
#include "model/tree/RowObject.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/DateEdit.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/docwindow/DocGrids.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// A row of four text cells; a cell holding "boom" cannot be read.
class CellsRow : public TRowObject {
  public:
    // Cells are made in the order of the names, so a column number is an index into cells.
    explicit CellsRow(TGraphTable* table, const QStringList& names) : TRowObject(u"Row"_s, table) {
        for (const QString& name : names)
            cells.push_back(new TValue(name, this, {name}));
    }
    // The exception stands for a cell that fails while being read, which drawing has to survive by
    // showing an empty text.
    QString GetCellText(int column) const override {
        const QString text = cells.at(size_t(column))->GetText();
        if (text == u"boom")
            throw std::runtime_error("unreadable");
        return text;
    }
    // RowChanged must follow the new text: it tells the table, which can then turn a filled entry
    // row into a counted one.
    void SetCellText(int column, const QString& text) override {
        cells.at(size_t(column))->SetText(text);
        RowChanged();
    }
    // Spaces count as empty, which is why blanks typed into the entry row do not add a row.
    bool IsEmptyRow() const override {
        return std::all_of(cells.begin(), cells.end(), [](TValue* v) { return v->GetText().trimmed().isEmpty(); });
    }
    std::vector<TValue*> cells;
};

class CellsTable : public TGraphTable {
  public:
    CellsTable(TGraphParent* parent, const QString& field, const QStringList& names)
        : TGraphTable(u"tz"_s + field, parent, {field}), names_(names) {}
    // The bar splits the title into lines, so column 0 has the lines "Код" and "товара"; the other
    // columns are titled with their field names.
    QString GetColumnTitle(int column) const override { return column == 0 ? u"Код|товара"_s : names_.value(column); }
    int GetColumnMaxLength(int column) const override { return column == 0 ? 20 : 2; }
    int GetColumnDataType(int) const override { return 0; }
    QString GetColumnMask(int) const override { return {}; }
    Qt::Alignment GetColumnAlignment(int) const override { return Qt::AlignLeft; }
    void CellButtonClick(int) override {}
    TRowObject* CreateRow() override { return new CellsRow(this, names_); }
    QStringList texts(int column) {
        QStringList all;
        for (int n = 1; n <= RowCount(); ++n)
            all << Row(n)->GetCellText(column);
        return all;
    }

  private:
    QStringList names_;
};

// A document with two table boxes: TBL of four columns and TBL2 of two of them.
class GridDoc : public TestDoc {
  public:
    GridDoc() : TestDoc(7) {
        table = new CellsTable(this, u"TBL"_s, {u"KOD"_s, u"DAT"_s, u"SUMMA"_s, u"NOTE"_s});
        other = new CellsTable(this, u"TBL2"_s, {u"NOTE"_s, u"KOD"_s});
        after = new TValue(u"tzFV3"_s, this, {u"FV3"_s});
    }
    // A table is returned only when it answers the key for itself. A hit on something inside a
    // table is passed over, and the search goes on with the base document.
    TGraphMain* FindHeaderValue(const QString& key, int kind) override {
        for (TGraphMain* node : {static_cast<TGraphMain*>(table), static_cast<TGraphMain*>(other)})
            if (TGraphMain* found = node->FindValue(key, kind); found == node)
                return found;
        return TestDoc::FindHeaderValue(key, kind);
    }
    CellsTable* table;
    CellsTable* other;
    TValue* after;
};

TColumnsGrid* makeGrid(QWidget* page, const QString& name, const QStringList& columns) {
    auto* grid = new TColumnsGrid(page);
    grid->setObjectName(name);
    for (const QString& column : columns)
        grid->Columns().Add()->SetName(column);
    // Marks are needed for copying several rows at once, and goEditing lets a cell editor open.
    grid->SetEnableMark(true);
    grid->SetOptions(grid->Options() | goEditing);
    grid->resize(400, 200);
    return grid;
}

class DocGridsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = folders.dir.path() + "/GRIDDESC.DBF";
        // NOTE is left out of the description on purpose, so that one column has no known type and
        // falls back to a plain text editor.
        treetest::makeTable(path, {{"FIELD", 'C', 10, 0}, {"TYPE", 'C', 1, 0}, {"WIDTH", 'N', 4, 0}, {"DEC", 'N', 2, 0}},
                            {{u"KOD"_s, u"C"_s, u"20"_s, u"0"_s},
                             {u"DAT"_s, u"D"_s, u"8"_s, u"0"_s},
                             {u"SUMMA"_s, u"N"_s, u"10"_s, u"2"_s}});
        tagTable(path, {{"FIELD", "FIELD"}});
        doc = new GridDoc;
        QWidget* page = form.box->parentWidget();
        grid = makeGrid(page, u"dbeTBL"_s, {u"KOD"_s, u"DAT"_s, u"SUMMA"_s, u"NOTE"_s});
        other = makeGrid(page, u"dbeTBL2"_s, {u"NOTE"_s, u"KOD"_s});
        after = new TExtLabelVar(page);
        after->setObjectName(u"dbeFV3"_s);
        form.FDocKind = 7;
        form.BindDocument(doc);
        int order = 0;
        // The order numbers put the table between the sender's box and FV3. Leaving the grid
        // upwards must therefore reach the first and leaving it downwards the second.
        for (TGraphMain* node : std::initializer_list<TGraphMain*>{doc->sender, doc->table, doc->after}) {
            node->Description().ModeCode = ++order;
            node->Description().BoxNumber = QString::number(order);
            node->SetState(fsEditable);
        }
        for (const QString& code : {u"A"_s, u"B"_s, u"C"_s})
            typeRow(doc->table, code, code + u"1"_s);
        doc->BindControls(&form);
        form.FFieldDescTable->setTableName(QString::fromStdString(path));
        form.FFieldDescTable->open();
        form.show();
        form.activateWindow();
        QCoreApplication::processEvents();
        // Typing the three rows changed the document, so the mark is cleared for the tests that
        // check whether their own action sets it.
        doc->SetModified(false);
    }
    static void typeRow(CellsTable* table, const QString& code, const QString& note) {
        // The row after the last one is the entry row. It is fetched once, because the first text
        // makes it a counted row and a second fetch would give the next blank one.
        auto* blank = static_cast<CellsRow*>(table->Row(table->RowCount() + 1));
        blank->SetCellText(0, code);
        blank->SetCellText(3, note);
    }
    TUnknownColumn* column(TColumnsGrid* g, const QString& name) { return g->Columns().GetColumn(g->ColumnIndex(name)); }
    QString cell(int row, const QString& name) {
        // The question mark shows whether the handler wrote anything: an empty result must come
        // from the handler and not from the starting value.
        QString text = u"?"_s;
        grid->OnDrawText(grid, row, column(grid, name), text);
        return text;
    }
    // The handler gets the key by reference and sets it to 0 when it has dealt with it; an
    // unchanged code means that the key is left to the grid.
    int key(TColumnsGrid* g, int code, Qt::KeyboardModifiers shift = {}) {
        int k = code;
        g->OnKeyDown(g, k, shift);
        return k;
    }
    Folders folders;
    TestForm form{1};
    GridDoc* doc = nullptr;
    TColumnsGrid* grid = nullptr;
    TColumnsGrid* other = nullptr;
    TExtLabelVar* after = nullptr;
    std::string path;
};

TEST_F(DocGridsTest, AGridShowsTheFilledRowsAndAnEntryRowThatTypingFills) {
    // One title row, three filled rows and the entry row.
    EXPECT_EQ(grid->RowCount(), 5);
    auto* map = vcl::findComponentAs<TIntListComponent>(grid, u"ColIndexes"_s);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetCount(), grid->ColCount());
    for (int i = 0; i < map->GetCount(); ++i)
        EXPECT_EQ(map->GetItem(i), i);
    // Called for its side effect of making row 1 current, so that the check after drawing other
    // rows has a known value.
    doc->table->Row(1);
    EXPECT_EQ(cell(1, u"KOD"_s), u"B"_s);
    EXPECT_EQ(cell(3, u"KOD"_s), QString());
    EXPECT_EQ(doc->table->CurrentRow, 1);  // drawing leaves the table's current row alone

    // Blanks typed into the entry row add nothing; a text adds a row and a new entry row.
    grid->TColumnsGrid::OnSetEditText(grid, 3, column(grid, u"KOD"_s), u"   "_s);
    EXPECT_EQ(doc->table->RowCount(), 3);
    // Data row 3 is the entry row while three rows are filled. The class name picks the handler
    // that takes a row and a column object; TDrawGrid has one of the same name that takes two
    // numbers.
    grid->TColumnsGrid::OnSetEditText(grid, 3, column(grid, u"KOD"_s), u"D"_s);
    EXPECT_EQ(doc->table->texts(0), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_TRUE(doc->Modified());

    QString sort = u"x"_s;
    // With four rows filled the entry row is data row 4, and it sorts under a single zero
    // character. A filled row leaves the given string as it was.
    grid->OnStringForSort(grid, 4, nullptr, sort);
    EXPECT_EQ(sort, QString(QChar(0)));
    sort = u"x"_s;
    grid->OnStringForSort(grid, 1, nullptr, sort);
    EXPECT_EQ(sort, u"x"_s);

    // The text is set on the cell itself, past SetCellText, so the table is not told of a change.
    // Table row 2 is data row 1.
    static_cast<CellsRow*>(doc->table->Row(2))->cells[0]->SetText(u"boom"_s);
    EXPECT_EQ(cell(1, u"KOD"_s), QString());
}

TEST_F(DocGridsTest, ColumnsAreAsWideAsTheirWidestTitleLineOrTheirCaptionWithinTheirLength) {
    // A title line is measured with one extra W as a margin, while the caption has no margin but
    // is cut to the width of as many W as the column's length. "KOD" is far below 20 W and counts
    // in full; "SUMMA" is limited to "WW".
    const QFontMetrics m(grid->font());
    struct Case {
        QString name;
        int width;
    };
    // KOD: the title's lines "Код" and "товара" against the caption within 20 "W"; the others within 2.
    for (const Case& c : {Case{u"KOD"_s, std::max(m.horizontalAdvance(u"KOD"_s), m.horizontalAdvance(u"Wтовара"_s))},
                          Case{u"SUMMA"_s, std::max(std::min(m.horizontalAdvance(u"SUMMA"_s), m.horizontalAdvance(u"WW"_s)),
                                                    m.horizontalAdvance(u"WSUMMA"_s))}})
        EXPECT_EQ(column(grid, c.name)->Width(), c.width) << c.name.toStdString();
}

TEST_F(DocGridsTest, CellEditorsFollowTheFieldType) {
    QWidget* book = nullptr;
    // The lambda writes to a local of this test, so the former hook is saved here and put back at
    // the end.
    const auto savedBook = GridConstantsBook();
    GridConstantsBook() = [&](QWidget* editor) {
        book = editor;
        return true;
    };
    const auto open = [&](const QString& name) {
        // Closing the editor first stores the cell that was open before the grid moves to another
        // one. Grid row 1 is the first data row.
        grid->ShowCellEditor(false);
        grid->setFocus();
        grid->SetRow(1);
        grid->SetCol(grid->GridColOf(column(grid, name)));
        grid->ShowCellEditor(true);
        return grid->Editor();
    };
    auto* text = qobject_cast<QLineEdit*>(open(u"KOD"_s));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->maxLength(), 20);
    EXPECT_EQ(form.FCurrentGrid, grid);
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    // F8 pressed inside the cell editor must call the hook with that very editor.
    QCoreApplication::sendEvent(text, &f8);
    EXPECT_EQ(book, text);

    auto* date = qobject_cast<vcl::DateEdit*>(open(u"DAT"_s));
    ASSERT_NE(date, nullptr);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter opens the calendar and must not end the editing of the cell, so both are checked.
    QCoreApplication::sendEvent(date, &enter);
    EXPECT_TRUE(date->droppedDown());
    EXPECT_TRUE(grid->Editing());
    date->closeUp();
    date->setDate(QDate(2024, 5, 6));
    grid->ShowCellEditor(false);
    // The date is stored as text with the day first and a four-digit year.
    EXPECT_EQ(static_cast<CellsRow*>(doc->table->Row(1))->cells[1]->GetText(), u"06.05.2024"_s);

    auto* number = qobject_cast<vcl::PictureEdit*>(open(u"SUMMA"_s));
    ASSERT_NE(number, nullptr);
    // The width of 10 includes the point and the decimals: 7 digits, the point and 2 digits.
    // Without decimals the whole width is digits.
    EXPECT_EQ(number->pictureMask(), u"#######.##"_s);
    EXPECT_EQ(GridNumberMask(10, 0), u"##########"_s);
    EXPECT_EQ(number->mask()->number(), 0.0);
    number->mask()->setNumber(12.5);
    grid->ShowCellEditor(false);
    // Compared as a number, so that padding or trailing zeros in the stored text do not matter.
    EXPECT_EQ(static_cast<CellsRow*>(doc->table->Row(1))->cells[2]->GetText().toDouble(), 12.5);

    auto* note = qobject_cast<QLineEdit*>(open(u"NOTE"_s));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(qobject_cast<vcl::PictureEdit*>(note));
    // The length of 255 is that of the plain editor for a field without a description; the 2 given
    // by GetColumnMaxLength does not limit it.
    EXPECT_EQ(note->maxLength(), 255);
    grid->ShowCellEditor(false);
    GridConstantsBook() = savedBook;
}

TEST_F(DocGridsTest, TheWindowsCommitStoresAnOpenCellAndARightClickOffersCopyAndPaste) {
    grid->setFocus();
    grid->SetRow(1);
    grid->SetCol(grid->GridColOf(column(grid, u"NOTE"_s)));
    grid->ShowCellEditor(true);
    auto* note = qobject_cast<QLineEdit*>(grid->Editor());
    ASSERT_NE(note, nullptr);
    note->setFocus();
    // The focus is in the cell's line edit, but the window reports the grid that owns it.
    EXPECT_EQ(form.CurrentControl(), grid);
    note->setText(u"новое"_s);
    // Committing through the window has to close the cell editor and store its text in row 1,
    // whose note was "A1".
    ASSERT_TRUE(form.CommitEditor(false));
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(doc->table->texts(3), (QStringList{u"новое"_s, u"B1"_s, u"C1"_s}));

    grid->OnMouseDown(grid, Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_NE(form.FBoxMenu, nullptr);
    QStringList shown;
    // The menu holds its actions whether they apply or not, so the visible ones are what the user
    // is offered.
    for (QAction* a : form.FBoxMenu->actions())
        if (a->isVisible())
            shown << a->text();
    EXPECT_EQ(shown, (QStringList{u"Копировать"_s, u"Вставить"_s}));
    form.FBoxMenu->hide();
}

TEST_F(DocGridsTest, TheBoxEditorOverADrawGridCellHandsItsTextToTheGrid) {
    struct Case {
        int type;
        QString content, cell;
    };
    // An integer loses its outer spaces, a real also its group spaces and gets a point for the
    // comma, a date is filled up to full form, and a plain text keeps its spaces.
    for (const Case& c : {Case{pdtInteger, u" 42 "_s, u"42"_s}, Case{pdtReal, u"1 234,5"_s, u"1234.5"_s},
                          Case{pdtDate, u"1.2.05"_s, u"01.02.2005"_s}, Case{pdtText, u" a "_s, u" a "_s}})
        EXPECT_EQ(GridCellTextOfEditor(c.type, c.content), c.cell) << c.content.toStdString();

    auto* plain = new TDrawGrid(form.box->parentWidget());
    plain->SetColCount(3);
    plain->SetRowCount(4);
    plain->SetRow(2);
    plain->SetCol(1);
    QList<QString> stored;
    // Column and row go into the record along with the text, so swapped arguments would show:
    // column 1, row 2 and 2.5 give "1:2:2.5".
    plain->OnSetEditText = [&](TDrawGrid*, int col, int row, const QString& text) {
        stored << QStringLiteral("%1:%2:%3").arg(col).arg(row).arg(text);
    };
    plain->show();
    form.FEditor->setParent(plain);
    form.FEditor->setDataType(vcl::PictureType::Real);
    form.FEditor->setPictureMask(QString());
    // Qt hides a widget when its parent changes, so the editor has to be shown again after the
    // move into the grid.
    form.FEditor->show();
    form.FEditor->setValue(u"2,5"_s);
    form.FEditor->setModified(true);
    ASSERT_TRUE(form.CommitEditor(false));
    EXPECT_EQ(stored, QList<QString>{u"1:2:2.5"_s});
    EXPECT_TRUE(form.FEditor->isHidden());
    EXPECT_TRUE(plain->hasFocus());
    // Qt deletes children together with their parent. The editor belongs to the form and must
    // leave the grid before the grid is destroyed.
    form.FEditor->setParent(&form);
}

TEST_F(DocGridsTest, EnterStaysWithTheCellEditorAndTheBoxMenuCopiesTheGridsRow) {
    grid->setFocus();
    grid->SetRow(1);
    grid->SetCol(grid->GridColOf(column(grid, u"SUMMA"_s)));
    grid->ShowCellEditor(true);
    QWidget* number = grid->Editor();
    ASSERT_TRUE(qobject_cast<vcl::PictureEdit*>(number));
    number->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // False means that the window does not take Enter for moving between boxes and leaves it to
    // the cell editor.
    EXPECT_FALSE(form.AppMessage(number, &enter));
    grid->ShowCellEditor(false);
    grid->setFocus();
    grid->SetRow(2);
    form.BoxCopy();
    // The literal is split after the escape because a hexadecimal escape takes in all hex digits
    // that follow, and B is one of them. The same holds for the texts beginning with A, C or D
    // below.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(u"TColumnsGrid\r\nKOD\x03" u"B"_s));
}

TEST_F(DocGridsTest, EnteringAGridCommitsTheEditorAndMakesItsTableCurrent) {
    // Opens the box editor, so that entering the grid has something to commit.
    form.MyExtLabelClick(form.box);
    ASSERT_FALSE(form.FEditor->isHidden());
    grid->OnEnter(grid);
    EXPECT_TRUE(form.FEditor->isHidden());
    EXPECT_EQ(form.FCurrentTable, doc->table);
    EXPECT_EQ(form.EditedValue(), nullptr);
    // Grid rows are meant here: the row in place 1 moves to place 3, which turns A, B, C into B,
    // C, A.
    grid->OnRowMoved(grid, 1, 3);
    EXPECT_EQ(doc->table->texts(0), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    grid->OnRowMoved(grid, 1, 9);  // refused, nothing raised
    EXPECT_EQ(doc->table->texts(0), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
}

TEST_F(DocGridsTest, KeysLeaveTheGridAtItsEndsAndInsertAndDeleteRows) {
    grid->setFocus();
    grid->OnEnter(grid);
    grid->SetRow(1);
    // Up on the first data row leaves the grid for the control before it in the order set by the
    // fixture.
    EXPECT_EQ(key(grid, Qt::Key_Up), 0);
    EXPECT_EQ(form.CurrentControl(), form.box);

    grid->setFocus();
    grid->OnEnter(grid);
    // Row 4 is the entry row, the last one, so Down leaves the grid for the control after it.
    grid->SetRow(4);
    EXPECT_EQ(key(grid, Qt::Key_Down), 0);
    EXPECT_EQ(form.CurrentControl(), after);

    grid->setFocus();
    grid->SetRow(3);
    grid->SetCol(grid->ColCount() - 1);
    // From the last filled row Down is passed on, as the entry row still lies below; the handler
    // has only moved the column back to the first one that is not fixed.
    EXPECT_EQ(key(grid, Qt::Key_Down), int(Qt::Key_Down));
    EXPECT_EQ(grid->Col(), grid->FixedCols());

    grid->SetRow(1);
    // The blank row is inserted below the current one and becomes current. Unlike the entry row it
    // counts in the table.
    EXPECT_EQ(key(grid, Qt::Key_Insert), 0);
    EXPECT_EQ(doc->table->texts(0), (QStringList{u"A"_s, QString(), u"B"_s, u"C"_s}));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(doc->Modified());
    grid->SetRow(grid->RowCount() - 1);
    // On the entry row Insert adds a blank row too, so the count goes from 4 to 5. With Shift held
    // the key is passed on.
    EXPECT_EQ(key(grid, Qt::Key_Insert), 0);
    EXPECT_EQ(doc->table->RowCount(), 5);
    EXPECT_EQ(key(grid, Qt::Key_Insert, Qt::ShiftModifier), int(Qt::Key_Insert));

    grid->SetRow(3);
    // Grid row 3 holds B, which goes; both blank rows stay.
    EXPECT_EQ(key(grid, Qt::Key_Delete), 0);
    EXPECT_EQ(doc->table->texts(0), (QStringList{u"A"_s, QString(), u"C"_s, QString()}));
    grid->SetRow(grid->RowCount() - 1);
    // The entry row is not in the table, so Delete has nothing to remove there and the key is
    // passed on.
    EXPECT_EQ(key(grid, Qt::Key_Delete), int(Qt::Key_Delete));
    EXPECT_EQ(doc->table->RowCount(), 4);
}

TEST_F(DocGridsTest, MarkedRowsCopyAndPasteIntoTheColumnsAnotherGridHas) {
    // Marks are set by data row from 0: marks 0 and 2 reach table rows 1 and 3.
    grid->SetMark(0, true);
    grid->SetMark(2, true);
    EXPECT_TRUE(doc->table->Row(1)->Marked);
    EXPECT_FALSE(doc->table->Row(2)->Marked);
    EXPECT_TRUE(grid->IsMarked(2));
    grid->setFocus();
    EXPECT_EQ(key(grid, Qt::Key_C, Qt::ControlModifier), 0);
    // A column is written as its name, character 3 and its text, with two characters 1 between
    // columns. Empty cells are written too. Between rows stand two characters 2 and a line break,
    // and the first line names the kind of grid.
    const QString row1 = u"KOD\x03" u"A\x01\x01" u"DAT\x03\x01\x01" u"SUMMA\x03\x01\x01" u"NOTE\x03" u"A1"_s;
    const QString row3 = u"KOD\x03" u"C\x01\x01" u"DAT\x03\x01\x01" u"SUMMA\x03\x01\x01" u"NOTE\x03" u"C1"_s;
    EXPECT_EQ(QApplication::clipboard()->text(), u"TColumnsGrid\r\n"_s + row1 + u"\x02\x02\r\n"_s + row3);

    // Each pasted row fills one new row of the other grid, in the columns it has.
    other->setFocus();
    EXPECT_EQ(key(other, Qt::Key_V, Qt::ControlModifier), 0);
    // Columns are matched by name, not by place: the second grid has NOTE first, so the notes land
    // in column 0 and DAT and SUMMA are dropped.
    EXPECT_EQ(doc->other->texts(0), (QStringList{u"A1"_s, u"C1"_s}));
    EXPECT_EQ(doc->other->texts(1), (QStringList{u"A"_s, u"C"_s}));
    EXPECT_EQ(other->RowCount(), 4);
    // The grid ends up on its entry row, below the two pasted rows.
    EXPECT_EQ(other->Row(), 3);

    // Without marks the current row goes, with its ending.
    grid->SetMark(0, false);
    grid->SetMark(2, false);
    grid->SetRow(2);
    form.CopyGridRows(grid);
    EXPECT_EQ(QApplication::clipboard()->text(),
              u"TColumnsGrid\r\nKOD\x03" u"B\x01\x01" u"DAT\x03\x01\x01" u"SUMMA\x03\x01\x01" u"NOTE\x03" u"B1\x02\x02\r\n"_s);

    // The first line must name the same kind of grid; otherwise the paste adds nothing.
    QApplication::clipboard()->setText(u"TOtherGrid\r\n"_s + row1);
    form.PasteGridRows(other);
    EXPECT_EQ(doc->other->RowCount(), 2);

    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    // The second grid has neither DAT nor SUMMA, so no column matches. The user gets a message,
    // and no blank row is added.
    QApplication::clipboard()->setText(u"TColumnsGrid\r\nDAT\x03" u"01.01.2024\x01\x01" u"SUMMA\x03" u"5"_s);
    form.PasteGridRows(other);
    EXPECT_EQ(doc->other->RowCount(), 2);
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text,
              u"Невозможно копировать данные. Не найденно данных для колонок. Все колонки таблицы, из которой "
              u"копировались данные, не имеют аналогов в текущей"_s);
}

}  // namespace
