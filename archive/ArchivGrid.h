// The archive browser's table grid: the table grid over the kind's main table, whose cells show each
// field's display text (so that a field given a text of its own, an expression column, shows it), placed
// by the field's alignment at the cell's top, in the colours the window gives through OnCellColors on the
// window's own defaults. Ordering is the window's, by a double click on a title, not the grid's click.
// Rows under a condition are counted after the first paint.
#pragma once

#include "platform/widgets/ApolloGrid.h"

#include <functional>

class TArchivGrid : public TApolloGrid {
    Q_OBJECT
  public:
    explicit TArchivGrid(QWidget* parent = nullptr);

    // The row of the last mouse press: 0 the title row; and its column (data columns from 1).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }
    // The record of the selected row as last drawn.
    std::function<void(uint32_t rec)> OnSelectedRowDrawn;
    // The look of a column's title: its font and colour, and whether it shows the sort marker.
    std::function<void(TColumnInf* column, QFont& font, QColor& colour, bool& sortMarker)> OnGetBtnParams;
    std::function<void(int key)> OnKeyUp;
    // The record of a data row on screen; 0 for the title row or a row without a record.
    uint32_t RecordAtRow(int row) const;
    // The text a data cell shows (data columns and rows from 1); empty for a row without a record.
    QString CellText(int col, int row);

  protected:
    bool IsSortableColumn(TColumnInf* column) override;
    void DrawDataCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void DrawTitleCell(int col, const QRect& rect, QPainter& painter) override;

  private:
    // The text of the column on the table's current record, and the alignment it is drawn with.
    static QString currentText(TColumnInf& column, Qt::Alignment& alignment);
    int mouseRow_ = -1;
    int mouseCol_ = -1;
};
