// The document designer's window, Lumidex: one multi-page document shown page by page in the page view,
// a tab strip of its pages, a tool bar, a pop-up menu of the menu functions and a design tool that does
// the editing. The tool's class is chosen at run time by its registered name (qorDesignToolClass, after
// loading qorDesignToolPackage), so the same window is a read-only browser (the base TDesignTool) or a
// full designer. Scripts and other windows drive it through the cmd methods, RunMenuItem and
// SetMenuItem, and follow its links: a field's link opens a page or a document, records an action,
// fetches a document from the document server or starts a program.
#pragma once

#include "framework/document/PageSource.h"
#include "framework/render/page/Uprv.h"

#include "platform/rtl/StringList.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class TEHTTPForm;
class TPageTabs;
class TQorEngine;
class TSetupForm;
class TUniButton;
class TVarStack;
class TVarValue;

namespace qor {
class TChildLibrary;
class TDesignTool;
class TFldLibrary;
class TPPUMulDoc;
class TStyleLibrary;
}  // namespace qor

// The registered class of the design tool to create, and the package to load before it is looked up
// (may be an "@" resource name).
extern QString qorDesignToolClass;
extern QString qorDesignToolPackage;
// The packages loaded for design tools, upper-cased, and their module handles as decimal text.
extern QStringList DesignPackages;
extern QStringList DesignModules;
// A window reference the other units share.
extern class TDesignForm* DesignForm;

class TDesignForm : public QDialog, public qor::TPageListener {
    Q_OBJECT
  public:
    // Stops with an error when the design tool's class is not registered.
    Q_INVOKABLE explicit TDesignForm(QWidget* Owner = nullptr);
    ~TDesignForm() override;

    // Documents: a ".ppd" file, an "@" resource name (fetched from the document server when it is not
    // here) or a ".zip" archive holding the ".ppd" of its base name. A document that cannot be had leaves
    // the open one as it is. cmdSilentLoad takes a plain ".ppd" file as it is named and leaves the view.
    void cmdLoad(const QString& Name);
    void cmdSilentLoad(const QString& Name);
    // A name with ".zip" asks for the archive's password and keeps only the archive.
    void cmdSave(const QString& Name);
    void cmdClear();
    void cmdUpdate();
    void cmdRefresh();
    // Whether the document may be replaced or the window closed.
    bool AutoSave();
    // The open document came from the document server.
    bool FetchedOverHttp() const { return fetched_; }

    // Menu functions by name (the framework's name rule); any other name is an error.
    void RunMenuItem(const QString& Name);
    // Shows or hides a menu item with its tool-bar button, a button, the tool bar or the border icons.
    void SetMenuItem(const QString& Name, bool Visible);
    void SetStructureName(const QString& Text) { structureName_ = Text; }
    const QString& StructureName() const { return structureName_; }
    void CloseForm();
    // The host function of scripts: "Self" is the window's number (DesignForms.h).
    std::unique_ptr<TVarValue> QorEngineFunction(TQorEngine& Engine, const QString& Name, TVarStack& Stack);
    int Id() const { return id_; }

    // Handlers of the page view's link and service-field events, of a DDE conversation's execute
    // requests (in-process callers only: there is no DDE here) and of a browser's file.
    void LinkDoc(QObject* Sender, const QString& Link, const rtl::StringList& Params);
    void ServiceFld(QObject* Sender, qor::TDoc* Doc, qor::TDocFld* Fld, int Index);
    void DDEServerExecuteMacro(QObject* Sender, const QStringList& Lines);
    void BrowserLoadFile(QObject* Sender, const QString& FileName);

    // Pages.
    void SelectDoc(int Index);
    void PageAdd();
    void PageSub();
    void ExchangeNext();
    void ExchangePrev();
    void DocProperties();
    void PageProperties();
    void Recalc();
    void UpdateDoc();
    void MultiChange();
    void UpdatePageSize();

    // Settings and styles.
    void SetUp();
    void LoadSetUp(const TSetupForm& Setup);
    void OpenStyles();
    void SaveStyles();

    // Files, printing and history.
    void NewDoc();
    void OpenDoc();
    void SaveDoc();
    void UpdateFile();
    void PrinterSetUp();
    void PrintDoc();
    void PrintPage();
    // Every page in order.
    void cmdPrint();
    // The current page on a sheet of its own (a new sheet follows unless it is the last), asked after
    // when Acknow is set; false when the user stops the job. All clears Acknow for the rest of it.
    bool PrintProcess(bool& Acknow, bool Last);
    void PrintBegin();
    void PrintEnd();
    void PrevDoc();
    void NextDoc();
    void AnalyzeHistory();
    // Pictures of chosen pages into a chosen folder, named base name + page index ("%.3d"): 0 BMP,
    // 1 GIF, 2 JPEG. SavePageAs writes the current page.
    void SaveDocTo(int Kind);
    void SavePageAs();
    // The resource-link tools of the document menu.
    void LoadResources();
    void SaveResources();
    void MakeResources();
    void RequestResources();
    void InternetUpdate();
    void LoadByPath();

