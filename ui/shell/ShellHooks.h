// What the main window hands on to the windows and commands that are made elsewhere: opening and
// creating documents, the start-up data check, the settings window, the user's menu layouts, the
// editor windows' closing, the network archive lock, the request queue and the menu commands. Each is a
// hook that its own layer sets when the program starts (the program's InstallProgram). A hook that is not
// set means the service is not part of this program (yet): a command that needs it reports the hole
// (ReportUnwired); where the start or the end of the run asks it, its unset state has the meaning given
// beside it.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QMenuBar;
class QObject;
class QWidget;
class TArcDocument;
class TArchiveBrowser;

// A new document: its kind's type code, its variant, and fields given beforehand ("FSLKT=9").
struct TNewDocumentRequest {
    int DocType = 0;
    int Variant = 0;
    QStringList ExtraFields;
};

enum TOpenMode { omFromArchive, omOnBasis };

// What a document window is opened with: the kind, the window variant (1 for the deal passport of the
// 117-I instruction) and "name=value" lines set on a new document before it is shown.
struct TDocOpenRequest {
    int Kind = 0;
    int Variant = 0;
    QStringList PresetValues;
};

// The document the window is opened on. A SourceDocument of the request's kind passes to the window;
// one of another kind is only read by the conversion and stays the caller's. GoodsSelection: the
// archive records chosen of the source (record numbers as text), when the source takes several.
struct TDocOpenSource {
    TArcDocument* SourceDocument = nullptr;
    std::optional<QStringList> GoodsSelection;
    double StoredRateDate = 0;  // the rate date the stored document was filled with; 0 for a new one
    double RateDate = 0;        // the rate date chosen for this opening; 0 for none
};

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
    // Opening and creating documents; the request number of a new one is the kind of the document window
    // that asked for it, 999 for the menu.
    // The main window sets its own unless the program set them.
    std::function<void(const TNewDocumentRequest& request, int requestNo)> CreateNewDocument;
    std::function<void(int docType, TOpenMode mode, int variant)> OpenDocumentFromArchive;
    // The document window: opens it on the source (1 opened and shown, 2 not opened; errors pass on),
    // and finds the open window of a kind (nullptr when none).
    std::function<int(const TDocOpenRequest& request, TDocOpenSource& source)> OpenDocumentWindow;
    std::function<QWidget*(int kind)> FindDocumentWindow;
    // Tells a document window that a document it asked for was saved as an archive record (a payment
    // order made from the window's payment links is linked to its document).
    std::function<void(QWidget* window, int kind, int record)> DocumentReleased;
    // The service check of an editor window: made for the kind and variant, its box controls checked,
    // freed; answers the window's class name. Errors pass on.
    std::function<QString(int kind, int variant)> CheckDocumentForm;
    // The archive browser "Выбор из архива документов" over the archive of a document type. Unset: the
    // commands that choose from the archive report it.
    std::function<std::unique_ptr<TArchiveBrowser>(QWidget* owner, int docType)> MakeArchiveBrowser;
    // The start-up data check of the first showing; false ends the program. Unset: nothing to check.
    std::function<bool()> StartupDataCheck;
    // The settings window, modal, at a page with a control to focus.
    std::function<void(int page, const QString& control, bool singlePage)> ShowSettingsWindow;
    // Builds the user's menu layout for the window (owned by it) and fills the list of outside programs;
    // nullptr keeps the standard menu.
    std::function<QMenuBar*(QWidget* form, int layout, QStringList& extraPrograms)> ApplyUserMenu;
    // Closes the editor window of a document type; it may refuse.
    std::function<void(int docType)> CloseDocumentWindow;
    // The auto-update report of the command-line switch R; unset: the main window shows it itself.
    std::function<void()> ShowUpdateReport;
    // The auto-update window: writes the update program's task for the product and starts it, shown
    // unless silent (then for the time from now to 23:59). True when the update program started. Unset:
    // the update is reported and the program runs on.
    std::function<bool(QWidget* owner, const QString& product, bool silent)> StartAutoUpdate;
    // A remote-check session is running (the communication status window is on show). Unset: no session
    // can run, so none is running at the end.
    std::function<bool()> CommSessionRunning;
    std::function<void()> StopCommSession;
    // The network archive lock window, owned by the main window. Unset: a document command in network
    // mode reports it and goes on without the lock.
    std::function<std::unique_ptr<TArchiveLockWindow>(QWidget* owner)> MakeArchiveLock;
    // The request queue: loaded (the number of waiting requests), cleared, saved. Unset: no request can
    // wait, so the start offers none and the end saves none; clearing it on the user's word reports it.
    std::function<int()> LoadRequestQueue;
    std::function<void()> ClearRequestQueue;
    std::function<void()> SaveRequestQueue;
    // The list of shown documents changed, and the main window is going: windows made elsewhere that
    // follow either. Unset: none does.
    std::function<void()> ShownDocumentsChanged;
    std::function<void()> MainWindowClosing;
    // The menu and toolbar commands by handler name ("mnuUserClick"), given the item or button.
    QHash<QString, std::function<void(QObject* sender)>> Commands;
};

// The program's hooks; the layers above the shell fill them at start.
TShellHooks& ShellHooks();
