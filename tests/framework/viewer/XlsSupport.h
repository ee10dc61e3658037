// A workbook's first sheet read back with FreeXL: each row's cells as texts, a number as "=<value>", an
// empty cell as "", and "<error N>" when FreeXL refuses the file.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <freexl.h>

namespace viewertest {

// Failures come back as cell text instead of an exception, so a comparison with the expected rows
// fails and shows the reason.
inline QList<QStringList> ReadXls(const QString& file) {
    const void* handle = nullptr;
    if (const int rc = freexl_open(file.toUtf8().constData(), &handle); rc != FREEXL_OK)
        return {{QStringLiteral("<error %1>").arg(rc)}};
    QList<QStringList> rows;
    unsigned int rowCount = 0;
    unsigned short colCount = 0;
    // A sheet must be active before its dimensions and cells can be read. The && keeps that order
    // and skips the dimensions when selecting fails.
    if (freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
        freexl_worksheet_dimensions(handle, &rowCount, &colCount) == FREEXL_OK) {
        for (unsigned int r = 0; r < rowCount; ++r) {
            QStringList cells;
            for (unsigned short c = 0; c < colCount; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                    cells << QStringLiteral("<bad cell>");
                    continue;
                }
                switch (v.type) {
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                        // fromUtf8 copies the text, so the cell stays valid after freexl_close
                        // releases the workbook's memory.
                        cells << QString::fromUtf8(v.value.text_value);
                        break;
                    case FREEXL_CELL_INT:
                        // Whole and fractional numbers get the same "=" prefix, so a caller need
                        // not know which kind FreeXL reports: -3 reads as "=-3" and 12.5 as
                        // "=12.5".
                        cells << QStringLiteral("=%1").arg(v.value.int_value);
                        break;
                    case FREEXL_CELL_DOUBLE:
                        cells << QStringLiteral("=%1").arg(v.value.double_value);
                        break;
                    case FREEXL_CELL_NULL:
                        // A null QString compares equal to "", which is how the expected rows
                        // write an empty cell.
                        cells << QString();
                        break;
                    default:
                        cells << QStringLiteral("<type %1>").arg(v.type);
                }
            }
            rows << cells;
        }
    } else {
        rows << QStringList{QStringLiteral("<no sheet>")};
    }
    // Reached with or without a readable sheet, so a handle that was opened is released on both
    // paths.
    freexl_close(handle);
    return rows;
}

}  // namespace viewertest
