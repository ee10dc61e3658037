// The window "Просмотр электронных копий": the folder of an electronic copy shown as the list of its
// files, each opened in a grid with the titles of its field descriptions, and as the tree of the
// declarations it holds. From the tree the user picks declarations for the local check by the customs
// inspector's program or for the remote check through the processing centre, and sees what the check
// found. There is one viewer at a time; it is freed when it closes.
#pragma once

#include "core/ui/RecordEditor.h"
#include "exchange/checkerrors/CheckerNumbers.h"
#include "model/linkeddocs/Docs.h"
#include "ui/kit/HelpBtnForm.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QHeaderView;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TApolloGrid;
class TArcDocSetOrOne;
class TArcDocument;
class TCopyFile;
class TfrmEditBase;
class TfrmRCReport;
class TRequest;
class TSouz;
namespace vcl {
class FolderEdit;
}

// One file of the copy as the file list holds it: its name as found, the name of its description table,
// and the copy entry's identifier (ExtCode), archive slot (DocType, 255 when none) and document name.
class TDocInfo {
  public:
    QString FileName;
    QString ViewName;
    TDoc Doc;
};

// While a check or a send runs the program is busy (the viewer cannot be closed); the last send's
// packet folder and copy folder are kept for the run.
struct TCopyRunState {
    bool Busy = false;
    QString PacketFolder;
    QString CopyFolder;
};
TCopyRunState& CopyRunState();

class TfrmCnvView : public THelpBtnForm, public TCheckerRenamer {
    Q_OBJECT
  public:
    // Pages of the tab strip.
    enum { pgTreePage = 0, pgFilesPage = 1 };

    explicit TfrmCnvView(QWidget* owner = nullptr);
    ~TfrmCnvView() override;

    // 0 remote check, 1 local check, 2 viewing only. 0 and 2 with only the local check on set the
    // buttons up as 1 does.
    void SetMode(int mode);
    int Mode() const { return mode_; }
    // Whether "Проверка" runs the local check (else the remote one).
    bool LocalCheckMode() const;
    // The document whose copy is shown (passed on to the check report), or none.
    void SetReportForm(TArcDocSetOrOne* document);
    TArcDocSetOrOne* ReportForm() const { return document_; }
    // On: the fixed folder DIZOV of the work folder, which cannot be changed.
    void SetCheckFolderMode(bool on);
    bool CheckFolderMode() const { return checkFolderMode_; }
    // In check-folder mode: "Проверка" (true) or "Регистрация" at show time.
    bool PrimaryCheck = false;
    // The results of an answered request: the folder is fixed and the errors are shown at once.
    bool ResultMode = false;

    QString Folder() const;
    void SetFolder(const QString& folder);

    // What showing does; the electronic copy writer also calls it on a window it never shows.
    void FormShow();
    void OpenFolder();
    void BuildFileList();
    void ShowFileSelection();
    void SetCollapsed(bool collapsed);
    bool Collapsed() const { return collapsed_; }
    void SwitchPage(int page);
    // The grid's table on a copy file of the folder (nothing when it is open on it); false when it did
    // not open.
    bool OpenGridFile(const QString& fileName);
    const std::vector<std::unique_ptr<TDocInfo>>& DocInfos() const { return docInfos_; }
    // The file the grid shows, with its folder; empty when its table is closed.
    QString GridFile() const;
    // The fields that the description marked read-only.
    const QStringList& ReadOnlyFields() const { return readOnlyFields_; }
    TfrmEditBase* RecordEditor() const { return editor_; }
    // The check report shown as the viewer's child, or none.
    TfrmRCReport* ReportWindow() const;
    // Closed and about to be freed.
    bool Closed() const { return closed_; }
    void CloseReport();

    // The file page's pop-up commands and the grid's editor.
    void DeleteRecordClick();
    void DeleteFileClick();
    void ClearDirectoryClick();
    void EditClick();
    void ActionsClick();

