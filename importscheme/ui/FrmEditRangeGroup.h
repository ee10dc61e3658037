// The dialog of a group of ranges: whether its members' values join into one row (side by side) or one
// column (one after another), and how often the group is read.
#pragma once

#include "importscheme/ui/FrmBaseEditRange.h"

class QRadioButton;

class TfrmEditRangeGroup : public TfrmBaseEditRange {
    Q_OBJECT
  public:
    TfrmEditRangeGroup(TRange* range, TRawData* raw, bool isNew, TSchemeChanged changed,
                       QWidget* parent = nullptr);

    QRadioButton* rbToRow;
    QRadioButton* rbToCol;

  protected:
    void Fill() override;
    void Apply() override;
};
