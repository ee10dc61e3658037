// The folder-choice dialogs: the program's own "Выбор папки" form (folder list, file list and, when new
// folders may be typed, the folder-name edit) and the class library's folder dialog, both with the
// options to allow a new folder, to create it, and to ask before creating it. Folders go in and out in
// the stored form ("\" separators); the chosen folder comes back as the user chose it.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class TDirectoryList;

inline constexpr int sdAllowCreate = 1;
inline constexpr int sdPerformCreate = 2;
inline constexpr int sdPrompt = 4;

class TSelectDir : public QDialog {
    Q_OBJECT
  public:
    explicit TSelectDir(QWidget* parent = nullptr);

    // The start folder (stored form); one that cannot be opened gives the current folder.
    void SetStartFolder(const QString& folder);
    void SetAllowCreate(bool on);
    void SetPrompt(bool on) { prompt_ = on; }
    void SetHelpContext(int context) { helpContext_ = context; }
    // The chosen folder in the stored form: the edit's text when new folders may be typed.
    QString Folder() const;

    QLineEdit* DirEdit = nullptr;
    QLabel* DirEditLabel = nullptr;
    QLabel* DirLabel = nullptr;
    QComboBox* DriveList = nullptr;
    QLabel* DriveLabel = nullptr;
    TDirectoryList* DirList = nullptr;
    QLabel* DirListLabel = nullptr;
    QListWidget* FileList = nullptr;
    QLabel* FileListLabel = nullptr;
    QPushButton* NetButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

  protected:
    void accept() override;

  private:
    void showFolder(const QString& path);

    bool allowCreate_ = false;
    bool prompt_ = false;
    int helpContext_ = 0;
};

// Whether a folder the user typed may be used: it exists, or asking was not wanted, or the user agreed
// to "Указанная папка не существует. Создать ее?".
bool ConfirmNewFolder(const QString& storedFolder, bool prompt);
// Creates the folder with its missing parents; a folder that cannot be made is reported. False then.
bool CreateChosenFolder(const QString& storedFolder);

// The "Выбор папки" form (caption replaces the title when not empty); true on OK with folder set.
bool SelectDirDialog(QString& folder, const QString& caption, int options, const QString& fontName,
                     int helpContext);
// The class library's folder dialog with the same options.
bool SelectDirectoryDlg(const QString& caption, QString& folder, int options, int helpContext);

// Sends the control the undo key, which edit controls take as their undo command.
void SendUndoKey(QWidget* window);
