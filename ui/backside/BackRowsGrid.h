// The row grid of the back-side editor: the table grid over the temporary table, with the rows that are
// printed on the back side (SKIP_PRT false) drawn on yellow, the others in the grid's colour.
#pragma once

#include "platform/widgets/ApolloGrid.h"

#include <QColor>

class TBackRowsGrid : public TApolloGrid {
    Q_OBJECT
  public:
    using TApolloGrid::TApolloGrid;

    // The background of the rows of a record that is not selected.
    QColor RowBackground(uint32_t rec);

  protected:
    void DrawDataCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) override;
};
