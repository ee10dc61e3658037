// The cell-block dialog: the sheet, the four edges, the reading order with a picture of it, and the
// anchors. A block one row high can only be read along its row, one column wide only down its column.
#pragma once

#include "importscheme/ui/FrmBaseEditRange.h"

#include "importscheme/ImportSchema.h"

class QCheckBox;
class QRadioButton;

// The picture of the reading order: a 4 × 4 sheet whose first row and column are headers, and a line
// through the other cells in the order they are read, from a dot to an arrowhead.
class TReadOrderSample : public QWidget {
    Q_OBJECT
  public:
    explicit TReadOrderSample(QWidget* parent = nullptr);
    void SetOrder(TReadOrder order, THrzReadDirection hrz, TVrtReadDirection vrt);
    // The data cells (column, row from 0 among the three of each) in reading order.
    static QList<QPoint> Path(TReadOrder order, THrzReadDirection hrz, TVrtReadDirection vrt);
    QSize sizeHint() const override { return {97, 97}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    TReadOrder order_ = rdbColumns;
    THrzReadDirection hrz_ = rdhLeftToRight;
    TVrtReadDirection vrt_ = rdvTopToBottom;
};

class TfrmEditRange : public TfrmBaseEditRange {
    Q_OBJECT
  public:
    TfrmEditRange(TRange* range, TRawData* raw, bool isNew, TSchemeChanged changed,
                  QWidget* parent = nullptr);

    QComboBox* cbSource;
    QSpinBox* edtLeft;
    QSpinBox* edtRight;
    QSpinBox* edtTop;
    QSpinBox* edtBottom;
    QRadioButton* rbByColumns;
    QRadioButton* rbByRows;
    QRadioButton* rbLeftToRight;
    QRadioButton* rbRightToLeft;
    QRadioButton* rbTopToBottom;
    QRadioButton* rbBottomToTop;
    TReadOrderSample* pbSample;
    QCheckBox* chkAnchorLeft;
    QCheckBox* chkAnchorRight;
    QCheckBox* chkAnchorTop;
    QCheckBox* chkAnchorBottom;

  protected:
    void Fill() override;
    void Apply() override;

  private:
    void applyCoordinateRule();
    void repaintSample();
};
