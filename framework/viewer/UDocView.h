// The document-base viewer's main window: the bases (aliases) of the document-base centre in a side bar,
// one of them open at a time through its manager, its tables as tabs, a master and a detail table in two
// grids bound through the query set, and the printed document (the blank) of the selected query in an
// embedded designer filled by the print mapper. Scripts reach the window through its host function. The
// controls are made in UDocViewControls.cpp, the side bar's commands are in UDocViewBanks.cpp, the panel
// layouts in UDocViewLayout.cpp, the search panel and sorting in UDocViewSearch.cpp, grid views, exports
// and the key filter in UDocViewGrids.cpp, the grid-to-blank synchronisation in UDocViewBlank.cpp, and the
// scripts' commands and events in UDocViewScript.cpp.
#pragma once

#include "framework/appframe/FqOrSkin.h"
#include "framework/scripthost/Ujx7inproc.h"
#include "framework/viewer/UlnkQueryes.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTabBar;
class QTimer;
class QToolBar;
class TDesignForm;
class TGridSetupFormExt;
class TProgress;
class TQorDBCenter;
class TQorDBManager;
class TShowHintForm;
class TVarStack;
class TdxDBGrid;
class Tjx7App;

namespace qor {
class TDoc;
class TDocFld;
}  // namespace qor
namespace rtl {
class StringList;
}
namespace vcl {
class DataSource;
class ImageList;
}  // namespace vcl

enum TViewerPanelOrient { vpoVert, vpoHorz };

struct TInitParam {
    QString MasterQueryName;
    QString DetailQueryName;
    QVariant Key;  // null when unset
};

class TDocViewForm : public TfrqOrSkin {
    Q_OBJECT
  public:
    using TNotifyEvent = std::function<void()>;

    // Sets the flag for the span of its life (also on error), as the quiet and opening guards need.
    struct FlagScope {
        bool& flag;
        bool before;
        explicit FlagScope(bool& f) : flag(f), before(f) { flag = true; }
        ~FlagScope() { flag = before; }
        FlagScope(const FlagScope&) = delete;
        FlagScope& operator=(const FlagScope&) = delete;
    };

    // programFile: the program whose name gives the settings files ("<program>.res", ".qor", ".epk") and
    // whose folder holds "dbcenter.ini"; by default the running program.
    explicit TDocViewForm(QWidget* owner = nullptr, const QString& programFile = QString());
    ~TDocViewForm() override;

    // Marks the window as made by a package (FlagBPL): it does not reopen the last base by itself.
    static TDocViewForm* cmdCreate(QWidget* owner, const QString& programFile = QString());

    void OpenBD(const QString& alias);
    void CloseBD();
    void FreeObj();
    void InitLQs(bool useInitParam);
    void SelectMaster(TLinkedQuery* query);
    void SelectQuery(TLinkedQuery* query);
    void RefreshView();
    void SetViewCount();
    void SetViewerPanelOrient(TViewerPanelOrient orient);
    TViewerPanelOrient GetViewerPanelOrient() const { return orient_; }
    TTitleViewMode GetTitleViewMode() const;
    void SetTitleViewMode(TTitleViewMode mode);
    void LoadDocBanks();
    void LoadAliases();
    void ClearAliases();
    void LoadAliasesCombo();
    void ClearAliasesCombo();
    void LoadTsAliases();
    void ClearTsAliases();
    void DocAll(QObject* sender);
    void DocSeparate(QObject* sender);
    void cmdClearInitParam();
    void cmdOpenBD(const QString& alias) { OpenBD(alias); }
    void cmdSelectMaster(TLinkedQuery* query) { SelectMaster(query); }
    void cmdSelectQuery(TLinkedQuery* query) { SelectQuery(query); }
    bool AutomatedApp() const { return ScriptHost != nullptr; }
    // A script event of the open automated base; nothing without one.
    void DoAutomatedEvent(const QString& text);
    // The scripts' host function: the viewer's own commands (UDocViewScript.cpp).
    void LordFunc(TQorEngine& engine, const QString& dsName, const QString& funcName, TVarStack& stack,
                  std::unique_ptr<TVarValue>& result, bool& handled);
    // The query set refreshed (or the empty master's tab selected again) and the count shown.
    void cmdRefresh(bool afterDelete);
    // The master on the first record with those values; nothing without a master.
    void cmdLocate(const QString& names, const QVariant& values);
    // The commands a script left to run after it returned.
    void CmdTimerTimer();
    // The checked document's event for the script; a missing file is told.
    void DirLogEdit(QObject* sender, const QString& fileName);

