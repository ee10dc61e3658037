// The list of documents a job has gathered, one line per document, each ticked to be kept in the job. In
// mode 0 (a conversion) the user picks where the electronic copy goes: drive A or B, or any folder, with
// the question whether to show the copy afterwards; closing checks the lines for kinds a declaration may
// hold once and for documents asked twice. In mode 1 the user confirms or cancels the job (deleting or
// restoring the documents ticked); closing is not checked.
#pragma once

#include "model/linkeddocs/Idents.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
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

    int Mode() const { return mode_; }
    // Within each declaration's lines a kind outside the repeatable ones appears once, and no document
    // is asked twice; the user settles each finding. True when the window may close.
    bool CheckDuplicates();
    // The drive buttons' click (the button's tag is the letter) and the choice of any folder: the output
    // folder is set and the window closes with OK when the place is usable.
    void DriveClick(QPushButton* button);
    void AnyDriveClick();

    // Where the copy goes (stored form); at first the last one used.
    QString OutputFolder;
    const QStringList Strings;

    QWidget* pnlConvert = nullptr;
    QWidget* pnlOther = nullptr;
    QLabel* lblAfter = nullptr;
    QPushButton* btnDiskA = nullptr;
    QPushButton* btnDiskB = nullptr;
    QPushButton* btnAnyDisk = nullptr;
    QPushButton* bnCancelConvert = nullptr;
    QCheckBox* cbShowECopy = nullptr;

    // Slots whose documents may come more than once under one declaration.
    static const QList<int>& RepeatableSlots();
    // Closing: the checks and what the window remembers.
    void done(int result) override;

  private:
    QList<TIdentPtr> idents_;
    int mode_ = 0;
    bool closeWithCancel_ = false;
};
