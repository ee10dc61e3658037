// The dialog "Инициализация..." that asks, when the program runs from a read-only medium, for the folder
// where the program's user files are to be kept. The folder edit only opens the folder dialog (which
// may make a new folder); OK goes on with it, "Выход" ends the start.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
namespace vcl {
class FolderEdit;
}

class TTestPathForm : public QDialog {
    Q_OBJECT
  public:
    explicit TTestPathForm(QWidget* parent = nullptr);

    // Shows the dialog with the folder proposed; true with the chosen folder (stored form, trailing "\")
    // on OK, false on "Выход" or the close box.
    bool Execute(QString& folder);

    QLabel* MsgLabel = nullptr;
    QLabel* Label2 = nullptr;
    vcl::FolderEdit* PathEdit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
};
