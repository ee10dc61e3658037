// The window "Ссылка на документ": the document a field links to and the parameters passed with it. The
// browse button picks the document among the resources and proposes the parameters it declares.
#pragma once

#include "framework/document/Udocfld.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TLinkForm : public QDialog {
    Q_OBJECT
  public:
    explicit TLinkForm(QWidget* Owner = nullptr);

    bool Execute();
    // The resource picker on the edit's reference (a new one when empty); the memo then holds the
    // "LinkParams" of the chosen document's Default "Settings", else of its first page's. A file that is
    // no document is the document layer's error.
    void Browse();

    QLineEdit* EDoc;
    QPushButton* BBrowse;
    QPlainTextEdit* MParams;
    QPushButton* BCancel;
    QPushButton* BOk;
};

// The window on the field's "Link" and "LinkParams"; on OK "Link" is written and "LinkParams" written,
// or deleted when the memo is empty. True on OK.
bool EditLink(qor::TDocFld& Fld, QWidget* Owner = nullptr);
