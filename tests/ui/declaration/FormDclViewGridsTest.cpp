/*
 * Checks that the window's grids show the tables of the bound declaration and that an edited cell
 * reaches its row. A shared TdmDrawGridEvents object links a grid control to its table and opens
 * the editor for a cell. Depending on the column, that is the button editor of the table or the
 * picture editor of the window, whose text CommitEditor writes back. The events object has to
 * exist before the form and outlive it, and the document and its current item must be bound before
 * a grid is used.
 */
#include "../../model/boxes/PaymentBookSupport.h"
#include "DclFormFixture.h"
#include "core/ui/DrawGridEvents.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/PayBase.h"
#include "model/declaration/AdditionList.h"
#include "platform/vcl/ComboEdit.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/widgets/DrawGrid.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The declaration window's table grids with the shared grid events the program makes at start.
class FormDclViewGridsTest : public dcltest::DclFormFixture {
  protected:
    // The events object comes first, so that it is there when the form makes its grids. The
    // binding follows the opening, since it needs both the form and the document.
    void SetUp() override {
        events = std::make_unique<TdmDrawGridEvents>();
        DclFormFixture::SetUp();
        paytest::makeBudgetBook(dir);
        open();
        // As the opening binds a document to its window.
        dcl->BindControls(form.get());
        dcl->BindCurrentItem(form.get());
        item = dynamic_cast<TAdditionList*>(dcl->CurrentItem());
        ASSERT_NE(item, nullptr);
        grid = child<TDrawGrid>(u"dbeFV47"_s);
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override {
        DclFormFixture::TearDown();
        events.reset();
    }
    // The row goes in at RowCount() + 1, behind the last one, and gets its code once it is in the
    // table.
    TGr47Row* addBox47Row(const QString& code) {
        TGr47Table* table = item->Box47();
        auto* row = static_cast<TGr47Row*>(table->CreateRow());
        table->PutRow(table->RowCount() + 1, row);
        row->Line()->Vid()->SetText(code);
        return row;
    }

    std::unique_ptr<TdmDrawGridEvents> events;
    TAdditionList* item = nullptr;
    TDrawGrid* grid = nullptr;
};

TEST_F(FormDclViewGridsTest, TheGridsShowTheTablesOfTheGoodsItemAndOfTheHeader) {
    addBox47Row(u"20"_s);
    TGridBox* box47 = form->GridBoxByName(u"FV47"_s);
    ASSERT_NE(box47, nullptr);
    EXPECT_EQ(TdmDrawGridEvents::GraphTableOfControl(grid), box47);
    EXPECT_EQ(box47->RowCount(), 1);
    EXPECT_EQ(box47->ColumnCount(), 15);
    EXPECT_EQ(box47->CellText(1, 1), u"20"_s);
    EXPECT_EQ(box47->CellText(1, 2), QString());  // the blank row
    // The lookup ignores case, so both spellings give the same box.
    EXPECT_EQ(form->GridBoxByName(u"fv47"_s), box47);

    TGridBox* boxB = form->GridBoxByName(u"FVB"_s);
    ASSERT_NE(boxB, nullptr);
    EXPECT_EQ(boxB->ColumnCount(), 9);
    EXPECT_EQ(TdmDrawGridEvents::GraphTableOfControl(child<TDrawGrid>(u"dbeFVB"_s)), boxB);
    EXPECT_EQ(form->GridBoxByName(u"FV7"_s), nullptr);  // no table
}

TEST_F(FormDclViewGridsTest, EditingACell_TheTablesButtonEditorOrTheWindowsPictureEditorWritesTheRow) {
    TGr47Row* row = addBox47Row(u"20"_s);
    events->EditCell(grid, 1, QChar(), 1);
    auto* code = grid->findChild<vcl::ComboEdit*>();
    ASSERT_NE(code, nullptr);
    EXPECT_FALSE(code->isHidden());
    EXPECT_EQ(code->Text(), u"20"_s);
    EXPECT_EQ(item->Box47()->ButtonEditor().Row(), 1);
    item->Box47()->ButtonEditor().Exit();

    // A narrow cell: entering widens the editor leftwards to its text, not over the fixed column.
    row->Line()->KodDoh()->SetText(u"1010000"_s);
    grid->resize(600, 200);
    // A width of 20 cannot hold 1010000, so entering has to widen the editor. Its right edge stays
    // at the cell's, and the left edge moves out, at most to the end of column 0.
    grid->SetColWidth(2, 20);
    events->EditCell(grid, 2, QChar(), 1);
    const QRect cell = code->geometry();
    item->Box47()->ButtonEditor().Enter();
    EXPECT_GE(code->width(), code->fontMetrics().horizontalAdvance(u"_1010000_"_s) + vcl::ComboEdit::ButtonWidth);
    EXPECT_EQ(code->geometry().right(), cell.right());
    EXPECT_GE(code->x(), grid->ColWidth(0));
    item->Box47()->ButtonEditor().Exit();

    // The base: the window's picture editor over the cell hands its text to the row.
    grid->FocusCell(3, 1);
    // The key 7 starts the edit with that digit. Committing hands it to the row, which then reads
    // 7, and the declaration counts as modified.
    events->EditCell(grid, 3, u'7', 1);
    auto* picture = qobject_cast<vcl::PictureEdit*>(form->CellEditor());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->parentWidget(), grid);
    EXPECT_FALSE(picture->isHidden());
    ASSERT_TRUE(form->CommitEditor(false));

    EXPECT_DOUBLE_EQ(row->Line()->Base()->GetAsFloat(), 7);
    EXPECT_TRUE(dcl->Modified());
}

}  // namespace
