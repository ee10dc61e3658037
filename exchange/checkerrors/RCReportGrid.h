// The error list of the check-error report: a table grid that draws its rows by what each error says of
// itself. Corrected errors are green and struck out, errors of the critical level red (never in mode 1),
// the current row silver, and the error-level column bold on the button face.
#pragma once

#include "platform/widgets/ApolloGrid.h"

#include <QColor>

// How one cell is drawn.
struct TReportCellLook {
    QColor Background;
    QColor Text;
    bool StrikeOut = false;
    bool Bold = false;
};

// The window's colours (base, text, button face) and what the record says.
struct TReportCellInput {
    bool Current = false;    // the cell is in the current row
    bool Corrected = false;  // the mark field is true
    bool Critical = false;   // the level is the critical level or "!" (modes 0 and 2 only)
    bool LevelColumn = false;
};

TReportCellLook ReportCellLook(const TReportCellInput& in, const QColor& base, const QColor& text,
                               const QColor& button);

// Whether a mark field's value says "corrected": a non-zero number, a true logical or the text "T".
bool MarkSaysCorrected(char fieldType, const QString& text);

class TRCReportGrid : public TApolloGrid {
    Q_OBJECT
  public:
    explicit TRCReportGrid(QWidget* parent = nullptr);

    // What the rows are read with: the mode's mark and level fields, the critical level (0 for none).
    QString MarkField;
    QString LevelField;
    int CriticalLevel = 0;
    bool RedRows = true;  // off in mode 1

  protected:
    // The rows keep the height of one line of the report font whatever the grid's size.
    void resizeEvent(QResizeEvent* event) override;
    void DrawDataCell(int col, int row, const QRect& rect, TGridDrawState state, QPainter& painter) override;
};
