// The resource picker "Выбрать ресурс": the designer's user chooses a file among the resource folders
// (or anywhere on the mapped drives), adds a file from elsewhere by copying it into the shown folder, or
// deletes one. AddResource and ReplaceResource open it and give the chosen file's reference.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TResourceForm : public QDialog {
    Q_OBJECT
  public:
    explicit TResourceForm(QWidget* parent = nullptr);

    // The folder box selects the folder that holds path; the file list shows path's folder (and selects
    // the file when path names one); the file type is the description with "*." and the extension, or
    // every file.
    void SetUp(const QString& path, const QString& extension, const QString& description);
    // The real path of the selected file; empty when none is selected.
    QString SelectedFile() const;
    const QString& Folder() const { return folder_; }

  private:
    void showFolder(const QString& folder, const QString& select = QString());
    void fillFiles(const QString& select);
    void fileChosen();
    void addFile();
    void deleteFile();

    QLineEdit* EFileName;
    QLineEdit* EResourceName;
    QListWidget* FileListBox;
    QComboBox* cbResources;
    QListWidget* DirListBox;
    QComboBox* DriveComboBox1;
    QComboBox* FilterComboBox;
    QPushButton* SpeedButton6;
    QPushButton* SpeedButton5;
    QPushButton* btnNewRes;
    QPushButton* btnDeleteRes;

    QString folder_;  // the real path shown
    QString extension_;
    QString description_;
};

// Lets the user pick a file, starting in LastResourcePath (folder 0 the first time): its reference, or ""
// when the user cancels or chooses no file (LastResourcePath is then emptied).
QString AddResource(const QString& extension, const QString& description);
// The same, starting at the file the reference names; cancelling gives the reference back.
QString ReplaceResource(const QString& reference, const QString& extension, const QString& description);
