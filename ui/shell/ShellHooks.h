// What the main window hands on to the windows and commands that are made elsewhere: opening and
// creating documents, the start-up data check, the settings window, the user's menu layouts, the
// editor windows' closing, the network archive lock, the request queue and the menu commands. Each is a
// hook that its own layer sets when the program starts; a hook that is not set means the service is not
// part of this program (yet), and the window goes on as if it had nothing to do.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QMenuBar;
class QObject;
class QWidget;

// A new document: its kind's type code, its variant, and fields given beforehand ("FSLKT=9").
struct TNewDocumentRequest {
    int DocType = 0;
    int Variant = 0;
    QStringList ExtraFields;
};

enum TOpenMode { omFromArchive, omOnBasis };

// The network archive-lock window: whether the lock is free, whether the user gave up waiting, and
// writing and deleting the lock file. It lives from the attempt to take the lock to its release.
class TArchiveLockWindow {
  public:
    virtual ~TArchiveLockWindow() = default;
    virtual bool CanWrite() = 0;
    virtual bool Cancelled() = 0;
    virtual void ShowWaiting() = 0;
    virtual void HideWaiting() = 0;
    virtual void BeginWrite() = 0;
    virtual void EndWrite() = 0;
};

struct TShellHooks {
    // Opening and creating documents; the request number tells the opener where the command came from.
    std::function<void(const TNewDocumentRequest& request, int requestNo)> CreateNewDocument;
    std::function<void(int docType, TOpenMode mode, int variant)> OpenDocumentFromArchive;
    // The start-up data check of the first showing; false ends the program. Unset: nothing to check.
    std::function<bool()> StartupDataCheck;
    // The settings window, modal, at a page with a control to focus.
    std::function<void(int page, const QString& control, bool singlePage)> ShowSettingsWindow;
    // Builds the user's menu layout for the window (owned by it) and fills the list of outside programs;
    // nullptr keeps the standard menu.
    std::function<QMenuBar*(QWidget* form, int layout, QStringList& extraPrograms)> ApplyUserMenu;
    // Closes the editor window of a document type; it may refuse.
    std::function<void(int docType)> CloseDocumentWindow;
    // The auto-update report of the command-line switch R.
    std::function<void()> ShowUpdateReport;
    // A remote-check session is running (the communication status window is on show).
    std::function<bool()> CommSessionRunning;
    std::function<void()> StopCommSession;
    // The network archive lock window, owned by the main window.
    std::function<std::unique_ptr<TArchiveLockWindow>(QWidget* owner)> MakeArchiveLock;
    // The request queue: loaded (the number of waiting requests), cleared, saved.
    std::function<int()> LoadRequestQueue;
    std::function<void()> ClearRequestQueue;
    std::function<void()> SaveRequestQueue;
    // The menu and toolbar commands by handler name ("mnuUserClick"), given the item or button.
    QHash<QString, std::function<void(QObject* sender)>> Commands;
};

// The program's hooks; the layers above the shell fill them at start.
TShellHooks& ShellHooks();
