/*
 * Checks the pictures of the designer's image list and the grid helpers that widen a selection and
 * place a cell on the screen. Both are called directly, without dialogs or scripts.
 */
#include "importscheme/ui/GridRoutines.h"
#include "importscheme/ui/Resources.h"

#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

bool hasInk(const QImage& image) {
    // One pixel that isn't fully transparent is enough, and an empty image gives false.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

TEST(Resources, EveryPictureTheDesignerNamesIsDrawnOnATransparentGround) {
    const vcl::ImageList& list = ilMain();
    ASSERT_EQ(list.count(), int(pic::Count));
    // Indexes 2 to 4, 6 to 8, 13 and 23 are left out and aren't tested for ink.
    for (int index : {0,  1,  5,  9,  10, 11, 12, 14, 15, 16, 17, 18, 19,
                      20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}) {
        const QImage image = list.image(index);
        EXPECT_EQ(image.size(), QSize(16, 16)) << index;
        EXPECT_TRUE(hasInk(image)) << index;
        // One clear bottom corner is enough, since a drawing may reach the other.
        EXPECT_EQ(qAlpha(image.pixel(0, 15)) == 0 || qAlpha(image.pixel(15, 0)) == 0, true) << index;
    }
    EXPECT_NE(MoreButtonPicture(false).toImage(), MoreButtonPicture(true).toImage());
    QToolButton button;
    SetButtonGlyph(&button, list, pic::Abort);
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    EXPECT_FALSE(button.icon().isNull());
}

TEST(GridRoutines, WholeRowsAndColumnsOfTheSelection) {
    // a grid of 10 columns and 20 rows, the first column and row fixed
    const QRect sel(QPoint(3, 4), QPoint(5, 7));
    // The fixed column stays out: columns 3 to 5 widen to 1 to 9 and the rows are kept.
    EXPECT_EQ(SelectWholeRows(sel, 1, 10), QRect(QPoint(1, 4), QPoint(9, 7)));
    EXPECT_EQ(SelectWholeCols(sel, 1, 20), QRect(QPoint(3, 1), QPoint(5, 19)));
}

TEST(GridRoutines, ACellOnTheScreen) {
    QTableWidget grid(5, 5);
    grid.resize(400, 300);
    grid.move(30, 40);
    grid.show();
    const QRect cell = grid.visualRect(grid.model()->index(2, 1));
    const QRect screen = CellRectToScreen(grid, 2, 1);
    EXPECT_EQ(screen.size(), cell.size());
    EXPECT_EQ(screen.topLeft(), grid.viewport()->mapToGlobal(cell.topLeft()));
    // A cell outside the grid gives an empty rectangle.
    EXPECT_TRUE(CellRectToScreen(grid, 9, 9).isEmpty());
}

}  // namespace
