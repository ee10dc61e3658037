// What the designer does to its sheet grid's selection and where a cell of it lies on the screen. A
// selection is a rectangle of grid columns (x) and rows (y), fixed ones counted too.
#pragma once

#include <QRect>

class QAbstractItemView;

// The selection's rows, from the first non-fixed column to the last.
QRect SelectWholeRows(const QRect& selection, int fixedCols, int colCount);
// The selection's columns, from the first non-fixed row to the last.
QRect SelectWholeCols(const QRect& selection, int fixedRows, int rowCount);
// The cell's rectangle in screen coordinates; empty when the view does not show it.
QRect CellRectToScreen(const QAbstractItemView& view, int row, int col);
