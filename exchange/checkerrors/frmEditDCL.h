// The correction dialog "Исправление электронной копии ГТД": the value the copy holds now, the value to
// write (which the user may edit), and where to write it: into the electronic copy, into the archived
// document, or both.
#pragma once

#include "ui/kit/GetForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TfrmEditDCL : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmEditDCL(QWidget* parent = nullptr);

    // True on OK: the edited value and, when the choices are shown, the two choices come back.
    bool Execute(const QString& fromDeclaration, QString& correctValue, bool& inCopy, bool& inArchive,
                 bool showChoices);

    QLineEdit* edDecl = nullptr;
    QLineEdit* edVerno = nullptr;
    QCheckBox* cbInCopy = nullptr;
    QCheckBox* cbInArchive = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
