// The window "Конвертация файлов": documents brought into the archive from outside. By its mode it
// lists the archive tables of another archive folder (0 every kind, 3 the registration of foreign-trade
// participants) and merges them, lists the delivery archives (1) or the customs inspector's archives (2)
// and converts them through the batch converter into a temporary archive that is then merged, or hands
// a conditional release application (4) or inspection acts (5) to the outside conversion library.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
namespace vcl {
class FolderEdit;
}
namespace win {
class RegistryIniFile;
}

class TfrmArcMerge : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmArcMerge(QWidget* parent = nullptr);

    QLabel* lblBaseDir = nullptr;
    vcl::FolderEdit* ediBaseDir = nullptr;
    QLabel* lblFiles = nullptr;
    QListWidget* rcList = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnFiles = nullptr;
    QMenu* mnuFiles = nullptr;

    uint8_t FMode = 0;
    QList<int> FSlots;  // the first slots of the kinds to merge
    // Where the chosen folder of each mode is kept; none: the program's registry store.
    win::RegistryIniFile* SettingsStore = nullptr;

    // Sets the mode, its folder label and hint, loads the mode's last folder and fills the list.
    void SetMode(int mode);
    // The folder box's text as a stored folder with its trailing "\".
    QString ChosenFolder() const;
    void ediBaseDirChange();
    void btnAddClick();
    void RunOutsideConversion();
    void RunBatchConversion();
    int ShowModal();

    // The outside files of modes 1 and 2: "file;title;rule" a line.
    static const QStringList& HolderLines(int mode);

  private:
    win::RegistryIniFile* store() const;
    QString loadFolder() const;
    void storeFolder();
    void listMergeFolder(const QString& folder);
    void listHolderFiles(const QString& folder);
    void listTables(const QString& folder);
    QList<int> checkedSlots() const;
    bool anyPresent() const;
    void checkAll(bool on);
    void updateAdd();
};

// Shows the window modally in the mode (0 to 5); the text is not used. Answers false.
bool RunArchiveImport(int mode, const QString& text);
// The main menu's import commands, in the shell's command table.
void InstallArchiveImport();
