/*
 * Stretches grid selections to whole rows or columns and maps a cell to screen coordinates.
 */
#include "importscheme/ui/GridRoutines.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>

QRect SelectWholeRows(const QRect& selection, int fixedCols, int colCount) {
    // QRect takes both corners as inclusive: with 1 fixed column of 10, rows 3 to 5 become (1,3)
    // to (9,5).
    return QRect(QPoint(fixedCols, selection.top()), QPoint(colCount - 1, selection.bottom()));
}

QRect SelectWholeCols(const QRect& selection, int fixedRows, int rowCount) {
    return QRect(QPoint(selection.left(), fixedRows), QPoint(selection.right(), rowCount - 1));
}

QRect CellRectToScreen(const QAbstractItemView& view, int row, int col) {
    const QAbstractItemModel* model = view.model();
    if (!model)
        return {};
    // visualRect is relative to the viewport, so the viewport, not the view, does the mapping.
    const QRect cell = view.visualRect(model->index(row, col));
    if (cell.isEmpty())
        return {};
    return QRect(view.viewport()->mapToGlobal(cell.topLeft()), cell.size());
}
