/*
 * Runs the viewer's window: opens a document base, shows its queries in a master and a detail grid
 * and keeps the printed blank on the current record. OpenBD gets the manager from Center_, builds
 * the query set LQ on it and calls InitLQs, which picks the master and fills the combo and the
 * tabs. A tab change goes through SelectQuery, and data changes go to RefreshView. Quiet holds
 * handlers back while the code itself moves widgets or datasets. Teardown frees the script host
 * first, then the query set, the manager and the centre.
 */
#include "framework/viewer/UDocView.h"

#include "framework/common/UqOrAlias.h"
#include "framework/dbmanager/DbPaths.h"
#include "framework/dbmanager/UKeyFilter.h"
#include "framework/dbmanager/UQorDBCenter.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "framework/designer/Fdesign.h"
#include "framework/designer/Fsetup.h"
#include "framework/gridviews/FGridSetupFormExt.h"
#include "framework/gridviews/dxDBGrid.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/render/page/Uprv.h"
#include "framework/scripthost/UProgress.h"
#include "framework/scripthost/Ujx7app.h"
#include "framework/values/Uvarstck.h"
#include "framework/viewer/fshowhint.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/ImageList.h"
#include "platform/win/IniFile.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include <exception>

// Set by the constructor. The destructor clears it only if it still points to that window, so a
// second window's entry survives the end of the first.
TDocViewForm* DocViewForm = nullptr;
// Raised by cmdCreate before the window is made. showEvent then leaves the timer alone, so the
// last used base is not picked when the window is shown.
bool FlagBPL = false;

namespace {

// The window takes no input while the blank is mapped again.
struct DisabledScope {
    // The destructor enables the window again on each way out, also when the mapping throws.
    QWidget* w;
    explicit DisabledScope(QWidget* widget) : w(widget) { w->setEnabled(false); }
    ~DisabledScope() { w->setEnabled(true); }
};

void tell(const QString& text) {
    rtl::ask(rtl::DlgKind::Warning, QString(), text, rtl::mbOK);
}

}  // namespace

TDocViewForm::TDocViewForm(QWidget* owner, const QString& programFile)
    : TfrqOrSkin(QSize(800, 600), owner),
      programFile_(programFile.isEmpty() ? qOrGetModuleFileName() : programFile) {
    setObjectName(QStringLiteral("DocViewForm"));
    setWindowTitle(QStringLiteral("Corvanta DB Viewer"));
    // The window deletes itself when it closes, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    DocViewForm = this;

    InitScript = UqOrAlias::GetResource(
        win::IniFile(ProgramFileWith(QStringLiteral(".res")))
            .readString(QStringLiteral("Setup"), QStringLiteral("InitScript"), QString()));
    CreateControls();
    Progress = std::make_unique<TProgress>(this, ProgressIt);
    CommandStack = std::make_unique<TVarStack>();

    const QString folder = QFileInfo(programFile_).path() + u'/';
    const QString centerIni = folder + QStringLiteral("dbcenter.ini");
    // The start-up script runs while the window is made; its host does not outlive it.
    const QString onCreate = UqOrAlias::GetResource(win::IniFile(centerIni).readString(
        QStringLiteral("Init"), QStringLiteral("OnCreateScript"), QString()));
    if (!onCreate.isEmpty() && dbpaths::fileExists(onCreate)) {
        // A failing start-up script does not keep the window from opening. Center_ is still null
        // while it runs, a case GetTitleViewMode answers with tvmCaption.
        try {
            std::unique_ptr<Tjx7App> host = Tjx7App::Instance(
                dbpaths::realPath(onCreate), this, ProgressIt, DebugFlag(), QString(), QString(),
                [this](TQorEngine& e, const QString& ds, const QString& f, TVarStack& s,
                       std::unique_ptr<TVarValue>& r, bool& h) { LordFunc(e, ds, f, s, r, h); },
                QString(), ScriptStepBudget());
        } catch (const std::exception&) {
        }
    }

    // Made before LoadDocBanks and the settings of the bar below, which are read from it.
    Center_ = std::make_unique<TQorDBCenter>(centerIni, folder);
    LoadDocBanks();
    DocBanksBtn->setChecked(Center_->GetViewAliases());
    DocBanksBar->setVisible(Center_->GetViewAliases());
    cmdClearInitParam();
    HintForm = new TShowHintForm(this);

    LumidexSetupFileName = ProgramFileWith(QStringLiteral(".qor"));
    qorDesignToolPackage.clear();
    qorDesignToolClass = QStringLiteral("TDesignTool");
    CreateDesigner();
    GridSetupForm = new TGridSetupFormExt(this);
}

