// The program's main window: a strip across the screen with the main menu and the toolbar. Every
// document command of the user passes through its dispatcher; it owns what the document windows share
// for the whole run (the reference tables, the list of shown documents, the external documents), runs
// the start-up data check when it is first shown, keeps the menu in step with the settings and the
// user's rights, and asks before the run ends. What other layers do for it goes through ShellHooks.
#pragma once

#include "platform/vcl/Application.h"
#include "ui/shell/DocumentOpening.h"
#include "ui/shell/PrintLibrary.h"
#include "ui/kit/HelpBtnForm.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QToolButton;
class QTime;
class TArchiveLockWindow;
class TClassifierLink;

// Bits of ModeFlags that belong to the main window.
inline constexpr uint8_t mfPrintModule = 0x04;  // command-line switch S, passed to the old print module
inline constexpr uint8_t mfStalvek = 0x40;      // client mode Stalvek
inline constexpr uint8_t mfMirta = 0x80;        // client mode Mirta

// Starts the outside program of an ExtraPrograms entry ("program!folder") in its folder, by its path
// and no command line; false when the entry names none or it did not start.
bool StartExtraProgram(const QString& entry);

// The maintenance mode of the start-up check: 0x77 after a program version change, 0x61 after a work
// folder's alone, 0x37 for a re-index request, 0x73 for any of them from a read-only medium; 0 for none.
unsigned StartupMaintenanceMode(bool programChanged, bool workChanged, bool reindexRequested, bool cdMode);
// The clock the auto-update reads (the time of day); none: the system's.
void SetAutoUpdateClock(std::function<QTime()> clock);
QTime AutoUpdateTimeNow();
// Whether the time falls in the update window of the settings (hours and minutes as 1-based list
// positions; both ends included; a window whose end is before its start runs over midnight).
bool InAutoUpdateWindow(const QString& hourFrom, const QString& minFrom, const QString& hourTo,
                        const QString& minTo, const QTime& now);
// The data text handed to the print library's set-up of a print form ("DATAPATH=<work folder>;...").
QString PrintDocSetupQuery();
// The folders handed to the print library's initialisation, in its order.
QStringList PrintLibraryInitArguments();
// "Система не выполнила проверку баз данных." with the text (StrHolder entry 0 when empty).
void ShowCheckError(const QString& text);

class TMainFormTalvir : public THelpBtnForm {
    Q_OBJECT
  public:
    // FormCreate.
    explicit TMainFormTalvir(QWidget* parent = nullptr);
    // FormDestroy.
    ~TMainFormTalvir() override;

    bool FirstActivation = true;
    bool StartupChecked = false;
    bool ShowUpdateReport = false;
    bool Shown = false;
    bool Closing = false;
    bool CommBarBusy = false;
    bool NetworkMode = false;
    bool ConditionalDeclarationOpen = false;
    QStringList ExtraPrograms;
    // The print forms the print library prints (the sections of SAMPLES\PRNDOCS.INI) and the library,
    // loaded at the first showing.
    QStringList PrintDocTypes;
    TPrintLibrary PrintLibrary;

    // The documents on show, in the order they were opened.
    QList<TShowDocument> ShownDocuments;
    // Tells the window that ShownDocuments changed.
    void lstDocumentsChange();

    // Calls Notify(event, text) of every document editor window of the application but skip.
    bool BroadcastToDocForms(int event, QWidget* skip, const QString& text);
    // The user tables copied for the print program; without force nothing is done while a conditional
    // declaration is open.
    bool CopyUserTablesToPrinter(bool force);
    // The communications button of the main window's own bar.
    QToolButton* CommButton() const { return spComm_; }
    // The network archive lock: true when granted (at once, or after waiting until it became free).
    bool LockArchive();
    void UnlockArchive();
    void ShowSettings(int page, const QString& control, bool singlePage);
    void EnableMainMenu(bool enabled);
    void ApplySettings();
    void ApplyMenuVisibility();
    // The document dispatcher of every item and button with a document tag.
    void OnGTDClick(QObject* sender);
    // The print program unpacked from the samples folder when the program's version changed; a failed
    // unpack puts the previous one back. Errors of the second program's unpack reach the caller.
    void InstallPrintProgram();
    // The check of the first showing: maintenance after a version change or a re-index request (the
    // version keys written only after it succeeded), the user tables, the restructuring, the print forms,
    // the warnings about outside programs, the print library and the print set-up menu. False ends the run.
    bool CheckDataOnStart();
    // The print set-up submenu from the print program's document types and the print forms.
    void BuildPrintSetupMenu();
    // A print form's item of that menu: the print library's set-up of the form (PrintDocTypes at the
    // tag - 1); raises "Ошибка загрузки ДЛЛ настройки печати" without the library's entry.
    void PrintDocSetupItemClick(QObject* sender);
    // The auto-update timer's tick (also the communications bar's, which starts the update at once
    // inside the window), the question at the window's start, the update's start (the program then
    // closes) and the update program's report.
    void AutoUpdateTimer(QObject* sender);
    void AskAutoUpdate();
    void mnuRenewClick(bool silent);
    void ShowAutoUpdateReport();

