// The dialog of a generated value: its start, its step and whether it grows or falls, and how many values
// it gives (0 for as many as the field needs, stored as 65535).
#pragma once

#include "importscheme/ui/FrmBaseEditRange.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QRadioButton;

class TfrmEditSchemaVariable : public TfrmBaseEditRange {
    Q_OBJECT
  public:
    TfrmEditSchemaVariable(TRange* range, TRawData* raw, bool isNew, TSchemeChanged changed,
                           QWidget* parent = nullptr);

    QLineEdit* edtStartValue;
    QSpinBox* edtStep;
    QGroupBox* rgProgression;
    // "нет", "возрастание", "убывание"
    QRadioButton* Progression(int index) const;
    int ProgressionIndex() const;

    static constexpr int kMaxCount = 65535;

  protected:
    void Fill() override;
    void Apply() override;

  private:
    void updateStep();
    QButtonGroup* progression_;
};
