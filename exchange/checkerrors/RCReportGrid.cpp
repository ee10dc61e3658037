/*
 * Paints the cells of the error grid from the records themselves. DrawDataCell moves the engine to
 * the record behind the row, reads the mark, the level and the text, and moves it back.
 * MarkSaysCorrected and ReportCellLook turn what was read into colours and font flags without
 * touching the table. The owner must set the mark field, level field and critical level to match
 * the open table.
 */
#include "exchange/checkerrors/RCReportGrid.h"

#include "core/data/EngineText.h"
#include "platform/vcl/Dataset.h"
#include "platform/xbase/Sx.h"

#include <QPainter>

using namespace Qt::Literals::StringLiterals;

// Later rules overwrite earlier ones, so their order is the priority: a corrected critical error
// ends green, not red, and the level column keeps the button face even in the current row.
TReportCellLook ReportCellLook(const TReportCellInput& in, const QColor& base, const QColor& text,
                               const QColor& button) {
    TReportCellLook look{base, text, false, false};
    if (in.Critical)
        look.Text = QColor(Qt::red);
    if (in.Corrected) {
        look.Text = QColor(Qt::darkGreen);
        look.StrikeOut = true;
    }
    if (in.Current)
        look.Background = QColor(0xC0, 0xC0, 0xC0);
    if (in.LevelColumn) {
        look.Background = button;
        look.Bold = true;
    }
    return look;
}

bool MarkSaysCorrected(char fieldType, const QString& text) {
    const QString value = text.trimmed();
    switch (fieldType) {
        case 'N':
        case 'F':
        case 'I':
        case 'B':
            // Text that is no number converts to 0 and counts as not corrected; "0.00" does too,
            // while "1" is corrected.
            return value.toDouble() != 0.0;
        case 'L':
            return value.compare(u"T"_s, Qt::CaseInsensitive) == 0 ||
                   value.compare(u"Y"_s, Qt::CaseInsensitive) == 0;
        default:
            return value == u"T";
    }
}

TRCReportGrid::TRCReportGrid(QWidget* parent) : TApolloGrid(parent) {
    SetDefaultRowHeight(17);
}

void TRCReportGrid::resizeEvent(QResizeEvent* event) {
    SetDefaultRowHeight(17);
    TApolloGrid::resizeEvent(event);
}

void TRCReportGrid::DrawDataCell(int col, int row, const QRect& rect, TGridDrawState state,
                                 QPainter& painter) {
    const int k = row - TopRow();
    TColumnInf* column = col >= 1 ? Columns().ColumnInfAt(col - 1) : nullptr;
    vcl::TableDataset* table = Table();
    if (!table || !table->active() || !column || k < 0 || k >= int(RowBuffer().size())) {
        TApolloGrid::DrawDataCell(col, row, rect, state, painter);
        return;
    }
    TReportCellInput in;
    QString text;
    {
        // Painting must leave the engine as it was. The record is put back before the area,
        // because sx_Go acts on the selected area, and the column's text is read while the row's
        // record is still current.
        const int previous = sx_Select(table->workArea());
        const uint32_t back = sx_RecNo();
        sx_Go(RowBuffer()[size_t(k)]);
        const std::string mark = MarkField.toStdString();
        if (!MarkField.isEmpty() && sx_FieldNum(mark) != 0)
            in.Corrected =
                MarkSaysCorrected(sx_FieldType(mark).c_str()[0], FromEngineText(sx_GetString(mark)));
        const std::string levelField = LevelField.toStdString();
        if (RedRows && !LevelField.isEmpty() && sx_FieldNum(levelField) != 0) {
            // Levels are compared as text: with a critical level of 3, "3" and "!" turn red but
            // "03" does not.
            const QString level = FromEngineText(sx_GetTrimString(levelField));
            in.Critical = level == u"!" || (CriticalLevel != 0 && level == QString::number(CriticalLevel));
        }
        text = column->GetValueText();
        sx_Go(back);
        sx_Select(previous);
    }
    in.Current = row == Row();
    in.LevelColumn = column->ColumnName.compare(LevelField, Qt::CaseInsensitive) == 0;
    const TReportCellLook look =
        ReportCellLook(in, palette().color(QPalette::Base), palette().color(QPalette::Text),
                       palette().color(QPalette::Button));
    painter.save();
    painter.fillRect(rect, look.Background);
    QFont f = font();
    f.setStrikeOut(look.StrikeOut);
    f.setBold(look.Bold);
    painter.setFont(f);
    painter.setPen(look.Text);
    painter.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}
