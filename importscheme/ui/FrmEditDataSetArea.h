// The dialog of a target table: its caption and file, and three commands that change the scheme at once,
// whether the dialog then ends with OK or not: the fields from a DBF table's structure, their captions
// from a text file, and the table's extended properties.
#pragma once

#include "importscheme/ui/SchemeDialogs.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmEditDataSetArea : public QDialog {
    Q_OBJECT
  public:
    TfrmEditDataSetArea(TDataSetArea* table, TSchemeChanged changed, QWidget* parent = nullptr);

    QLineEdit* edtCaption;
    QLineEdit* edtName;
    QPushButton* btnBrowse;
    QPushButton* btnLoadStruct;
    QPushButton* btnLoadCaptions;
    QPushButton* btnExProps;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void accept() override;

  private:
    void browse();
    void loadStructure();
    void loadCaptions();
    // The main window hears of the change; without one the user is told.
    void told(const QString& message);
    void updateCaption();

    TDataSetArea* table_;
    TSchemeChanged changed_;
};

// The file the user picks in an open dialog; empty when he cancels.
QString ChooseFileToOpen(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                         const QString& preset);