    // Handlers with no effect in this system.
    void RebuildIndexes() {}
    void CallPlugIn() {}
    void cmdAddPlugIn() {}
    void cmdShowDirLog() {}
    void ExtSearchActExecute() {}
    void CommentBtnClick() {}

    // The search panel's commands (UDocViewSearch.cpp).
    void STabloBtnClick();
    void CngSearchTypeBtnClick();
    void SchTblCngSType();
    void LightSearchFilterBtnClick();
    void LSPanelResize();
    void ClearTablo();
    void LoadSortOrders();
    void HideSortOrders();
    void SortComboChange();
    // Grid views, exports, the key filter and the grids' drawing (UDocViewGrids.cpp).
    void MainGridCustomizeBtnClick();
    void DetailGridSetupBtnClick();
    void RestoreDefBtnClick();
    void ExportToTxtBtnClick();
    void ExportToHTMLBtnClick();
    void ExportToXLSBtnClick();
    void ExportToXMLClick();
    // The focused cell in red on light grey, in both grids.
    void DetailGridCustomDrawCell(bool focused, QColor& background, QColor& text);
    void KeyFilterActExecute();
    void CmdSetKeyFilter(const QVariant& criteria);

    // The grids and the blank following each other (UDocViewBlank.cpp).
    void SyncGridWBlank(TdxDBGrid* grid);
    // The page view's events.
    void PPUPreviewHintFld(QObject* sender, const QString& hint);
    void PPUPreviewLinkDoc(QObject* sender, const QString& link, const rtl::StringList& params);
    void PPUPreviewServiceFld(QObject* sender, qor::TDoc* doc, qor::TDocFld* fld, int index);

    // Open base, or none.
    TQorDBManager* Manager() const { return Manager_.get(); }
    TLinkedQueryes* Queryes() const { return LQ.get(); }
    TQorDBCenter& Center() const { return *Center_; }
    Tjx7App* Host() const { return ScriptHost.get(); }
    // The embedded designer; nullptr once a script has freed it (the designer binding's "Done").
    TDesignForm* Designer() const;
    QString ProgramFile() const { return programFile_; }
    // The status bar's panel: 0 the base, 1 the record count, 2 the hint.
    QString StatusText(int panel) const;
    void SetStatusText(int panel, const QString& text);

    TNotifyEvent OnAbout, OnHome, OnMail;
    TInitParam InitParam;
    // The export's save dialog as the class library keeps one: what it offers and what was chosen.
    struct TSaveDialog {
        QString DefaultExt, Filter, FileName;
    } SaveDialog1;
    QString InitScript;
    QString SaveDescription;
    QString DeferredCommand;
    // "StartTimer" and "StopTimer", as day fractions.
    double TimerStart = 0, TimerElapsed = 0;
    std::unique_ptr<TVarStack> CommandStack;
    bool Opening = false;
    bool Quiet = false;

    // Controls, by their names.
    QMenuBar* MainMenu;
    QMenu *ViewMenu, *ReportMenu, *ControlMenu, *SetupMenu, *HelpMenu, *TitleMenu;
    QAction *N4, *PanelOrientBtn, *DocBanksBtn, *STabloBtn, *ShowDetailGrid;
    QComboBox* TitleViewEd;
    QAction *SetMasterAct, *OpenConfigAct, *PrinterSetupAct, *SetupDocAct, *AboutAct, *KeyFilterAct;
    QAction *HomeBtn, *MailBtn, *CheckBtn, *CommentBtn, *ExtSearchAct;
    QAction *ExportToTxtBtn, *ExportToHTMLBtn, *ExportToXLSBtn, *ExportToXML;
    QAction *MainGridCustomizeBtn, *DetailGridSetupBtn, *RestoreDefBtn;
    QToolBar* MainBar;
    QAction *KeyFilterLBtn, *SetupDocBtn;
    QProgressBar* ProgressIt;
    QWidget* Panel1;
    QComboBox* AliasesCombo;
    QToolBar* SortControl;
    QLabel* SortLbl;
    QComboBox* SortCombo;
    QSplitter* DocBanksSplit;
    QListWidget* DocBanksBar;
    QSplitter* MasterDetSplit;
    QWidget* MasterPanel;
    TdxDBGrid* MasterGrid;
    vcl::DataSource* MasterSource;
    QWidget* DetailPanel;
    QWidget* AliasesPanel;
    QTabBar* tsAliases;
    QSplitter* GridDocSplit;
    QWidget* GridPanel;
    TdxDBGrid* DetailGrid;
    vcl::DataSource* DetailSource;
    QWidget* DocPanel;
    QWidget* TabloSplit;
    QWidget* SearchPanel;
    QToolBar* LSPanel;
    QAction *btnField, *btnFirst, *btnNext, *btnFilter, *CngSearchTypeBtn;
    QLineEdit* ESearch;
    QWidget* TSPanel;
    QStatusBar* StatusBar;
    QMenu* DocBankPopup;
    QAction *OpenConfigLBtn, *DelDocBanks, *EditDocBanksBtn, *ReNameDocBanksBtn;
    QTimer *Timer1, *CmdTimer;
    std::unique_ptr<vcl::ImageList> AliasesImages;
    TShowHintForm* HintForm = nullptr;

