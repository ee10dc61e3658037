#include "ui/backside/BackRowsGrid.h"

#include "platform/vcl/Dataset.h"
#include "platform/widgets/GridLook.h"
#include "platform/xbase/Sx.h"

#include <QPainter>

QColor TBackRowsGrid::RowBackground(uint32_t rec) {
    vcl::TableDataset* table = Table();
    if (!table || !table->active() || rec == 0 || !table->findField(QStringLiteral("SKIP_PRT")))
        return palette().color(QPalette::Base);
    const int before = sx_Select(table->workArea());
    const uint32_t at = sx_RecNo();
    sx_Go(rec);
    const bool onFront = sx_GetLogical("SKIP_PRT");
    sx_Go(at);
    sx_Select(before);
    return onFront ? palette().color(QPalette::Base) : QColor(Qt::yellow);
}

void TBackRowsGrid::DrawDataCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) {
    const int k = row - TopRow();
    TColumnInf* column = Columns().ColumnInfAt(col - 1);
    if (state.Selected || !column || k < 0 || k >= int(RowBuffer().size()) || !Table() || !Table()->active())
        return TApolloGrid::DrawDataCell(col, row, rect, state, painter);
    const uint32_t rec = RowBuffer()[size_t(k)];
    const QColor background = RowBackground(rec);
    if (background == palette().color(QPalette::Base))
        return TApolloGrid::DrawDataCell(col, row, rect, state, painter);
    // A row printed on the back side: its own background under the grid's text.
    const int before = sx_Select(Table()->workArea());
    sx_Go(rec);
    const QString text = column->GetValueText();
    sx_Select(before);
    painter.fillRect(rect, background);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    DrawWrappedCellText(painter, rect, text, column->Alignment);
}
