// The window "Свойства стрелок": whether a line draws an arrow head at its start and at its end, and the
// length and width of each head.
#pragma once

#include "framework/document/Udocfld.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class THandy;

class TArrowsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TArrowsForm(QWidget* Owner = nullptr);

    bool Execute();

    QCheckBox* CBFrom;
    QCheckBox* CBTo;
    THandy* EFromLen;
    THandy* EFromOpen;
    THandy* EToLen;
    THandy* EToOpen;
    QPushButton* BOk;
    QPushButton* BCancel;
};

// The window on the field's arrow properties (length 8 and width 4 for those it lacks); on OK all six are
// written. True on OK.
bool EditArrows(qor::TDocFld& Fld, QWidget* Owner = nullptr);