TDesignForm* TDocViewForm::Designer() const {
    return DesignForm_;
}

TDocViewForm::~TDocViewForm() {
    // Covers a window destroyed without having been closed; after a close this call returns at
    // once.
    FormClose();
    // The children go after this part of the window: none of them may call back into it meanwhile.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // These callbacks are dropped because the child widgets are destroyed after this body, when
    // the window's own members are already gone.
    MasterSource->setOnDataChange({});
    DetailSource->setOnDataChange({});
    for (TdxDBGrid* grid : {MasterGrid, DetailGrid})
        grid->View()->OnCellColors = {};
    if (DesignForm_) {
        DesignForm_->Preview->OnHintFld = {};
        DesignForm_->Preview->OnLinkDoc = {};
        DesignForm_->Preview->OnServiceFld = {};
    }
    if (DocViewForm == this)
        DocViewForm = nullptr;
}

TDocViewForm* TDocViewForm::cmdCreate(QWidget* owner, const QString& programFile) {
    FlagBPL = true;
    return new TDocViewForm(owner, programFile);
}

QString TDocViewForm::ProgramFileWith(const QString& extension) const {
    const QFileInfo info(programFile_);
    // Only the last extension is replaced: for "viewer.app.exe" and ".res" the name is
    // "viewer.app.res", in the program's folder.
    return info.path() + u'/' + info.completeBaseName() + extension;
}

// A missing, unreadable, zero or negative setting gives the default budget. Blanks around the
// number are allowed.
int64_t TDocViewForm::ScriptStepBudget() const {
    bool ok = false;
    const qint64 steps = win::IniFile(ProgramFileWith(QStringLiteral(".res")))
                             .readString(QStringLiteral("Setup"), QStringLiteral("ScriptSteps"), QString())
                             .trimmed()
                             .toLongLong(&ok);
    return ok && steps > 0 ? steps : Tjx7inproc::kDefaultStepBudget;
}

bool TDocViewForm::DebugFlag() const {
    const QStringList args = QCoreApplication::arguments();
    // The first argument is the program itself, so "debug" has to be the one right after it, in
    // upper or lower case.
    return args.size() > 1 && args[1].compare(QLatin1String("debug"), Qt::CaseInsensitive) == 0;
}

QString TDocViewForm::StatusText(int panel) const {
    // The panels are 0 to 2. Another number reads as empty here and is ignored by SetStatusText.
    return panel >= 0 && panel < 3 ? statusPanels_[panel]->text() : QString();
}

void TDocViewForm::SetStatusText(int panel, const QString& text) {
    if (panel >= 0 && panel < 3)
        statusPanels_[panel]->setText(text);
}

// ------------------------------------------------------------------------------ opening and closing

void TDocViewForm::showEvent(QShowEvent* event) {
    TfrqOrSkin::showEvent(event);
    if (!FlagBPL)
        Timer1->start();
}

void TDocViewForm::Timer1Timer() {
    // Stopped first, so the work is done once per start. With no remembered alias, or one no
    // longer in the list, no row is selected.
    Timer1->stop();
    Maximize();
    const QString alias = Center_->GetCurrentAlias();
    if (alias.isEmpty())
        return;
    for (int i = 0; i < DocBanksBar->count(); ++i)
        if (DocBanksBar->item(i)->text() == alias) {
            DocBanksBar->setCurrentRow(i);
            return;
        }
}