    // Tool-bar buttons.
    void btnDesignClick();
    void btnLockClick();
    void btnDemoClick();
    void btnSelPageClick();
    void btnPopupClick();

    // Closing: whether it may, and what it records.
    bool FormCloseQuery();
    void FormClose();
    // Told once the window has closed (its script binding runs the script's close event).
    std::function<void()> OnClose;

    qor::TPPUMulDoc& Doc() { return *doc_; }
    // Shows and edits a document its caller keeps in place of the window's own (nullptr: the own one
    // again). The window lets go of it when the document is freed first, so it never holds a dead one.
    void ShareDoc(qor::TPPUMulDoc* Shared);
    qor::TDesignTool& Tool() { return *tool_; }
    qor::TFldLibrary& FldLibrary() { return *fldLibrary_; }
    qor::TChildLibrary& ChildLibrary() { return *childLibrary_; }
    qor::TStyleLibrary& StyleLibrary() { return *styleLibrary_; }
    qor::TSelection& Selection() { return *selection_; }
    TEHTTPForm& HttpForm() { return *httpForm_; }
    // The document's file; empty for a new document.
    const QString& FileName() const { return fileName_; }

    bool AutoSaveFlag = false;
    bool Modified = false;
    // 0 no question, 1 automatic, 2 ask.
    int SaveMode = 1;
    QString UserAction, ActionFld;
    QStringList History;
    int HistoryIndex = -1;
    bool Navigating = false;
    bool HookLink = false;

    qor::TPPUPreview* Preview;
    TPageTabs* ScrDocs;
    QWidget* ToolBar;
    TUniButton* btnPopup;
    TUniButton* btnPrev;
    TUniButton* btnNext;
    TUniButton* btnOpen;
    TUniButton* btnSave;
    TUniButton* btnPrint;
    TUniButton* btnPrinterSetUp;
    TUniButton* btnDesign;
    TUniButton* btnLock;
    TUniButton* btnDemo;
    QLabel* StatusPanel;
    QLabel* SizePanel;
    QWidget* EditPanel;
    QLineEdit* EDocName;
    TUniButton* btnAddPage;
    TUniButton* btnSubPage;
    TUniButton* btnExchangePrev;
    TUniButton* btnExchangeNext;
    TUniButton* btnSelPage;
    QMenu* PopupMenu;

  protected:
    void closeEvent(QCloseEvent* Event) override;
    // Escape belongs to the page view's editors, not to closing the window.
    void keyPressEvent(QKeyEvent* Event) override;

  private:
    struct MenuFunction {
        const char* name;
        void (TDesignForm::*run)();
        QAction* item;
        QWidget* button;
    };

    void PageFreed(qor::TPageSource* Source, qor::TDoc* Page) override;
    void SourceFreed(qor::TPageSource* Source) override;
    void CreateControls();
    void CreateMenu();
    QAction* AddMenuItem(QMenu& menu, const QString& caption, void (TDesignForm::*run)());
    QAction* AddMenuItem(QMenu& menu, const QString& caption, std::function<void()> run);
    // The document dialogs: the filter follows the current file's extension, and a save under the
    // document or archive filter takes its extension. "" when cancelled.
    QString OpenDocumentDialog();
    QString SaveDocumentDialog();
    // The document as Name (".ppd", or ".zip" holding it); false, told to the user, when no archive
    // could be made.
    bool WriteDocument(const QString& Name);
    // cmdSave where an old file becomes the ".BAK" copy once the new one is written.
    void SaveWithBackup(const QString& Name);
    // After a save: the file name, one history entry for the name, the Modified flag cleared.
    void Saved(const QString& Name);
    void AddHistory(const QString& Name);
    void GoToHistory(int Index);
    // 1 documents, 2 archives, 3 all files, by the current file's extension.
    int DocumentFilter() const;
    // The printer's job starts with the first sheet, so that one that cannot start is told per page.
    void PrintSheet();
    // Begin, the pages, and the end, which comes also when a page raises.
    void PrintJob(const std::function<void()>& Pages);
    // The page view takes the current page again once the document has freed it.
    void TakePage();
    void EditProperties(bool Page);
    void PageNameEdited(const QString& Name);
    void RunCommandLink(const rtl::StringList& Params);
    void RequestLink(const rtl::StringList& Params);
    void OpenLink(const QString& Link);
    void ShowCaption();

    std::unique_ptr<qor::TDesignTool> tool_;
    std::unique_ptr<qor::TFldLibrary> fldLibrary_;
    std::unique_ptr<qor::TChildLibrary> childLibrary_;
    std::unique_ptr<qor::TStyleLibrary> styleLibrary_;
    std::unique_ptr<qor::TSelection> selection_;
    std::unique_ptr<qor::TPPUMulDoc> ownDoc_;
    // The document shown: the own one or a shared one.
    qor::TPPUMulDoc* doc_ = nullptr;
    std::vector<MenuFunction> functions_;
    TEHTTPForm* httpForm_ = nullptr;
    QString fileName_;
    QString structureName_;
    bool fetched_ = false;
    int id_ = 0;
};
