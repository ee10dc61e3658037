// How the designer paints a cell of its sheet grid: the shade of a cell by how many ranges of the current
// sheet cover it, the outlines of those ranges, and the markers of the selected item: the reading
// direction of a cell block, the member numbers of a field or group, the field names of a table's blocks.
#pragma once

#include "importscheme/ImportSchema.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;

struct TSheetCell {
    int Col = 0;
    int Row = 0;
    QString Text;
    bool Fixed = false;
    bool Selected = false;
    // the ranges of the current sheet over the cell, and the selected tree item (may be null)
    std::vector<TRange*> Covering;
    TSchemaItem* Current = nullptr;
    QString Sheet;
};

// A marker in the cell: the triangle of the current block or a box with a text.
struct TCellMarker {
    enum Kind { Triangle, NumberBox, NameBox } kind = Triangle;
    QString text;
    // where the triangle points: +1 along the row or column, -1 against; `alongRow` for rdbRows
    bool alongRow = false;
    int direction = 1;
};

// The background of a data cell by covering count and selection, and its text colour.
QColor CellBackground(int covering, bool selected);
QColor CellTextColor(int covering, bool selected);

std::vector<TCellMarker> CellMarkers(const TSheetCell& cell);
void PaintSheetCell(QPainter& painter, const QRect& rect, const TSheetCell& cell);