void TDocViewForm::OpenBD(const QString& alias) {
    // A second call during a running opening returns at once. Otherwise it would close the base
    // that the first call is still building.
    if (Opening)
        return;
    Opening = true;
    DocBanksBar->setEnabled(false);
    // Runs on the early return and on an exception too. Without it a failed opening would leave
    // Opening raised and later calls would do nothing.
    struct Finally {
        TDocViewForm& f;
        ~Finally() {
            f.Progress->CloseProgress();
            f.Opening = false;
            f.DocBanksBar->setEnabled(true);
        }
    } finally{*this};

    // The old base goes before the new manager is asked for, so if there is none the window stays
    // empty and does not return to the former base.
    CloseBD();
    Manager_ = Center_->GetDBManager(alias);
    if (!Manager_) {
        tell(QStringLiteral("Не возможно открыть Базу документов ") + alias);
        return;
    }
    // Without query definitions the progress has a range of 0; otherwise it has one step per
    // query.
    Progress->InitProgress(QStringLiteral("Подготовка базы документов"), 0,
                           Manager_->QueryDefs ? Manager_->QueryDefs->GetQueryesCount() : 0);
    try {
        Manager_->PrepareDB([this](TQorDBManager*) { Progress->StepProgress(); });
    } catch (const std::exception&) {
        // The base opens with what could be prepared.
    }
    Progress->CloseProgress();

    LQ = TLinkedQueryes::InstanceLQ(*Manager_, MasterGrid, DetailGrid, Center_->GetGridSetupDir(alias));
    LQ->SetTitleViewMode(GetTitleViewMode());
    // The designer and the layout handlers are set before InitLQs, because that already loads the
    // first document, and loading asks for the layout.
    LQ->DesignForm = DesignForm_;
    LQ->OnDocAll = [this](TLinkedQueryes*) { DocAll(nullptr); };
    LQ->OnDocSeparate = [this](TLinkedQueryes*) { DocSeparate(nullptr); };
    KeyFilterLBtn->setVisible(!LQ->GetShowSelKeyBtn());
    {
        // Keeps the handlers from acting on the change of layout while no master has been chosen
        // yet. A stored orientation other than vpoHorz is taken as vpoVert.
        const FlagScope quiet(Quiet);
        SetViewerPanelOrient(Center_->GetViewerPanelOrient() == vpoHorz ? vpoHorz : vpoVert);
    }
    InitLQs(false);
    // The alias is remembered here, after the queries are set up, so a base that could not be
    // opened does not become the current one.
    if (QListWidgetItem* item = SelectedBank()) {
        SetStatusText(0, item->text());
        Center_->SetCurrentAlias(item->text());
    }
    // The script comes last, so it starts with the queries loaded and the master chosen. Its host
    // is kept in ScriptHost until FreeObj.
    if (Manager_->GetIsAutomated()) {
        const QString script = UqOrAlias::GetResource(Manager_->GetAutomatedScript());
        if (!script.isEmpty() && dbpaths::fileExists(script))
            ScriptHost = Tjx7App::Instance(
                dbpaths::realPath(script), this, ProgressIt, DebugFlag(),
                ProgramFileWith(QStringLiteral(".epk")), QString(),
                [this](TQorEngine& e, const QString& ds, const QString& f, TVarStack& s,
                       std::unique_ptr<TVarValue>& r, bool& h) { LordFunc(e, ds, f, s, r, h); },
                InitScript, ScriptStepBudget());
    }
}

void TDocViewForm::CloseBD() {
    // The same path serves a first opening, when there is no query set yet: LQ and the designer
    // are checked before use.
    ShowDetailGrid->setVisible(false);
    if (LQ)
        FreeObj();
    HideSortOrders();
    ClearAliases();
    if (DesignForm_) {
        DesignForm_->hide();
        DesignForm_->Doc().Clear();
    }
    SetStatusText(0, QString());
}

void TDocViewForm::FreeObj() {
    // The script host goes first, as its callback leads into this window and the script may still
    // be using the base.
    ScriptHost.reset();
    // The data sources let go of the datasets before the query set frees them.
    MasterSource->setDataset(nullptr);
    DetailSource->setDataset(nullptr);
    if (LQ) {
        // The queries are closed before they are freed, and the set goes before Manager_, to which
        // it was given a reference when it was made.
        LQ->SetActive(false);
        LQ.reset();
    }
    Manager_.reset();
}

void TDocViewForm::closeEvent(QCloseEvent* event) {
    FormClose();
    TfrqOrSkin::closeEvent(event);
}

