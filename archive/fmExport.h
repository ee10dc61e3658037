// "Копирование записей из архивов": the folder the chosen documents of the archive browser are copied
// into, the archive folder to start with.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
namespace vcl {
class FolderEdit;
}

class TfmExport : public QDialog {
    Q_OBJECT
  public:
    explicit TfmExport(QWidget* parent = nullptr);

    QLabel* lblBaseDir = nullptr;
    vcl::FolderEdit* ediBaseDir = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnHelp = nullptr;

    // The archive folder in the box, modal; on "&Скопировать" the folder takes the box's text. True then.
    bool Execute(QString& folder);
    // The folder dialog changes the current folder: the work folder is made current again.
    void ediBaseDirAfterDialog();
};
