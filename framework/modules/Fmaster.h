// The chooser of a new chart field's object ("Объекты графика"): an axis or a graph, stored as the
// field's "SubType" when the user applies.
#pragma once

#include "framework/document/Udocfld.h"

#include <QDialog>

class QPushButton;

class THistMasterForm : public QDialog {
    Q_OBJECT
  public:
    explicit THistMasterForm(QWidget* Owner = nullptr);

    void SetFld(qor::TDocFld* Fld) { fld_ = Fld; }
    // Shown modally; true when applied.
    bool Execute();

    QPushButton* BAxis;
    QPushButton* BGraph;
    QPushButton* BApply;
    QPushButton* BCancel;

  private:
    void Apply();

    qor::TDocFld* fld_ = nullptr;
};
