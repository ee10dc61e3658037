// The program's settings window: a notebook of nine pages whose controls are named "set" + a setting key,
// so that the settings object fills them and takes them back by itself. The window adds what that
// exchange cannot do: the menu layout list, the address fields of box 54, the enabling rules between
// related options, the buttons to the other set-up windows, and saving: "&Записать" stores and saves,
// closing with changes asks whether to save them; nothing is stored without the user's word. A changed
// archive or shared folder is checked before anything is saved: the archive folder must hold the
// archive's LOCKS.DBF (or be made), the shared folder its USERCUST.DBF, and the bases found or created
// there are checked and re-indexed when the user agrees; a check that fails saves nothing.
#pragma once

#include <functional>

#include "ui/kit/GetForm.h"

#include <QPalette>
#include <QString>
#include <QStringList>

class QListWidget;
class QTabWidget;
class QTextEdit;
class TMainFormTalvir;

class TfrmSettings : public TGetForm {
    Q_OBJECT
  public:
    explicit TfrmSettings(QWidget* parent = nullptr);

    // Set by the opener before the window is shown: the page (0 to 8), whether only that page is shown,
    // and the control to focus first (empty: the first of page 1).
    int StartPage = 0;
    bool SinglePage = false;
    QString FocusControl;
    // The main window, whose network-archive mode follows the network switch at once; may be null.
    TMainFormTalvir* MainWindow = nullptr;

    // A control of the window by name (without regard to case); null when there is none.
    QWidget* Control(const QString& name) const;
    template <class T>
    T* ControlAs(const QString& name) const {
        return qobject_cast<T*>(Control(name));
    }

    // Fills every bound control from the settings and applies the enabling rules.
    void FillFromSettings();
    // Rebuilds the menu layout list: the standard and the two built-in layouts, then the user's layout
    // files of the work folder by their names.
    void BuildMenuLayouts();
    // "&Записать": true when the controls were stored into the settings and saved.
    bool btnWriteClick();
    // True when the window may store and save. A changed archive folder goes through
    // ValidateArchiveFolder, a changed shared folder through its own questions; on failure the program's
    // current archive folder is what it was before, the field concerned has the focus, and the user has
    // been told which folder failed and why.
    bool ValidateChanges();
    // The changed archive folder: LOCKS.DBF there (else made, chosen again or the default taken), then the
    // folder becomes the program's current archive folder and its bases may be checked.
    bool ValidateArchiveFolder();
    // Whether the archive or shared folder was edited since the window was filled or last saved.
    bool ArchiveFolderChanged() const { return archDirChanged_; }
    bool SharedFolderChanged() const { return sharedDirChanged_; }
    // What the description panel shows for a control (rich text; empty for none).
    QString DescriptionOf(const QWidget* control) const;
    // The control shown in the active-caption colour, the one whose description shows.
    QWidget* HighlightedControl() const { return highlighted_; }
    bool Loading() const { return loading_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The drop-down lists of the archive and shared folders' histories.
    void buildHistoryDropDowns();
    void showHistory(const QString& key);
    void historyChosen();
    void showDescription(const QWidget* control);
    // Mouse enter or focus: the previous control's colour back, the new one's in the active-caption
    // colour, and its description shown; mouse leave: the colour back and the description cleared.
    void highlightControl(QWidget* control);
    void clearDescription();
    void historyFolderLeft(const QString& key);
    // Leaving the check program's path: a blank one switches the program off, one naming no file is
    // asked about (OK keeps it, Очистить empties it, Cancel opens the file dialog); false then.
    bool checkProgramPathLeft();
    void buildPages();
    void buildButtons();
    void wireRules();
    void moveTo54(bool toRight, bool all);
    void updateTo54Buttons();
    void enableClassifierControls(bool openDialogWhenBlank);
    void enableRule(const QString& master, const QStringList& followers);
    void menuSetupChanged();
    // Another version of the electronic copy's or the delivery control's program chosen: the warning,
    // and for the first the declaration number mask of that version, the value converted into it.
    void versionChanged(const QString& name, const QString& text);
    bool validateSharedFolder();
    // The classifier's and the warehouse add-on's folder: a blank one switches the program off, one
    // without the program's file is asked about (Продолжить, Очистить, Настроить, Cancel).
    bool validateProgramFolder(const QString& editName, const QString& switchName, const QString& file,
                               int firstLine, int lastLine, bool savedOn, const QString& savedFolder, bool& changed);
    // Puts a folder into a folder edit without counting it as the user's change.
    void putFolder(const QString& name, const QString& folder);

    QTabWidget* notebook_ = nullptr;
    QTextEdit* description_ = nullptr;
    QWidget* highlighted_ = nullptr;
    QPalette highlightedPalette_;
    // The control whose description was shown last: the panel keeps showing it under the mouse.
    const QWidget* described_ = nullptr;
    QListWidget* lbHistory_ = nullptr;
    QString historyKey_;
    QListWidget* to54From_ = nullptr;
    QListWidget* to54To_ = nullptr;
    bool loading_ = false;
    bool closing_ = false;
    bool archivingLocked_ = false;
    bool archDirChanged_ = false;
    bool sharedDirChanged_ = false;
    bool tnVedDirChanged_ = false;
    bool sarventDirChanged_ = false;
    QStringList pageTitles_;
};

// Opens the settings window modally over the main window at a page, with a control to focus and the
// single-page flag, and frees it when it closes.
// The inventory settings window "Настройки описи", which the inventory layer installs: shown filled from
// the inventory settings group, true on OK with the group changed. EditOpisSettings shows it from the
// settings file's group and, on OK, writes that group to the file at once; false when nothing was written.
class TSetOpis;
using TOpisSettingsWindow = std::function<bool(TSetOpis& group)>;
void SetOpisSettingsWindow(TOpisSettingsWindow window);
// Whether one is installed (the program's wiring check reads it).
bool OpisSettingsWindowInstalled();
bool EditOpisSettings();

// The declaration number mask's value in the other picture: "123/456789" into the long one
// ("00001230/456789"), the long one back into the short.
QString ConvertNumberMaskValue(const QString& value, bool toLong);

void ExecuteSettingsWindow(TMainFormTalvir* mainWindow, int page, const QString& control, bool singlePage);
