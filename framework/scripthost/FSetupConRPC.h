// The settings of the connection to the document server, as the user edits them.
#pragma once

#include <QDialog>

class QLineEdit;

class TSetConectForm : public QDialog {
    Q_OBJECT
  public:
    explicit TSetConectForm(QWidget* parent = nullptr);

    QLineEdit* ConStringEd = nullptr;
    QLineEdit* ConFuncEd = nullptr;
    QLineEdit* ServerEd = nullptr;
};
