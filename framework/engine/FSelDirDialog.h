// The folder picker: a tree of the file system's folders, a new folder under the selected one, Delete of
// the selected folder after a confirmation; OK only while a real folder is selected.
#pragma once

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeView;

class TSelDirFrm : public QDialog {
    Q_OBJECT
  public:
    explicit TSelDirFrm(QWidget* parent = nullptr);

    QPushButton* BitBtn1;  // OK
    QPushButton* BitBtn2;  // Cancel
    QTreeView* ShellTV;
    QLabel* Label1;
    QToolButton* NewFolderBtn;

    // The selected folder's real path, "" when none.
    QString SelectedFolder() const;
    // Selects the folder in the tree (expanding its parents); false when it is not a folder.
    bool SelectFolder(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShellTVFolderSelected();
    void NewFolderBtnClick();
    void DeleteSelectedFolder();

    QFileSystemModel* model_;
};
