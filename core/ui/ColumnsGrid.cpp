#include "core/ui/ColumnsGrid.h"

TColumnsGrid::TColumnsGrid(QWidget* parent) : TDrawGrid(parent) {}

bool TColumnsGrid::SelectCell(int col, int row) {
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, col, row, canSelect);
    return canSelect;
}
