// The list of documents a job has gathered, one line per document, each ticked to be kept in the job;
// in mode 1 the user confirms or cancels the job (deleting or restoring the documents ticked).
#pragma once

#include "exchange/docs/Idents.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QWidget;

class TfrmChoiceLinkedDocs : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmChoiceLinkedDocs(QWidget* parent = nullptr);

    // Mode 1: the confirm and cancel buttons; closing is not validated.
    void SetMode(int mode);
    // A line for the identity; its tick is the identity's Ticked.
    void AddLine(const QString& text, const TIdentPtr& ident);
    // Every line ticked, then modal: QDialog::Accepted on the confirm button.
    int ShowModal();

    QListWidget* cListDocs = nullptr;
    QPushButton* bnConvert = nullptr;
    QPushButton* bnCancel = nullptr;

  private:
    QList<TIdentPtr> idents_;
    int mode_ = 0;
};
