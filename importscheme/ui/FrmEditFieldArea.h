// The dialog of a target field: its caption, table, name, type, size and decimals, and its flags. A type
// without a size shows 0 and gives the size back when the type changes to one with a size again.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TFieldArea;

class TfrmEditFieldArea : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmEditFieldArea(TFieldArea* field, QWidget* parent = nullptr);

    QLineEdit* edtCaption;
    QComboBox* cbDataSet;
    QLineEdit* edtName;
    QComboBox* cbType;
    QSpinBox* edtSize;
    QSpinBox* edtPrecision;
    QCheckBox* chkKeyField;
    QCheckBox* cbReadOnly;
    QCheckBox* chkAutoFill;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    bool Run();
    void accept() override;

  private:
    void typeChanged();
    void apply();

    TFieldArea* field_;
    int rememberedSize_ = -1;
};