void TDocViewForm::FormClose() {
    // Both closeEvent and the destructor come here, and the second call has nothing left to do.
    if (closed_)
        return;
    closed_ = true;
    Timer1->stop();
    CmdTimer->stop();
    // The base is freed before Center_, from which its manager was obtained.
    FreeObj();
    Center_.reset();
    CommandStack.reset();
}

void TDocViewForm::cmdClearInitParam() {
    InitParam.MasterQueryName.clear();
    InitParam.Key = QVariant();
}

// ---------------------------------------------------------------------------------- the queries

void TDocViewForm::InitLQs(bool useInitParam) {
    // Chooses the master by the given name, or takes the set's start query when there is no name
    // or it led to no query. The search is set up even when no master was found.
    TLinkedQuery* master = nullptr;
    TLinkedQuery* detail = nullptr;
    if (useInitParam) {
        // The key is set before a master is chosen. A wrong key gives a warning and the opening
        // goes on without it.
        if (!InitParam.Key.isNull() && LQ->KeyFilter) {
            try {
                LQ->KeyFilter->SetKeyFilter(InitParam.Key);
            } catch (const std::exception&) {
                tell(QStringLiteral("Попытка установки неверного ключа"));
            }
        }
        if (!InitParam.MasterQueryName.isEmpty())
            master = LQ->GetAutoQueryes(InitParam.MasterQueryName);
        // A detail named the same as the master, in upper or lower case, is ignored, and the
        // master is then shown alone.
        if (!InitParam.DetailQueryName.isEmpty() &&
            InitParam.DetailQueryName.compare(InitParam.MasterQueryName, Qt::CaseInsensitive) != 0)
            detail = LQ->GetAutoQueryes(InitParam.DetailQueryName);
    }
    if (LQ->Count() > 0 && !master)
        master = LQ->GetStartQuery();
    ClearAliases();
    LoadAliases();
    if (master) {
        LQ->SetMasterQuery(master);
        MasterSource->setDataset(master->GetDataSet());
        {
            // The combo shows the master and the tab the detail, or the master if there is none:
            // with master 0 and detail 2 the combo stands on 0 and the tab on 2. Quiet keeps these
            // moves from selecting queries.
            const FlagScope quiet(Quiet);
            for (int i = 0; i < LQ->Count(); ++i)
                if (LQ->GetQueryes(i) == master)
                    AliasesCombo->setCurrentIndex(i);
            int tab = -1;
            for (int i = 0; i < LQ->Count(); ++i)
                if (LQ->GetQueryes(i) == (detail ? detail : master))
                    tab = i;
            tsAliases->setCurrentIndex(tab);
        }
        // Called by hand because the move of the tab was silent. It has to stand outside the Quiet
        // scope, as it returns at once while the flag is up.
        tsAliasesChange();
    } else if (DesignForm_) {
        DesignForm_->hide();
    }

    Manager_->SetDBSearchForm(TSPanel, MasterSource, [this] { SchTblCngSType(); });
    // The search callbacks keep this plain pointer, so they are good only while this query set
    // lives; a new set needs InitLQs again. The tables are lent to the search and stay the set's
    // own.
    TLinkedQueryes* set = LQ.get();
    Manager_->SetLightSearch(
        btnField, ESearch, btnFirst, btnNext, btnFilter, MasterSource,
        [this] { LightSearchFilterBtnClick(); }, [set] { set->RefreshFilter(); },
        [set](TQorTables*& tables) { tables = set->Tables.get(); });
    LSPanel->show();
    TSPanel->hide();
    SearchPanel->setFixedHeight(24);
    Manager_->HideDBSearchForm();
    CngSearchTypeBtn->setVisible(Manager_->IsTblSch());

    SetViewCount();
    LoadSortOrders();
    TitleViewEd->setCurrentIndex(int(GetTitleViewMode()));
}

