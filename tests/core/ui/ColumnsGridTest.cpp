/*
 * Exercises a grid whose cell texts live outside it: the fixture keeps the rows and answers the
 * grid's events, giving text to draw, taking edited text and moving rows when the grid sorts. Keys
 * and mouse actions are sent as events, and the tests then look at the grid's position, marks and
 * columns, at the rows and at the log of stored edits. Two row numberings run side by side: SetRow
 * and OnRowMoved count the title as row 0, while the drawing, editing and marking calls count data
 * rows from zero.
 */
#include "core/ui/ColumnsGrid.h"

#include "platform/vcl/Component.h"
#include "support/GridTestEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A goods list shown through the grid's events, as a document window keeps it.
class ColumnsGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        grid = vcl::create<TColumnsGrid>(&form, &form, u"dbeGoods"_s);
        // Without a fixed column, grid column numbers equal the column indexes as long as no
        // column is hidden or moved.
        grid->SetFixedCols(0);
        grid->SetOptions(grid->Options() | goEditing);
        for (const char* name : {"NAME", "QTY", "PRICE"})
            grid->Columns().Add()->SetName(QString::fromLatin1(name));
        rows = {{u"pear"_s, u"3"_s, u"1.5"_s}, {u"apple"_s, u"1"_s, u"2"_s}, {u"fig"_s, u"2"_s, u"4"_s}};
        grid->SetRowCount(int(rows.size()) + 1);
        // A row past the end or a missing cell gives an empty text; the sorting test relies on
        // this, having two cells a row for three columns.
        grid->OnDrawText = [this](const TColumnsGrid*, int d, TUnknownColumn* column, QString& text) {
            text = d < rows.size() ? rows[d].value(column->Index()) : QString();
        };
        grid->OnSetEditText = [this](TColumnsGrid*, int d, TUnknownColumn* column, const QString& text) {
            stored << u"%1:%2=%3"_s.arg(d).arg(column->Name(), text);
            rows[d][column->Index()] = text;
        };
        grid->OnEndEdit = [this](TColumnsGrid*) { ++endEdits; };
        // Grid row 1 is rows[0], below the title. Sorting reorders the data through this handler,
        // so the rows change here and not in the grid.
        grid->OnRowMoved = [this](TDrawGrid*, int from, int to) { rows.move(from - 1, to - 1); };
        form.resize(400, 300);
        grid->resize(380, 280);
        form.show();
        // Focus takes effect in a shown and active window, so both steps come before setFocus.
        QApplication::setActiveWindow(&form);
        grid->setFocus();
    }
    QStringList names() const {
        QStringList out;
        for (const QStringList& row : rows)
            out << row[0];
        return out;
    }

    QWidget form;
    TColumnsGrid* grid = nullptr;
    QList<QStringList> rows;
    QStringList stored;
    int endEdits = 0;
};

TEST_F(ColumnsGridTest, TheColumnsTakeTheGridColumnsAfterTheIndicator) {
    EXPECT_EQ(grid->ColCount(), 3);
    // A hidden column leaves no gap: PRICE, third in the collection, becomes grid column 1.
    grid->Columns().GetColumn(1)->SetVisible(false);
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->ColumnAt(1)->Name(), u"PRICE"_s);
    grid->Columns().GetColumn(1)->SetVisible(true);
    grid->SetEnableMark(true);  // no fixed column yet: the indicator column comes first
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->ColumnAt(0), nullptr);
    EXPECT_EQ(grid->ColumnAt(1)->Name(), u"NAME"_s);
    grid->Columns().GetColumn(2)->SetWidth(77);
    EXPECT_EQ(grid->ColWidth(3), 77);
    // This is the index in the collection, so QTY gives 1 although it now stands in grid column 2,
    // behind the indicator.
    EXPECT_EQ(grid->ColumnIndex(u"QTY"_s), 1);
    EXPECT_EQ(grid->ColumnIndex(u"qty"_s), -1);
}

TEST_F(ColumnsGridTest, TheColumnsAreStoredWithTheFormAndLoadedAfterClearing) {
    TUnknownColumn* qty = grid->Columns().GetColumn(1);
    qty->SetAlignment(Qt::AlignRight);
    qty->SetReadOnly(true);
    qty->SetWidth(40);
    qty->Title().SetCaption(u"Кол-во"_s);
    grid->Columns().GetColumn(2)->SetVisible(false);
    const QVariant stored = grid->property("Columns");

    TColumnsGrid other;
    other.SetFixedCols(0);
    other.Columns().Add()->SetName(u"OLD"_s);
    // Loading replaces the columns already there: OLD disappears and the count is 3, not 4.
    other.setProperty("Columns", stored);
    ASSERT_EQ(other.Columns().Count(), 3);
    const TUnknownColumn* loaded = other.Columns().GetColumn(1);
    EXPECT_EQ(loaded->Name(), u"QTY"_s);
    EXPECT_EQ(loaded->Alignment(), Qt::AlignRight);
    EXPECT_TRUE(loaded->ReadOnly());
    EXPECT_EQ(loaded->Width(), 40);
    EXPECT_EQ(loaded->Title().Caption(), u"Кол-во"_s);
    EXPECT_FALSE(other.Columns().GetColumn(2)->Visible());
    EXPECT_EQ(other.ColCount(), 2);
    EXPECT_EQ(other.ColWidth(1), 40);
    // An alignment left at its default is not written.
    EXPECT_FALSE(stored.toList()[0].toMap().contains(u"Alignment"_s));
    // No caption was set for this column, so its title shows the column's name.
    EXPECT_EQ(other.Columns().GetColumn(0)->Title().Caption(), u"NAME"_s);
}

