// The small path dialog "Выбор пути...": a folder list with "Выбрать" and "Отмена", by which start-up
// lets the user pick the shared-files or the archive folder. The path goes in as the start folder and
// comes back as the chosen folder with a trailing "\", in the stored form.
#pragma once

#include <QDialog>

class QPushButton;
class TDirectoryList;

class TfrmGetP : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGetP(QWidget* parent = nullptr);

    QString Path;
    bool Chosen = false;

    // Shows the dialog under caption ("Выбор пути..." when empty) on folder; true with the chosen folder.
    bool Execute(const QString& caption, QString& folder);

    TDirectoryList* DirectoryListBox1 = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnCancel = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
};
