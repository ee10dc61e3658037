// The printed cargo declaration's sheets, laid out from the declaration window's own layout table: each
// box of the window's pages at its place ("row,column,rows,columns" on the 24-column grid) scaled onto an
// A4 sheet, so that a box moved in the window moves on paper. The main sheet stacks the window's three
// pages (boxes 1 to 30 and A, the first goods item's boxes 31 to 49, boxes 50 to 54 with B, C and Д); an
// additional sheet has the heading boxes 1, 2, 3 and 7 and three goods items' boxes.
#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// A box of a sheet: its frame in millimetres from the sheet's top left corner, its number and printed
// title, the fields of each of its lines by name, and the grid it holds ("FV47": box 47's payments).
struct TSheetBox {
    QRectF Frame;
    QString Number;
    QString Title;
    QList<QStringList> Lines;
    QString Grid;
    // 0: a box of the declaration's heading; n: of the sheet's n-th goods item.
    int ItemSlot = 0;
};

struct TSheetLayout {
    QList<TSheetBox> Boxes;
    int ItemSlots = 0;
};

inline constexpr double kSheetWidthMm = 210;
inline constexpr double kSheetHeightMm = 297;
inline constexpr int kItemsPerAdditionalSheet = 3;

const TSheetLayout& MainSheetLayout();
const TSheetLayout& AdditionalSheetLayout();

// The sheets a declaration of this many goods items takes: the main sheet with the first item, and an
// additional sheet for every three items after it.
int SheetCount(int goodsItems);
