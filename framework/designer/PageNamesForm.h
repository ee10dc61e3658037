// A borderless list of page names; a double click on one closes it with OK.
#pragma once

#include <QDialog>

class QListWidget;

class TPageNamesForm : public QDialog {
    Q_OBJECT
  public:
    explicit TPageNamesForm(QWidget* Owner = nullptr);
    QListWidget* LBNames;
};