    // The side bar's commands (UDocViewBanks.cpp).
    void DocBanksBarChangeSelectedItem();
    // Right button: the pop-up over the item at the point (none) of the bar.
    void DocBanksBarMouseDown(const QPoint& pos);
    void N1Popup() { popupItem_ = nullptr; }
    void DelDocBanksClick();
    void EditDocBanksBtnClick();
    void ReNameDocBanksBtnClick();
    void DocBanksBarAfterEdit(QListWidgetItem* item);
    void OpenConfigActExecute();
    void DocBanksBtnClick();

    // Other handlers.
    void tsAliasesChange();
    void AliasesComboChange();
    void SetMasterActExecute();
    void MasterSourceDataChange();
    void DetailSourceDataChange();
    void ShowDetailGridClick();
    void PanelOrientBtnClick();
    void Timer1Timer();
    void CheckBtnClick();
    void MasterGridDblClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    // The save dialog on the master grid and the writer of the file chosen, which is then opened.
    void ExportMaster(const QString& ext, const QString& filter, bool clearName,
                      const std::function<void(const QString&)>& write);
    void CreateMenus();
    void CreateDesigner();
    // The program's name with another extension.
    QString ProgramFileWith(const QString& extension) const;
    bool DebugFlag() const;
    // [Setup] ScriptSteps of the program's ".res": the loop passes and calls each run of the window's
    // scripts may make; the host's default when it is not a positive number.
    int64_t ScriptStepBudget() const;
    // The query of the current tab; none without one.
    TLinkedQuery* TabQuery() const;
    // The side bar's current item, and its caption.
    QListWidgetItem* SelectedBank() const;
    // The pop-up's item, else the selected one.
    QListWidgetItem* TargetBank() const;
    // The target of a pop-up command, forgotten as the command takes it; an in-place edit ends first.
    QListWidgetItem* TakeTargetBank();
    // The query at that place becomes the master, and both the tabs and the combo show it.
    void SelectMasterAt(int index);
    // The splitter's first pane sized to n, the second taking the rest.
    static void SizeFirst(QSplitter* splitter, int n);
    static int Extent(QSplitter* splitter);
    void EndBankEdit();
    // The segment's variables from the key of the master's current record (none without one).
    void FillFromCurKey(TQorEngine& engine, const QString& segment);
    void Defer(const QString& command);
    void FormClose();

    QString programFile_;
    TViewerPanelOrient orient_ = vpoVert;
    std::unique_ptr<TQorDBCenter> Center_;
    std::unique_ptr<TQorDBManager> Manager_;
    std::unique_ptr<Tjx7App> ScriptHost;
    std::unique_ptr<TLinkedQueryes> LQ;
    std::unique_ptr<TProgress> Progress;
    QPointer<TDesignForm> DesignForm_;
    TGridSetupFormExt* GridSetupForm = nullptr;
    QListWidgetItem* popupItem_ = nullptr;
    QListWidgetItem* editedItem_ = nullptr;
    QString editedName_;
    bool closed_ = false;
    QLabel* statusPanels_[3] = {};
};

// The window instance, and whether a package made it.
extern TDocViewForm* DocViewForm;
extern bool FlagBPL;