TEST_F(ColumnsGridTest, NextEditableColSkipsReadOnlyAndRefusedCells) {
    grid->Columns().GetColumn(1)->SetReadOnly(true);
    grid->SetRow(1);
    // The search begins after the given column: from 0 it passes the read-only QTY and stops at
    // PRICE.
    EXPECT_EQ(grid->NextEditableCol(0), 2);
    grid->OnEnableEditCell = [](const TColumnsGrid*, int, TUnknownColumn* column) { return column->Name() != u"PRICE"_s; };
    EXPECT_EQ(grid->NextEditableCol(0), 0);  // none: the column itself
    // Here 0 is a real find: starting before the first column, the search reaches NAME, which is
    // still editable.
    EXPECT_EQ(grid->NextEditableCol(-1), 0);
}

TEST_F(ColumnsGridTest, ShiftMovementsToggleTheRowsLeftBehind) {
    grid->SetEnableMark(true);
    grid->SetRow(1);
    EXPECT_FALSE(grid->HasMarks());
    // The row being left, data row 0, is toggled; the row arrived at is not.
    sendKey(grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(grid->IsMarked(0));
    EXPECT_FALSE(grid->IsMarked(1));
    sendKey(grid, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(grid->IsMarked(1));
    EXPECT_FALSE(grid->IsMarked(2));
    sendKey(grid, Qt::Key_Down, Qt::ShiftModifier);  // the last row: it toggles alone
    EXPECT_TRUE(grid->IsMarked(2));

    sendKey(grid, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_FALSE(grid->HasMarks());
    grid->SetMark(0, true);  // the first data row alone
    EXPECT_TRUE(grid->HasMarks());
    sendKey(grid, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_FALSE(grid->IsMarked(0));
    EXPECT_TRUE(grid->IsMarked(1));
    EXPECT_TRUE(grid->IsMarked(2));

    // The handler receives the mark about to be set and may change it. Row 1 is still marked from
    // the inversion above, so a refusal also takes away a mark that is already there.
    grid->OnMarkRow = [](TColumnsGrid*, int d, bool& mark) { mark = mark && d != 1; };
    sendKey(grid, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(grid->IsMarked(0));
    EXPECT_FALSE(grid->IsMarked(1));
}

TEST_F(ColumnsGridTest, MarksAreOffWithoutEnableMark) {
    grid->SetMark(0, true);
    EXPECT_FALSE(grid->IsMarked(0));
    EXPECT_FALSE(grid->HasMarks());
}

TEST_F(ColumnsGridTest, SortingIsStableAndLeavesCodeZeroRowsLast) {
    // The second cell numbers the rows so that equal names can be told apart: a3 must stay before
    // a5, and b1 before b4.
    rows = {{u"b"_s, u"1"_s}, {u"skip"_s, u"2"_s}, {u"a"_s, u"3"_s}, {u"b"_s, u"4"_s}, {u"a"_s, u"5"_s}};
    grid->SetRowCount(int(rows.size()) + 1);
    // Supplies the text a cell is sorted by. A text holding just the character with code 0 sends
    // its row behind the others, where plain text order would put it first.
    grid->OnStringForSort = [](TColumnsGrid*, int, TUnknownColumn*, QString& piece) {
        if (piece == u"skip"_s)
            piece = QString(QChar(u'\0'));
    };
    grid->SortByColumns({u"NAME"_s});
    QStringList order;
    for (const QStringList& row : rows)
        order << row[0] + row[1];
    EXPECT_EQ(order, (QStringList{u"a3"_s, u"a5"_s, u"b1"_s, u"b4"_s, u"skip2"_s}));
    EXPECT_EQ(grid->SortColumn(), u"NAME"_s);

    grid->OnRowMoved = nullptr;  // without the row-move event nothing sorts
    grid->SortByColumns({u"QTY"_s});
    EXPECT_EQ(grid->SortColumn(), u"NAME"_s);
}

TEST_F(ColumnsGridTest, EnterStoresTheEditAndMovesToTheNextEditableCell) {
    grid->SetRow(1);
    grid->SetCol(0);
    sendKey(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->Editing());
    auto* editor = qobject_cast<QLineEdit*>(grid->Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), u"dbeNAME"_s);
    EXPECT_EQ(editor->text(), u"pear"_s);
    editor->setText(u"plum"_s);
    sendKey(editor, Qt::Key_Return);
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(stored, (QStringList{u"0:NAME=plum"_s}));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(endEdits, 1);

    // Enter on the last editable cell of the last row commits and stays there.
    grid->SetRow(3);
    grid->SetCol(2);
    sendKey(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->Editing());
    // The text was not changed, yet it is stored: accepting an edit writes it whether or not it
    // differs.
    sendKey(grid->Editor(), Qt::Key_Return);
    EXPECT_EQ(stored.last(), u"2:PRICE=4"_s);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(ColumnsGridTest, EscapeDiscardsATypedEdit) {
    grid->SetRow(2);
    grid->SetCol(1);
    // A typed character opens the editor and replaces the old text, so the editor holds "7" and
    // not "17".
    sendKey(grid, Qt::Key_7, Qt::NoModifier, u"7"_s);
    ASSERT_TRUE(grid->Editing());
    EXPECT_EQ(qobject_cast<QLineEdit*>(grid->Editor())->text(), u"7"_s);
    sendKey(grid->Editor(), Qt::Key_Escape);
    EXPECT_FALSE(grid->Editing());
    EXPECT_TRUE(stored.isEmpty());
    EXPECT_EQ(rows[1][1], u"1"_s);
}

TEST_F(ColumnsGridTest, AnEditThatDoesNotOpenStillEndsTheEdit) {
    grid->Columns().GetColumn(0)->SetReadOnly(true);
    grid->SetRow(1);
    grid->SetCol(0);
    // The read-only column refuses the editor, but OnEndEdit still fires, so an owner can count on
    // it after each attempt: once for F2 and once for the typed letter.
    sendKey(grid, Qt::Key_F2);
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(endEdits, 1);
    sendKey(grid, Qt::Key_A, Qt::NoModifier, u"a"_s);
    EXPECT_EQ(endEdits, 2);
}

TEST_F(ColumnsGridTest, TheOwnersEditorHandlersAreKept) {
    QStringList seen;
    // Runs while the editor is being set up. A key handler placed here comes before the grid's
    // own, and setting key to 0 marks the key as used, so the grid's Enter is skipped.
    grid->OnCreateEditor = [&](TColumnsGrid*, int, TUnknownColumn*, QWidget*&, TCellEditorHandlers& handlers) {
        handlers.OnKeyDown = [&](QWidget*, int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Return) {
                seen << u"own enter"_s;
                key = 0;
            }
        };
    };
    grid->SetRow(1);
    grid->SetCol(0);
    sendKey(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->Editing());
    sendKey(grid->Editor(), Qt::Key_Return);
    EXPECT_EQ(seen, (QStringList{u"own enter"_s}));
    EXPECT_TRUE(grid->Editing());  // the grid's Enter did not run
    grid->ShowCellEditor(false);
    EXPECT_EQ(stored, (QStringList{u"0:NAME=pear"_s}));
}

TEST_F(ColumnsGridTest, TheMouseSizesAndMovesColumnsAndATitleClickSorts) {
    grid->SetOptions(grid->Options() | goColSizing | goColMoving);
    const QRect name = grid->CellRect(0, 0);
    // Grabs the title just inside its right edge and drops it 80 pixels from the left edge, which
    // becomes the width of both the grid column and its column object.
    drag(grid, QPoint(name.right() - 1, name.center().y()), QPoint(name.left() + 80, name.center().y()));
    EXPECT_EQ(grid->ColWidth(0), 80);
    EXPECT_EQ(grid->Columns().GetColumn(0)->Width(), 80);

    drag(grid, grid->CellRect(2, 0).center(), grid->CellRect(0, 0).center());
    EXPECT_EQ(grid->ColumnAt(0)->Name(), u"PRICE"_s);
    EXPECT_EQ(grid->ColumnAt(1)->Name(), u"NAME"_s);
    // A drag that moves a column must not count as a title click, or it would sort the rows.
    EXPECT_TRUE(grid->SortColumn().isEmpty());

    click(grid, grid->CellRect(1, 0).center());
    EXPECT_EQ(grid->SortColumn(), u"NAME"_s);
    EXPECT_EQ(names(), (QStringList{u"apple"_s, u"fig"_s, u"pear"_s}));
}

TEST_F(ColumnsGridTest, UpAndDownInTheEditorStoreTheEditAndMoveTheRow) {
    grid->SetRow(1);
    grid->SetCol(1);
    sendKey(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->Editing());
    qobject_cast<QLineEdit*>(grid->Editor())->setText(u"9"_s);
    // The edit is logged under data row 0, the row being left, although the grid ends on row 2.
    sendKey(grid->Editor(), Qt::Key_Down);
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(stored, (QStringList{u"0:QTY=9"_s}));

    sendKey(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->Editing());
    sendKey(grid->Editor(), Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1);
    grid->SetRow(1);
    sendKey(grid, Qt::Key_F2);
    sendKey(grid->Editor(), Qt::Key_Up);  // not above the first data row
    EXPECT_EQ(grid->Row(), 1);
}

}  // namespace
