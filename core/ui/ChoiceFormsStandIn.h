// Stand-ins for the two shared windows of the choice dialogs that start-up makes once for the whole run,
// the print-columns window and the number entry window, until their own forms land. They are made and
// kept; nothing shows them yet.
#pragma once

#include <QDialog>

class TFrmSetPrinter : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmSetPrinter(QWidget* parent = nullptr);
};

class TfrmForVal : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmForVal(QWidget* parent = nullptr);
};