    // Whether a handler name reaches a command: the document dispatcher, the program's command table
    // or the window's own commands. A name that reaches none is reported when it runs.
    bool HandlesCommand(const QString& handler) const;
    // The question of Shift+Ctrl+F12: the application's components and forms, the live box trees,
    // archive modules and shown documents.
    QString ServiceCountersText() const;
    // The toolbar's customisation window ("Панель инструментов", a double click on the toolbar): the
    // buttons it shows, kept in the settings file.
    void CustomizeToolbar();

    // The user-menu set-up window for a layout, with the window's outside programs.
    void RunMenuSetup(int layout);
    // The link to the commodity classifier, for the document windows' code requests.
    TClassifierLink* Classifier() const { return classifier_.get(); }

    // The standard menu, and the one the window shows (the user's layout in its place).
    QMenuBar* MainMenu() const { return mainMenu_; }
    QMenuBar* CurrentMenu() const { return currentMenu_; }
    // Shows the menu (a user layout's, owned by the window) in place of the current one, which is freed
    // unless it is the standard menu.
    void SetCurrentMenu(QMenuBar* menu);
    // An item of the standard menu or of the pop-up menus; nullptr when none has the name.
    QAction* Item(const QString& name) const;
    QMenu* PopupMenu(const QString& name) const;
    QToolButton* Button(const QString& name) const;
    QWidget* ToolbarPanel() const { return toolbar_; }
    QWidget* ButtonsPanel() const { return pnlButtons_; }
    // The fixed height of the window: the frame's share, the menu and the button panel.
    int FixedHeight() const;

    // The handlers of the window's events, callable as the class library called them.
    void FormShow();
    void FormActivate();
    void FormDeactivate();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The service keys.
    void keyPressEvent(QKeyEvent* event) override;
    // Esc must not end the run past the close question.
    void reject() override;
    // The toolbar's double click.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenus();
    void buildToolbar();
    void runHandler(const QString& handler, QObject* sender);
    // The commands the window runs itself, by handler name.
    using TOwnCommand = std::function<void(TMainFormTalvir& window, QObject* sender)>;
    static const QHash<QString, TOwnCommand>& ownCommands();
    void runIndex(bool references);
    void runRestructuring();
    // Re-indexing without interaction: the reference bases, then the archive bases.
    void runTest(bool archives, bool references);
    void setVrtn(QAction* item);
    // Shift+Alt+F12: every kind's model or editor window made and freed.
    void selfTest();
    // Shift+Ctrl+F12: the live object counters, which may be cleared, then the client mode switches.
    void serviceCounters();
    void warnAboutProgramVersions();
    void initPrintLibrary();
    void processSwitch(const QString& argument);
    void offerRequestQueue();
    bool closeShownDocuments();
    void releaseSharedObjects();
    void renewHeightLimits();
    void applyAdminItem();
    void writeLastRateDate();
    void applyInterfaceFont();

    QMenuBar* mainMenu_ = nullptr;
    QMenuBar* currentMenu_ = nullptr;
    QWidget* pnlButtons_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QToolButton* spComm_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QList<QMenu*> popups_;
    QHash<QString, QAction*> items_;
    std::unique_ptr<TArchiveLockWindow> lock_;
    std::unique_ptr<TClassifierLink> classifier_;
    vcl::Application::ShowHintHandler savedHintHandler_;
    bool released_ = false;
    bool showing_ = false;
};