    // The tree page.
    void BuildDocumentTree(const QString& folder);
    void ShowTreeSelection(const QString& folder);
    // The line's key: its own between "#"s, else its parent's.
    static QString NodeKey(const QTreeWidgetItem* line);
    static QTreeWidgetItem* TopLevelOf(QTreeWidgetItem* line);
    void AddToSelection(QTreeWidgetItem* line);
    void RenameKey(const QString& oldKey, const QString& newKey);
    void RenameDeclaration(const QString& oldNumber, const QString& newNumber) override {
        RenameKey(oldNumber, newNumber);
    }
    bool SelectionHasCode(int id) const;
    // The tree's lines in order, and the keys chosen.
    QStringList TreeLines() const;
    QStringList SelectedKeys() const;
    void UpdateSelectionButtons();
    void AddClick();
    void AddAllClick();
    void RemoveClick();
    void RemoveAllClick();
    void DeleteBranchClick();
    void ChangeNumberClick();
    void PicturesClick();

    // The checks and the answers.
    void CheckClick();
    void RegisterClick();
    bool RunLocalCheck();
    void Send(int mode);
    void LockForSending(bool lock);
    void OpenRemoteCheck(const QString& packetFolder, const QString& copyFolder);
    void TakeAnswer();
    void ErrorsClick();
    void LastAnswerClick();

    // The last send.
    QString PacketFolder;
    QString SentCopyFolder;
    // The request of the last send, the queue's; checked against the queue before use.
    TRequest* PendingRequest = nullptr;

    // The message holder.
    QStringList StrHolder;

    QLabel* lblConvertDir = nullptr;
    vcl::FolderEdit* edConvertDir = nullptr;
    QWidget* pnlTop = nullptr;
    QWidget* pnlSwitch = nullptr;
    QRadioButton* rbRemote = nullptr;
    QRadioButton* rbLocal = nullptr;
    QTabBar* tsVid = nullptr;
    QStackedWidget* nbPages = nullptr;
    QWidget* pnlTree = nullptr;
    QHeaderView* hdrTree = nullptr;
    QTreeWidget* outPackets = nullptr;
    QListWidget* lbSelected = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnAddAll = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnRemoveAll = nullptr;
    QListWidget* outFiles = nullptr;
    QSplitter* Splitter = nullptr;
    TApolloGrid* grdMainDoc = nullptr;
    TSouz* szMainDoc = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnActions = nullptr;
    QWidget* pnlRemote = nullptr;
    QPushButton* btnCheck = nullptr;
    QPushButton* btnRegister = nullptr;
    QPushButton* btnLastAnswer = nullptr;
    QPushButton* btnSetup = nullptr;
    QPushButton* btnErrors = nullptr;
    QToolButton* btnShowHide = nullptr;
    QPushButton* btnEdit = nullptr;
    QMenu* pmTree = nullptr;
    QAction* miDeleteBranch = nullptr;
    QAction* miChangeNd = nullptr;
    QAction* miPictures = nullptr;
    QMenu* pmFiles = nullptr;
    QAction* miDeleteRecord = nullptr;
    QAction* miDeleteFile = nullptr;
    QAction* miClearDirectory = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void buildTreePage();
    void buildButtons(QWidget* parent);
    void placeTopPanel();
    bool switchShown() const;
    void updateErrorsButton();
    void setCheckCaption(int mode);
    void openEditor(const QString& caption);
    void applyDescriptions();
    void closeGridTable();
    bool askSaveEdits();
    const TDocInfo* docInfoOf(const QString& fileName) const;
    const TCopyFile* lineEntry(const QTreeWidgetItem* line) const;
    TArcDocument* boundDocument() const;
    void closeReportAndEditor();
    void runGuarded(const std::function<void()>& work);
    // Runs work over the copy's tables with the grid's table closed; the folder is opened again after,
    // also after an error.
    void rewriteTables(const std::function<void()>& work);

    int mode_ = 2;
    bool collapsed_ = false;
    bool checkFolderMode_ = false;
    TArcDocSetOrOne* document_ = nullptr;
    std::vector<std::unique_ptr<TDocInfo>> docInfos_;
    QStringList readOnlyFields_;
    QPointer<TfrmEditBase> editor_;
    QString activeMenu_;
    bool closed_ = false;
};

// The viewer among the program's windows; with create, a new one when there is none (owned by the main
// window when there is one).
TfrmCnvView* GetCnvView(bool create);
