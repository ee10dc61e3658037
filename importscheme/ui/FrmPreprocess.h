// The text treatment of a range's values: what is cut from the start and the end (a count of characters or
// up to a fragment), what is added, and whether the text is read as a date. A sample of the range's own
// values shows the effect of every change at once. The dialog works on a copy of the rules; OK gives it to
// the range.
#pragma once

#include "importscheme/Preprocess.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TRange;
class TRawData;

class TfrmPreprocess : public QDialog {
    Q_OBJECT
  public:
    TfrmPreprocess(TRange* range, TRawData* raw, QWidget* parent = nullptr);

    QRadioButton* rbCutBPos;
    QSpinBox* edtCutB;
    QRadioButton* rbCutBStr;
    QLineEdit* edtBPos;
    QRadioButton* rbCutEPos;
    QSpinBox* edtCutE;
    QRadioButton* rbCutEStr;
    QLineEdit* edtEPos;
    QLineEdit* edtPrefix;
    QLineEdit* edtPostfix;
    QCheckBox* chkAsDate;
    QComboBox* cbDateOrder;
    QComboBox* edtSource;
    QLineEdit* edtResult;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    const TPreprocessRules& WorkingCopy() const { return rules_; }
    bool Run();
    // "Обрезать по выделенному": the counts cut what lies before and after the selected part of the sample.
    void CutBySelection();
    // The texts the range gives, in reading order, empty ones left out; a row of digits when there are none.
    static QStringList Samples(const TRange& range, const TRawData* raw);

    void accept() override;

  private:
    void fill();
    void changed();
    // enabled: the box the user's choice of a method enabled, which takes the focus.
    void methodsChanged(QWidget* enabled = nullptr);

    TRange* range_;
    TPreprocessRules rules_;
    bool filling_ = false;
};