void TDocViewForm::LoadAliases() {
    bool anyImage = false;
    for (int i = 0; i < LQ->Count(); ++i) {
        const QString picture = LQ->GetQueryes(i)->GetPictureFileName();
        if (picture.isEmpty() || !dbpaths::fileExists(picture))
            continue;
        QImage image(dbpaths::realPath(picture));
        if (image.isNull())
            continue;
        // The bottom-left pixel is the transparent colour, as the class library's bitmaps take it.
        const QRgb corner = image.pixel(0, image.height() - 1);
        // The colour is packed with blue in the high byte and red in the low one: red 255, green
        // 128, blue 0 give 0x0080FF.
        AliasesImages->replaceMasked(AliasesImages->addEmpty(), image,
                                     vcl::Color(qBlue(corner) << 16 | qGreen(corner) << 8 | qRed(corner)));
        anyImage = true;
    }
    // The items and tabs are made before the icons are set, since an icon needs an entry to go to.
    LoadAliasesCombo();
    LoadTsAliases();
    if (!anyImage)
        return;
    const FlagScope quiet(Quiet);
    for (int i = 0; i < LQ->Count() && i < AliasesImages->count(); ++i) {
        const QIcon icon(QPixmap::fromImage(AliasesImages->image(i)));
        AliasesCombo->setItemIcon(i, icon);
        tsAliases->setTabIcon(i, icon);
    }
}

void TDocViewForm::ClearAliases() {
    ClearAliasesCombo();
    ClearTsAliases();
    AliasesImages = std::make_unique<vcl::ImageList>(16, 16);
}

void TDocViewForm::LoadAliasesCombo() {
    const FlagScope quiet(Quiet);
    for (int i = 0; i < LQ->Count(); ++i)
        AliasesCombo->addItem(LQ->GetQueryes(i)->GetCaption());
}

void TDocViewForm::ClearAliasesCombo() {
    const FlagScope quiet(Quiet);
    AliasesCombo->clear();
}

void TDocViewForm::LoadTsAliases() {
    const FlagScope quiet(Quiet);
    // Tabs are added in query order to a bar that ClearAliases has emptied, so tab i stands for
    // query i. TabQuery and SelectMasterAt rely on this.
    for (int i = 0; i < LQ->Count(); ++i) {
        TLinkedQuery* q = LQ->GetQueryes(i);
        tsAliases->addTab(q->GetCaption());
        tsAliases->setTabToolTip(i, q->GetHint());
    }
}

void TDocViewForm::ClearTsAliases() {
    // Removing tabs one by one moves the current tab, and each move would otherwise select a
    // query.
    const FlagScope quiet(Quiet);
    while (tsAliases->count() > 0)
        tsAliases->removeTab(0);
}

TLinkedQuery* TDocViewForm::TabQuery() const {
    return LQ ? LQ->GetQueryes(tsAliases->currentIndex()) : nullptr;
}

void TDocViewForm::tsAliasesChange() {
    if (Quiet)
        return;
    TLinkedQuery* q = TabQuery();
    SetStatusText(2, q ? q->GetHint() : QString());
    if (!q)
        return;
    // The window takes no input until the query is selected and its document loaded, so a second
    // tab click cannot cut in.
    const DisabledScope disabled(this);
    SelectQuery(q);
}

void TDocViewForm::SelectQuery(TLinkedQuery* query) {
    if (!LQ || !query)
        return;
    // Choosing the master's own tab means there is no detail: its source is emptied and its grid
    // hidden. For another query the detail grid is shown only if that query is active.
    if (query != LQ->MasterQuery) {
        LQ->SetDetailQuery(query);
        DetailSource->setDataset(query->GetDataSet());
        const bool active = query->GetActive();
        DetailGrid->setVisible(active);
        DetailGrid->setEnabled(active);
    } else {
        LQ->SetDetailQuery(nullptr);
        DetailSource->setDataset(nullptr);
        DetailGrid->hide();
        MasterGrid->setEnabled(query->GetActive());
    }
    // The document is loaded after the datasets are in place, and the fields are mapped after
    // that, when there is a page to fill.
    LQ->LoadDoc();
    RefreshView();
}

void TDocViewForm::SelectMaster(TLinkedQuery* query) {
    if (!LQ || !query)
        return;
    // The search and the detail are let go before the master changes, as both belong to the old
    // master.
    Manager_->ClearLightSearch();
    ClearTablo();
    DetailGrid->hide();
    DetailSource->setDataset(nullptr);
    LQ->SetMasterQuery(query);
    MasterSource->setDataset(query->GetDataSet());
    // The query is the master by now, so SelectQuery takes its branch without a detail.
    SelectQuery(query);
    SetViewCount();
    LoadSortOrders();
}

