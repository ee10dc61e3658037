// The dialog "Настройка базы документов" of the direct manager: the data folder of the base, chosen in a
// folder list that tells whether the folder holds the base's tables, and the work folder for the index
// files. "Применить" is enabled only while the folder holds some table of the base.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TDirectoryList;
namespace vcl {
class FolderEdit;
}

class TSelDirectApolloDBForm : public QDialog {
    Q_OBJECT
  public:
    // ok: the folder whose table files (names) are given holds the base.
    using TCheckDBEvent = std::function<void(bool& ok, const QStringList& fileNames)>;

    explicit TSelDirectApolloDBForm(QWidget* parent = nullptr);

    // Moves the folder list to the folder; a folder that does not exist is not taken.
    void SetDataDir(const QString& folder);
    QString GetDataDir() const;
    void ViewPersist(bool on);

    void DbDirEdChange();
    void DirEdChange();
    void DefWorkDirEdClick();

    QTabWidget* Pages;
    QComboBox* DriveEd;
    TDirectoryList* DbDirEd;
    QLineEdit* DirEd;
    QListWidget* FileList;
    QLabel* CorDirLabel;
    QLabel* CorImg;
    QLabel* WorkDirLabel;
    vcl::FolderEdit* WorkDirEd;
    QCheckBox* DefWorkDirEd;
    QCheckBox* PersistWorkDirEd;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    TCheckDBEvent OnCheckDB;

  private:
    void FillFileList();

    bool updating_ = false;  // the folder text and the folder list follow each other, not round again
};
