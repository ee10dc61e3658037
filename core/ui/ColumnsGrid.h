// The columns grid: a draw grid that shows a list through events, and tells OnSelectCell when a cell
// is to become current (the handler may refuse it). The list's owner fires the event itself after it
// has rebuilt the grid, so the cell editor follows the current cell.
#pragma once

#include "core/ui/DrawGrid.h"

#include <functional>

class TColumnsGrid : public TDrawGrid {
    Q_OBJECT
  public:
    explicit TColumnsGrid(QWidget* parent = nullptr);

    // Asks OnSelectCell about the cell; true when there is no handler or it agrees.
    bool SelectCell(int col, int row);

    std::function<void(TColumnsGrid* grid, int col, int row, bool& canSelect)> OnSelectCell;
};