void TDocViewForm::SelectMasterAt(int index) {
    TLinkedQuery* q = LQ ? LQ->GetQueryes(index) : nullptr;
    if (!q || q == LQ->MasterQuery)
        return;
    SelectMaster(q);
    // The widgets are moved after the selection. If Quiet were raised earlier, RefreshView would
    // return at once and the new master's blank would stay unmapped.
    const FlagScope quiet(Quiet);
    tsAliases->setCurrentIndex(index);
    AliasesCombo->setCurrentIndex(index);
}

void TDocViewForm::AliasesComboChange() {
    if (!Quiet)
        SelectMasterAt(AliasesCombo->currentIndex());
}

void TDocViewForm::SetMasterActExecute() {
    SelectMasterAt(tsAliases->currentIndex());
}

void TDocViewForm::RefreshView() {
    if (!LQ || Quiet)
        return;
    // Mapping may walk the dataset, and the data changes this raises come back here through the
    // source handlers. Quiet ends that circle at the first step.
    const FlagScope quiet(Quiet);
    LQ->DoMapFlds();
}

void TDocViewForm::MasterSourceDataChange() {
    // Only one of the two sources drives the blank: the detail's when a detail is set, otherwise
    // the master's. This keeps one move from mapping it twice.
    if (!LQ || LQ->DetailQuery)
        return;
    const DisabledScope disabled(this);
    RefreshView();
}

void TDocViewForm::DetailSourceDataChange() {
    if (!LQ || !LQ->DetailQuery)
        return;
    const DisabledScope disabled(this);
    RefreshView();
}

void TDocViewForm::SetViewCount() {
    // A negative count, also used for no master, leaves the panel empty, while 0 is shown as a
    // number.
    const int count = LQ && LQ->MasterQuery ? LQ->MasterQuery->Count() : -1;
    SetStatusText(1, count < 0 ? QString() : QStringLiteral("Количество записей ") + QString::number(count));
}

// ------------------------------------------------------------------------------------ title mode

TTitleViewMode TDocViewForm::GetTitleViewMode() const {
    if (!Center_)
        return tvmCaption;
    // A stored number other than the two tested here is read as tvmCaption, so an unknown setting
    // is not cast to the enum.
    const int mode = Center_->GetTitleViewMode();
    return mode == tvmName || mode == tvmCaptionAndName ? TTitleViewMode(mode) : tvmCaption;
}

void TDocViewForm::SetTitleViewMode(TTitleViewMode mode) {
    // Stored even with no base open, and OpenBD gives the stored mode to the next query set.
    Center_->SetTitleViewMode(int(mode));
    if (!LQ)
        return;
    const DisabledScope disabled(this);
    try {
        // The mode is set before the captions are loaded again, and the tabs and the combo then
        // read the new ones. Quiet covers the rewriting of their texts.
        LQ->SetTitleViewMode(mode);
        LQ->ReLoadFieldCaptions();
        const FlagScope quiet(Quiet);
        for (int i = 0; i < LQ->Count(); ++i) {
            const QString caption = LQ->GetQueryes(i)->GetCaption();
            if (i < tsAliases->count())
                tsAliases->setTabText(i, caption);
            if (i < AliasesCombo->count())
                AliasesCombo->setItemText(i, caption);
        }
    } catch (const std::exception&) {
    }
}

// Watches the events without consuming them: the result is the base class's, so the grids still
// handle their own clicks and keys.
bool TDocViewForm::eventFilter(QObject* watched, QEvent* event) {
    // A click on a cell, after the grid has moved to it.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == MasterGrid->View() || watched == DetailGrid->View()))
        SyncGridWBlank(watched == MasterGrid->View() ? MasterGrid : DetailGrid);
    if (watched == MasterGrid->View()) {
        if (event->type() == QEvent::MouseButtonDblClick)
            MasterGridDblClick();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The main Enter key and the keypad's have different codes, and both act like a double
            // click on the master's row.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                MasterGridDblClick();
        }
    } else if (watched == LSPanel && event->type() == QEvent::Resize) {
        LSPanelResize();
    }
    return TfrqOrSkin::eventFilter(watched, event);
}
