// The dialog every kind of range is edited in: where the range goes (table, field and its position there),
// how often it is read, and its text treatment; a panel below takes what the kind adds. OK applies the
// values and, when applying fails, shows why and stays open; "Обработка" applies them before the text
// treatment opens, so that it works on what the user sees.
#pragma once

#include "importscheme/ui/SchemeDialogs.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

class TfrmBaseEditRange : public QDialog {
    Q_OBJECT
  public:
    TfrmBaseEditRange(TRange* range, TRawData* raw, TSchemeChanged changed, QWidget* parent = nullptr);

    QComboBox* cbDataSet;
    QComboBox* cbField;
    QSpinBox* edtRepeatCount;
    QLabel* lblRepeatCount;
    QComboBox* cbIndex;
    QPushButton* btnPreprocess;
    QWidget* pnlOptions;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Shows the dialog modally: whether it closed with OK.
    bool Run();

    void accept() override;

  protected:
    // The kind's values; each ends with the base's.
    virtual void Fill();
    virtual void Apply();
    void FillBase();
    void ApplyBase();
    QVBoxLayout* options() const { return optionsLayout_; }

    TRange* range_;
    TRawData* raw_;

  private:
    void fillFields();
    void fillIndexes();
    void preprocess();
    // Applies the values; when that fails, shows why and answers false.
    bool applied();
    TDataSetArea* chosenTable() const;
    TFieldArea* chosenField() const;

    TSchemeChanged changed_;
    QVBoxLayout* optionsLayout_;
    bool filled_ = false;
};
