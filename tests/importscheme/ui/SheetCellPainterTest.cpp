// A sheet cell painted into an image: its shade by the ranges over it, the outlines, and the markers of
// the selected item.
#include "importscheme/ui/SheetCellPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "SchemeFixture.h"

namespace {

// The pixel probes in the tests rest on this size: 60 by 18 pixels puts the last column of the
// cell at x = 59 and its last row at y = 17.
const QRect kCell(0, 0, 60, 18);

// Paints one cell alone into an image of its own size. The magenta ground matches none of the
// shades and line colours the tests expect, so a pixel the painter leaves out fails the comparison
// instead of passing by chance.
QImage paint(const TSheetCell& cell) {
    QImage image(kCell.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    PaintSheetCell(painter, kCell, cell);
    return image;
}

// The sheet name must equal the one SchemeFixture::block gives its ranges, or no marker would
// match the cell. The covering ranges are handed in rather than looked up, so a test must list
// them itself; the outlines depend on them as well as on the current item.
TSheetCell cellAt(int col, int row, std::vector<TRange*> covering, TSchemaItem* current = nullptr) {
    TSheetCell c;
    c.Col = col;
    c.Row = row;
    c.Sheet = "Лист1$";
    c.Covering = std::move(covering);
    c.Current = current;
    return c;
}

// Flattens the markers into strings for one comparison. A triangle becomes a sign of its own, so a
// triangle where a number is expected shows up as a difference.
QStringList markerTexts(const TSheetCell& cell) {
    QStringList texts;
    for (const TCellMarker& m : CellMarkers(cell))
        texts << (m.kind == TCellMarker::Triangle ? QString("▶") : m.text);
    return texts;
}

TEST(SheetCellPainter, TheShadeFollowsHowManyRangesCoverTheCell) {
    SchemeFixture s;
    TFieldArea* f = s.field(s.goods, 0);
    // Three blocks with the same bounds 1..3 let one cell be covered up to three times. The cell
    // (2, 2) used below lies inside them, off their edges, so no outline falls on the probed
    // pixels.
    std::vector<TRange*> over{s.block(f, 1, 1, 3, 3), s.block(f, 1, 1, 3, 3), s.block(f, 1, 1, 3, 3)};
    struct Case {
        int covering;
        bool selected;
        QColor shade;
    } cases[] = {
        {0, true, QColor(0, 85, 153)},    {1, false, QColor(240, 240, 240)},
        {1, true, QColor(166, 202, 240)}, {2, false, QColor(224, 224, 224)},
        {2, true, QColor(150, 170, 208)}, {3, false, QColor(208, 208, 208)},
        {3, true, QColor(150, 170, 208)},
    };
    for (const Case& c : cases) {
        // Takes the first c.covering of the three blocks. Unselected shades drop by 16 with each
        // further range: 240, 224, 208. Selected cells stop changing at two ranges, so two and
        // three share one colour.
        TSheetCell cell = cellAt(2, 2, {over.begin(), over.begin() + c.covering});
        cell.Selected = c.selected;
        const QImage image = paint(cell);
        EXPECT_EQ(image.pixelColor(30, 9), c.shade) << c.covering << " " << c.selected;
        // silver lines along the right and bottom edges
        EXPECT_EQ(image.pixelColor(59, 5), QColor(192, 192, 192));
        EXPECT_EQ(image.pixelColor(20, 17), QColor(192, 192, 192));
    }
}

TEST(SheetCellPainter, OutlinesAreGrayBlueForTheSelectedBlockNavyForItsField) {
    SchemeFixture s;
    TFieldArea* f = s.field(s.goods, 0);
    // The block spans columns 2 to 4 and rows 2 to 4. Cell (2, 3) is in its first column but not
    // in its first row, so the left edge is drawn there and the top edge is not.
    TRange* block = s.block(f, 2, 2, 4, 4);
    struct Case {
        TSchemaItem* current;
        QColor left;  // the cell (2, 3) lies on both blocks' left edges
    } cases[] = {
        {nullptr, QColor(95, 95, 95)}, {block, QColor(0, 0, 255)},     {f, QColor(0, 0, 128)},
        {s.goods, QColor(0, 0, 128)},  {s.prices, QColor(95, 95, 95)},
    };
    // Blue needs the block itself to be current; navy stands for an owner of it, the field or the
    // field's table. A current item that does not own the block, such as the prices table, leaves
    // the outline gray as if nothing were selected.
    for (const Case& c : cases) {
        const QImage image = paint(cellAt(2, 3, {block}, c.current));
        EXPECT_EQ(image.pixelColor(0, 9), c.left);
        EXPECT_NE(image.pixelColor(30, 0), QColor(95, 95, 95));  // not the top edge of the block
    }
    // a cell in the middle draws no outline
    EXPECT_EQ(paint(cellAt(3, 3, {block})).pixelColor(0, 9), QColor(240, 240, 240));
}

TEST(SheetCellPainter, TheSelectedBlockShowsWhereReadingGoes) {
    SchemeFixture s;
    TRange* block = s.block(s.field(s.goods, 0), 2, 2, 4, 4);
    struct Case {
        TReadOrder order;
        THrzReadDirection hrz;
        TVrtReadDirection vrt;
        int col, row;
        bool alongRow;
        int direction;
    } cases[] = {
        {rdbColumns, rdhLeftToRight, rdvTopToBottom, 2, 2, false, 1},
        {rdbColumns, rdhLeftToRight, rdvBottomToTop, 2, 4, false, -1},
        {rdbRows, rdhLeftToRight, rdvTopToBottom, 2, 2, true, 1},
        {rdbRows, rdhRightToLeft, rdvTopToBottom, 4, 2, true, -1},
    };
    // Each case names the corner where reading starts. By columns from bottom to top, the block
    // 2..4 starts at (2, 4), and the triangle points up with direction -1; by rows from right to
    // left it starts at (4, 2) and points left.
    for (const Case& c : cases) {
        // The same block serves all the cases, so order and both directions are set afresh each
        // time; a value left from the case before would move the starting corner.
        block->SetReadOrder(c.order);
        block->SetHrzReadDirection(c.hrz);
        block->SetVrtReadDirection(c.vrt);
        const std::vector<TCellMarker> markers = CellMarkers(cellAt(c.col, c.row, {block}, block));
        ASSERT_EQ(markers.size(), 1u);
        EXPECT_EQ(markers[0].kind, TCellMarker::Triangle);
        EXPECT_EQ(markers[0].alongRow, c.alongRow);
        EXPECT_EQ(markers[0].direction, c.direction);
        const QImage image = paint(cellAt(c.col, c.row, {block}, block));
        // The triangle lies near the edge reading starts from. For reading to the left the probe
        // is mirrored to x = 50; in the other cases, the upward one included, it is x = 9.
        const int x = c.alongRow && c.direction < 0 ? 59 - 9 : 9;
        EXPECT_EQ(image.pixelColor(x, 9), QColor(0, 0, 255));
    }
    // A cell away from the starting corner gets no marker even though its block is selected.
    EXPECT_TRUE(CellMarkers(cellAt(3, 3, {block}, block)).empty());
}

TEST(SheetCellPainter, MembersShowTheirNumbersAndATableItsFieldNames) {
    SchemeFixture s;
    TFieldArea* name = s.field(s.goods, 0);
    name->SetCaption("Наименование товара");
    s.block(name, 1, 1, 1, 3);
    // The group is the second member of the field, after the block in column 1, and holds a single
    // range in column 2. The same cell therefore reads "(2)" when the field is current and "1"
    // when the group is, being the group's first member.
    TRange* group = name->Areas().Add();
    group->SetKind(rkGroup);
    TRange* inner = group->Areas().Add();
    inner->SetBounds(2, 1, 2, 3);
    inner->SetSourceDataSetName("Лист1$");
    // A range outside any field belongs to the unassigned table, whose cells show a question mark
    // instead of a field's caption.
    TRange* loose = s.schema.UnassignedRanges()->Areas().Add();
    loose->SetBounds(5, 1, 5, 1);
    loose->SetSourceDataSetName("Лист1$");
    struct Case {
        TSchemaItem* current;
        int col;
        QStringList texts;
    } cases[] = {
        {name, 1, {"1"}},
        {name, 2, {"(2)"}},
        {group, 2, {"1"}},
        {s.goods, 1, {"НАИМЕНОВАНИЕ ТОВАРА"}},
        {s.goods, 2, {"НАИМЕНОВАНИЕ ТОВАРА"}},
        {s.schema.UnassignedTable(), 5, {"?"}},
        {name, 3, {}},
    };
    // The covering list is left empty on purpose of the check: the markers come from the ranges
    // under the current item, not from the ranges handed in for shading. Column 3 has no range of
    // the field and gives no text.
    for (const Case& c : cases)
        EXPECT_EQ(markerTexts(cellAt(c.col, 1, {}, c.current)), c.texts) << c.col;
    // another sheet shows nothing
    TSheetCell elsewhere = cellAt(1, 1, {}, name);
    elsewhere.Sheet = "Другой$";
    EXPECT_TRUE(CellMarkers(elsewhere).empty());
    // the box is drawn on a pale ground in the cell's upper right
    const QImage image = paint(cellAt(2, 1, {inner}, name));
    // x = 57 is two pixels short of the cell's right edge, so the probe meets the ground of the
    // box and not the line at x = 59.
    EXPECT_EQ(image.pixelColor(57, 9), QColor(255, 255, 225));
}

}  // namespace
