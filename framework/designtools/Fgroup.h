// The window "Свойства группы": the layout of a group held on its master field: the members in order
// ("Slaves"), the orientation, the alignment, the fixed height and width and the five margins.
#pragma once

#include "framework/document/Udocfld.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class TRadioGroup;

class TGroupForm : public QDialog {
    Q_OBJECT
  public:
    explicit TGroupForm(QWidget* Owner = nullptr);

    // The controls take the field's group properties (0 for those it lacks); "Применить" writes them all
    // back into it. The field is not owned and must outlive the window.
    void SetFld(qor::TDocFld* Fld);
    bool Execute();

    QSpinBox* SELeft;
    QSpinBox* SETop;
    QSpinBox* SERight;
    QSpinBox* SEBottom;
    QSpinBox* SEInter;
    QListWidget* LBSlaves;
    QPushButton* BUp;
    QPushButton* BDown;
    TRadioGroup* RGOrientation;
    TRadioGroup* RGAlign;
    QCheckBox* CBHeightFixed;
    QCheckBox* CBWidthFixed;
    QPushButton* BApply;
    QPushButton* BCancel;

  private:
    void MoveMember(int Step);
    void Apply();

    qor::TDocFld* fld_ = nullptr;
};
