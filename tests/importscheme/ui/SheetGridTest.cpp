// The sheet grid under the mouse and the keys: cells found where they are painted, the block selected by
// clicking, shift-clicking, dragging and the arrows, a column sized by its border in the fixed row.
#include "importscheme/ui/SheetGrid.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A shown grid with known measures: a fixed column 35 wide, the others 100, rows 18 high, columns
// 0 to 5 and rows 0 to 29. Cell (1, 1) thus starts at (35, 18). The window is 500 wide, so column
// 5 is partly cut off and tests click on the columns before it.
struct ShownGrid {
    TSheetGrid grid;
    ShownGrid() {
        grid.SetDefaultSizes(100, 18);
        grid.SetColWidths(0, 35);
        grid.SetSize(6, 30);
        grid.resize(500, 200);
        grid.show();
    }
    // The point is in viewport coordinates and follows the present scroll position, so it has to
    // be asked for again after scrolling. It suits view(), which receives the mouse events.
    QPoint at(int col, int row) const { return grid.CellRect(col, row).center(); }
    QWidget* view() { return grid.viewport(); }
};

TEST(SheetGrid, CellsAreFoundWherePaintedAlsoScrolled) {
    ShownGrid g;
    for (TCell c : {TCell{0, 0}, TCell{1, 1}, TCell{3, 2}, TCell{4, 7}}) {
        const TCell found = g.grid.MouseToCell(g.at(c.Col, c.Row));
        EXPECT_EQ(found, c) << c.Col << "," << c.Row;
    }
    EXPECT_EQ(g.grid.CellRect(1, 1), QRect(35, 18, 100, 18));
    // After scrolling, cell (2, 10) takes the place that (1, 1) had, right behind the fixed column
    // and row. Cells scrolled out, like (1, 5), answer with an empty rectangle.
    g.grid.ScrollTo(2, 10);
    EXPECT_EQ(g.grid.LeftCol(), 2);
    EXPECT_EQ(g.grid.TopRow(), 10);
    EXPECT_TRUE(g.grid.CellRect(1, 5).isEmpty());
    EXPECT_EQ(g.grid.CellRect(2, 10), QRect(35, 18, 100, 18));
    // The point (40, 20) is 5 pixels past the fixed column and 2 past the fixed row, so it falls
    // into the first scrolled cell.
    EXPECT_EQ(g.grid.MouseToCell(QPoint(40, 20)), (TCell{2, 10}));
    EXPECT_EQ(g.grid.MouseToCell(QPoint(10, 20)), (TCell{0, 10}));  // the fixed column stays
}

TEST(SheetGrid, TheMouseAndTheArrowsSelectABlock) {
    ShownGrid g;
    QSignalSpy pressed(&g.grid, &TSheetGrid::cellPressed);
    QTest::mouseClick(g.view(), Qt::LeftButton, {}, g.at(2, 3));
    EXPECT_EQ(g.grid.Selection(), (TCellRect{2, 3, 2, 3}));
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(pressed[0], (QList<QVariant>{2, 3}));
    // Shift keeps the cell of the plain click, (2, 3), as the anchor and stretches the block to
    // the clicked cell.
    QTest::mouseClick(g.view(), Qt::LeftButton, Qt::ShiftModifier, g.at(4, 5));
    EXPECT_EQ(g.grid.Selection(), (TCellRect{2, 3, 4, 5}));
    // A drag up and to the left: the anchor (3, 4) ends as the lower right corner, since the
    // selection is kept with its smaller column and row first.
    QTest::mousePress(g.view(), Qt::LeftButton, {}, g.at(3, 4));
    QTest::mouseMove(g.view(), g.at(1, 2));
    QTest::mouseRelease(g.view(), Qt::LeftButton, {}, g.at(1, 2));
    EXPECT_EQ(g.grid.Selection(), (TCellRect{1, 2, 3, 4}));
    // a fixed cell selects nothing
    QTest::mouseClick(g.view(), Qt::LeftButton, {}, g.at(0, 6));
    EXPECT_EQ(g.grid.Selection(), (TCellRect{1, 2, 3, 4}));

    // The rows are one sequence, each starting from the selection the one before left. The drag
    // ended at (1, 2), so Right gives (2, 2). Home goes to column 1, not to the fixed column 0,
    // and Left stays there; Shift with End stretches to the last column, 5. Reordering the rows
    // changes the expected results.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        TCellRect selection;
    } keys[] = {
        {Qt::Key_Right, Qt::NoModifier, {2, 2, 2, 2}},    {Qt::Key_Down, Qt::ShiftModifier, {2, 2, 2, 3}},
        {Qt::Key_Right, Qt::ShiftModifier, {2, 2, 3, 3}}, {Qt::Key_Home, Qt::NoModifier, {1, 3, 1, 3}},
        {Qt::Key_Left, Qt::NoModifier, {1, 3, 1, 3}},     {Qt::Key_End, Qt::ShiftModifier, {1, 3, 5, 3}},
    };
    for (const auto& k : keys) {
        QTest::keyClick(&g.grid, Qt::Key(k.key), k.mods);
        EXPECT_EQ(g.grid.Selection(), k.selection) << k.key;
    }
    // the owner sees keys first and may keep them
    g.grid.SetKeyDown([](QKeyEvent* e) { return e->modifiers() & Qt::ControlModifier; });
    QTest::keyClick(&g.grid, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(g.grid.Selection(), (TCellRect{1, 3, 5, 3}));
}

TEST(SheetGrid, AColumnIsSizedByItsBorderInTheFixedRow) {
    ShownGrid g;
    // QRect::right() is the last pixel inside the column, 134, so the border is at 135, which is
    // already the first pixel of column 2. The drag must still size column 1. The height 9 is the
    // middle of the fixed row.
    const QPoint border(g.grid.CellRect(1, 0).right() + 1, 9);
    QTest::mousePress(g.view(), Qt::LeftButton, {}, border);
    QTest::mouseMove(g.view(), border + QPoint(40, 0));
    QTest::mouseRelease(g.view(), Qt::LeftButton, {}, border + QPoint(40, 0));
    EXPECT_EQ(g.grid.ColWidths(1), 140);
    EXPECT_EQ(g.grid.ColWidths(2), 100);
    // Only the dragged column grows, from 100 to 140; the next keeps its width and moves from 135
    // to 175.
    EXPECT_EQ(g.grid.CellRect(2, 1).left(), 35 + 140);
}

}  // namespace
