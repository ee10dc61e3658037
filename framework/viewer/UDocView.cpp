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
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <exception>

TDocViewForm* DocViewForm = nullptr;
bool FlagBPL = false;

namespace {

// The window takes no input while the blank is mapped again.
struct DisabledScope {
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
        try {
            std::unique_ptr<Tjx7App> host = Tjx7App::Instance(
                dbpaths::realPath(onCreate), this, ProgressIt, DebugFlag(), QString(), QString(),
                [this](TQorEngine& e, const QString& ds, const QString& f, TVarStack& s,
                       std::unique_ptr<TVarValue>& r, bool& h) { LordFunc(e, ds, f, s, r, h); },
                QString());
        } catch (const std::exception&) {
        }
    }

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

TDocViewForm::~TDocViewForm() {
    FormClose();
    if (DocViewForm == this)
        DocViewForm = nullptr;
}

TDocViewForm* TDocViewForm::cmdCreate(QWidget* owner, const QString& programFile) {
    FlagBPL = true;
    return new TDocViewForm(owner, programFile);
}

QString TDocViewForm::ProgramFileWith(const QString& extension) const {
    const QFileInfo info(programFile_);
    return info.path() + u'/' + info.completeBaseName() + extension;
}

bool TDocViewForm::DebugFlag() const {
    const QStringList args = QCoreApplication::arguments();
    return args.size() > 1 && args[1].compare(QLatin1String("debug"), Qt::CaseInsensitive) == 0;
}

QString TDocViewForm::StatusText(int panel) const {
    return panel >= 0 && panel < 3 ? statusPanels_[panel]->text() : QString();
}

void TDocViewForm::SetStatusText(int panel, const QString& text) {
    if (panel >= 0 && panel < 3)
        statusPanels_[panel]->setText(text);
}

// ---------------------------------------------------------------------------------------- controls

void TDocViewForm::CreateControls() {
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto* client = new QVBoxLayout(Client);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);

    MainMenu = named(new QMenuBar(Client), "MainMenu");
    MainMenu->setAccessibleName(QStringLiteral("ГлавноеМеню"));
    client->addWidget(MainMenu);

    auto* bars = new QHBoxLayout;
    MainBar = named(new QToolBar(Client), "MainBar");
    bars->addWidget(MainBar);
    Panel1 = named(new QWidget(Client), "Panel1");
    auto* panel1 = new QHBoxLayout(Panel1);
    panel1->setContentsMargins(0, 0, 0, 0);
    panel1->addWidget(new QLabel(QStringLiteral("   <<< Главная таблица для просмотра базы документов")));
    AliasesCombo = named(new QComboBox(Panel1), "AliasesCombo");
    panel1->addWidget(AliasesCombo);
    SortControl = named(new QToolBar(Panel1), "SortControl");
    SortLbl = named(new QLabel(QStringLiteral("Сортировать>>>")), "SortLbl");
    SortCombo = named(new QComboBox, "SortCombo");
    SortCombo->setToolTip(QStringLiteral("Порядок сортировки"));
    SortControl->addWidget(SortLbl);
    SortControl->addWidget(SortCombo);
    panel1->addWidget(SortControl);
    panel1->addStretch();
    bars->addWidget(Panel1, 1);
    client->addLayout(bars);

    DocBanksSplit = named(new QSplitter(Qt::Horizontal, Client), "DocBanksSplit");
    client->addWidget(DocBanksSplit, 1);
    DocBanksBar = named(new QListWidget(DocBanksSplit), "DocBanksBar");
    DocBanksBar->setToolTip(QStringLiteral("Базы документов"));
    DocBanksBar->setContextMenuPolicy(Qt::CustomContextMenu);
    DocBanksBar->setEditTriggers(QAbstractItemView::NoEditTriggers);

    MasterDetSplit = named(new QSplitter(Qt::Horizontal, DocBanksSplit), "MasterDetSplit");
    MasterPanel = named(new QWidget(MasterDetSplit), "MasterPanel");
    auto* master = new QVBoxLayout(MasterPanel);
    master->setContentsMargins(0, 0, 0, 0);
    MasterSource = named(new vcl::DataSource(this), "MasterSource");
    MasterGrid = named(new TdxDBGrid(MasterPanel), "MasterGrid");
    MasterGrid->SetDataSource(MasterSource);
    master->addWidget(MasterGrid);

    DetailPanel = named(new QWidget(MasterDetSplit), "DetailPanel");
    auto* detail = new QVBoxLayout(DetailPanel);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(0);
    AliasesPanel = named(new QWidget(DetailPanel), "AliasesPanel");
    auto* aliases = new QVBoxLayout(AliasesPanel);
    aliases->setContentsMargins(0, 0, 0, 0);
    tsAliases = named(new QTabBar(AliasesPanel), "tsAliases");
    aliases->addWidget(tsAliases);
    detail->addWidget(AliasesPanel);
    GridDocSplit = named(new QSplitter(Qt::Vertical, DetailPanel), "GridDocSplit");
    GridDocSplit->setChildrenCollapsible(true);
    GridPanel = named(new QWidget(GridDocSplit), "GridPanel");
    auto* grid = new QVBoxLayout(GridPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    DetailSource = named(new vcl::DataSource(this), "DetailSource");
    DetailGrid = named(new TdxDBGrid(GridPanel), "DetailGrid");
    DetailGrid->SetDataSource(DetailSource);
    DetailGrid->hide();
    grid->addWidget(DetailGrid);
    DocPanel = named(new QWidget(GridDocSplit), "DocPanel");
    auto* doc = new QVBoxLayout(DocPanel);
    doc->setContentsMargins(0, 0, 0, 0);
    detail->addWidget(GridDocSplit, 1);
    TabloSplit = named(new QFrame(DetailPanel), "TabloSplit");
    static_cast<QFrame*>(TabloSplit)->setFrameShape(QFrame::HLine);
    detail->addWidget(TabloSplit);
    SearchPanel = named(new QWidget(DetailPanel), "SearchPanel");
    auto* search = new QVBoxLayout(SearchPanel);
    search->setContentsMargins(0, 0, 0, 0);
    search->setSpacing(0);
    LSPanel = named(new QToolBar(SearchPanel), "LSPanel");
    btnField = named(LSPanel->addAction(QStringLiteral("Нажмите для выбора поля поиска")), "btnField");
    ESearch = named(new QLineEdit(LSPanel), "ESearch");
    ESearch->setToolTip(QStringLiteral("Редактор условий"));
    LSPanel->addWidget(ESearch);
    btnFirst = named(LSPanel->addAction(QStringLiteral("Первая строка")), "btnFirst");
    btnNext = named(LSPanel->addAction(QStringLiteral("Следующая строка")), "btnNext");
    btnFilter = named(LSPanel->addAction(QStringLiteral("Фильтр")), "btnFilter");
    btnFilter->setCheckable(true);
    CngSearchTypeBtn = named(LSPanel->addAction(QStringLiteral("Табло поиска")), "CngSearchTypeBtn");
    LSPanel->installEventFilter(this);
    search->addWidget(LSPanel);
    TSPanel = named(new QWidget(SearchPanel), "TSPanel");
    new QVBoxLayout(TSPanel);
    TSPanel->layout()->setContentsMargins(0, 0, 0, 0);
    TSPanel->hide();
    search->addWidget(TSPanel);
    SearchPanel->setFixedHeight(24);
    SearchPanel->hide();
    TabloSplit->hide();
    detail->addWidget(SearchPanel);

    StatusBar = named(new QStatusBar(Client), "StatusBar");
    StatusBar->setSizeGripEnabled(false);
    const int widths[3] = {180, 200, 50};
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(StatusBar);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusPanels_[i]->setAlignment(Qt::AlignCenter);
        statusPanels_[i]->setMinimumWidth(widths[i]);
        StatusBar->addWidget(statusPanels_[i], i == 2 ? 1 : 0);
    }
    client->addWidget(StatusBar);

    // The splitters size the panes to the pixel, below what the grids would ask for.
    for (QWidget* pane : {static_cast<QWidget*>(MasterGrid), static_cast<QWidget*>(DetailGrid)})
        pane->setMinimumSize(1, 1);
    // The starting layout is the vertical one: the master at the left, the detail's grid at the top.
    DocBanksSplit->setSizes({150, 650});
    MasterDetSplit->setSizes({200, 450});

    AliasesImages = std::make_unique<vcl::ImageList>(16, 16);
    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(100);
    Timer1->setSingleShot(false);
    CmdTimer = named(new QTimer(this), "CmdTimer");
    CmdTimer->setInterval(100);

    CreateMenus();

    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(DocBanksBar, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem*, QListWidgetItem*) { DocBanksBarChangeSelectedItem(); });
    connect(DocBanksBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { DocBanksBarMouseDown(pos); });
    connect(DocBanksBar->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        DocBanksBarAfterEdit(editedItem_);
        editedItem_ = nullptr;
    });
    connect(tsAliases, &QTabBar::currentChanged, this, [this] { tsAliasesChange(); });
    connect(AliasesCombo, &QComboBox::currentIndexChanged, this, [this] { AliasesComboChange(); });
    connect(SortCombo, &QComboBox::currentIndexChanged, this, [this] { SortComboChange(); });
    MasterSource->setOnDataChange([this](vcl::DataSource&, vcl::Field*) { MasterSourceDataChange(); });
    DetailSource->setOnDataChange([this](vcl::DataSource&, vcl::Field*) { DetailSourceDataChange(); });
    MasterGrid->View()->installEventFilter(this);
    DetailGrid->View()->installEventFilter(this);
    for (TdxDBGrid* grid : {MasterGrid, DetailGrid}) {
        grid->View()->OnCellColors = [this](TApolloGrid*, uint32_t, bool, bool selected, QColor& background,
                                            QColor& text) {
            DetailGridCustomDrawCell(selected, background, text);
        };
        connect(grid, &TdxDBGrid::focusedColumnChanged, this, [this, grid] { SyncGridWBlank(grid); });
    }
    connect(CngSearchTypeBtn, &QAction::triggered, this, [this] { CngSearchTypeBtnClick(); });
}

void TDocViewForm::CreateMenus() {
    auto action = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* a = menu ? menu->addAction(caption) : new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    ViewMenu = MainMenu->addMenu(QStringLiteral("Вид"));
    ReportMenu = MainMenu->addMenu(QStringLiteral("Отчет"));
    ControlMenu = MainMenu->addMenu(QStringLiteral("Контроль"));
    SetupMenu = MainMenu->addMenu(QStringLiteral("Настройка"));
    HelpMenu = MainMenu->addMenu(QStringLiteral("Справка"));

    PanelOrientBtn = action(ViewMenu, "PanelOrientBtn", QStringLiteral("Главная таблица - горизонтально"),
                            [this] { PanelOrientBtnClick(); });
    DocBanksBtn =
        action(ViewMenu, "DocBanksBtn", QStringLiteral("Базы документов"), [this] { DocBanksBtnClick(); });
    DocBanksBtn->setCheckable(true);
    STabloBtn = action(ViewMenu, "STabloBtn", QStringLiteral("Панель поиска"), [this] { STabloBtnClick(); });
    STabloBtn->setCheckable(true);
    ShowDetailGrid = action(ViewMenu, "ShowDetailGrid", QStringLiteral("Подчиненная таблица"),
                            [this] { ShowDetailGridClick(); });
    ShowDetailGrid->setCheckable(true);
    ShowDetailGrid->setVisible(false);
    TitleMenu = ViewMenu->addMenu(QStringLiteral("Обозначение таблиц и полей"));
    TitleViewEd = new QComboBox(this);
    TitleViewEd->setObjectName(QStringLiteral("TitleViewEd"));
    TitleViewEd->setToolTip(QStringLiteral("Вид заголоков грида"));
    TitleViewEd->addItems(
        {QStringLiteral("Имена"), QStringLiteral("Псевдонимы"), QStringLiteral("Имена и псевдонимы")});
    auto* titleItem = new QWidgetAction(TitleMenu);
    titleItem->setDefaultWidget(TitleViewEd);
    TitleMenu->addAction(titleItem);
    connect(TitleViewEd, &QComboBox::activated, this,
            [this](int index) { SetTitleViewMode(TTitleViewMode(index)); });
    SetMasterAct = action(ViewMenu, "SetMasterAct", QStringLiteral("Установка главной таблицы"),
                          [this] { SetMasterActExecute(); });
    OpenConfigAct = action(nullptr, "OpenConfigAct", QStringLiteral("Открыть базу данных документов  ..."),
                           [this] { OpenConfigActExecute(); });
    ViewMenu->addSeparator();
    N4 = action(ViewMenu, "N4", QStringLiteral("Выход"), [this] { close(); });

    ExportToTxtBtn = action(ReportMenu, "ExportToTxtBtn", QStringLiteral("Текстовый файл"),
                            [this] { ExportToTxtBtnClick(); });
    ExportToHTMLBtn = action(ReportMenu, "ExportToHTMLBtn", QStringLiteral("HTML страница"),
                             [this] { ExportToHTMLBtnClick(); });
    ExportToXLSBtn =
        action(ReportMenu, "ExportToXLSBtn", QStringLiteral("Excel"), [this] { ExportToXLSBtnClick(); });
    ExportToXML = action(ReportMenu, "ExportToXML", QStringLiteral("XML"), [this] { ExportToXMLClick(); });
    ExportToXML->setVisible(false);
    PrinterSetupAct = action(ReportMenu, "PrinterSetupAct", QStringLiteral("Настройка принтера"),
                             [this] { DesignForm_->PrinterSetUp(); });

    CheckBtn = action(ControlMenu, "CheckBtn", QStringLiteral("Проверить"), [this] { CheckBtnClick(); });
    CommentBtn =
        action(ControlMenu, "CommentBtn", QStringLiteral("Показать протокол"), [this] { CommentBtnClick(); });
    KeyFilterAct = action(ControlMenu, "KeyFilterAct", QStringLiteral("Отбор по номеру ГТД"),
                          [this] { KeyFilterActExecute(); });
    ExtSearchAct = action(nullptr, "ExtSearchAct", QString(), [this] { ExtSearchActExecute(); });

    MainGridCustomizeBtn = action(SetupMenu, "MainGridCustomizeBtn", QStringLiteral("Главная таблица"),
                                  [this] { MainGridCustomizeBtnClick(); });
    DetailGridSetupBtn = action(SetupMenu, "DetailGridSetupBtn", QStringLiteral("Подчиненная таблица"),
                                [this] { DetailGridSetupBtnClick(); });
    RestoreDefBtn = action(SetupMenu, "RestoreDefBtn", QStringLiteral("Восстановить по умолчанию"),
                           [this] { RestoreDefBtnClick(); });
    SetupDocAct = action(SetupMenu, "SetupDocAct", QStringLiteral("Настройка отображения документа"),
                         [this] { DesignForm_->SetUp(); });

    AboutAct = action(HelpMenu, "AboutAct", QStringLiteral("О программе"), [this] {
        if (OnAbout)
            OnAbout();
    });
    HomeBtn = action(HelpMenu, "HomeBtn", QStringLiteral("Сайт"), [this] {
        if (OnHome)
            OnHome();
    });
    MailBtn = action(HelpMenu, "MailBtn", QStringLiteral("Письмо"), [this] {
        if (OnMail)
            OnMail();
    });

    MainBar->addAction(OpenConfigAct);
    KeyFilterLBtn = MainBar->addAction(QStringLiteral("Отбор по номеру ГТД"));
    KeyFilterLBtn->setObjectName(QStringLiteral("KeyFilterLBtn"));
    connect(KeyFilterLBtn, &QAction::triggered, KeyFilterAct, &QAction::trigger);
    SetupDocBtn = MainBar->addAction(QStringLiteral("Бланк"));
    SetupDocBtn->setObjectName(QStringLiteral("SetupDocBtn"));
    connect(SetupDocBtn, &QAction::triggered, SetupDocAct, &QAction::trigger);
    ProgressIt = new QProgressBar(MainBar);
    ProgressIt->setObjectName(QStringLiteral("ProgressIt"));
    MainBar->addWidget(ProgressIt)->setVisible(false);

    DocBankPopup = new QMenu(this);
    DocBankPopup->setObjectName(QStringLiteral("DocBankPopup"));
    OpenConfigLBtn =
        action(DocBankPopup, "OpenConfigLBtn", OpenConfigAct->text(), [this] { OpenConfigActExecute(); });
    DelDocBanks =
        action(DocBankPopup, "DelDocBanks", QStringLiteral("Удалить"), [this] { DelDocBanksClick(); });
    EditDocBanksBtn = action(DocBankPopup, "EditDocBanksBtn", QStringLiteral("Настроить"),
                             [this] { EditDocBanksBtnClick(); });
    ReNameDocBanksBtn = action(DocBankPopup, "ReNameDocBanksBtn", QStringLiteral("Переименовать"),
                               [this] { ReNameDocBanksBtnClick(); });
    connect(DocBankPopup, &QMenu::aboutToHide, this, [this] {
        // The item stays the target of the command the pop-up triggers, which runs after it hides.
        QTimer::singleShot(0, this, [this] { N1Popup(); });
    });
}

void TDocViewForm::CreateDesigner() {
    DesignForm_ = new TDesignForm(DocPanel);
    DesignForm_->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    qor::TPPUPreview* preview = DesignForm_->Preview;
    preview->setFrameShape(QFrame::NoFrame);
    QPalette palette = preview->palette();
    palette.setColor(QPalette::Window, QColor(0xB0, 0xB0, 0xB0));
    preview->setPalette(palette);
    preview->setBackgroundRole(QPalette::Window);
    preview->viewport()->setPalette(palette);
    preview->viewport()->setBackgroundRole(QPalette::Window);
    preview->viewport()->setAutoFillBackground(true);
    DesignForm_->setMinimumSize(1, 1);
    DocPanel->layout()->addWidget(DesignForm_);
    DesignForm_->show();
    DesignForm_->SetMenuItem(QStringLiteral("All"), false);
    preview->OnHintFld = [this](QObject* sender, const QString& hint) { PPUPreviewHintFld(sender, hint); };
    preview->OnLinkDoc = [this](QObject* sender, const QString& link, const rtl::StringList& params) {
        PPUPreviewLinkDoc(sender, link, params);
    };
    preview->OnServiceFld = [this](QObject* sender, qor::TDoc* doc, qor::TDocFld* fld, int index) {
        PPUPreviewServiceFld(sender, doc, fld, index);
    };
    DesignForm_->hide();
}

// ------------------------------------------------------------------------------ opening and closing

void TDocViewForm::showEvent(QShowEvent* event) {
    TfrqOrSkin::showEvent(event);
    if (!FlagBPL)
        Timer1->start();
}

void TDocViewForm::Timer1Timer() {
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
    if (Opening)
        return;
    Opening = true;
    DocBanksBar->setEnabled(false);
    struct Finally {
        TDocViewForm& f;
        ~Finally() {
            f.Progress->CloseProgress();
            f.Opening = false;
            f.DocBanksBar->setEnabled(true);
        }
    } finally{*this};

    CloseBD();
    Manager_ = Center_->GetDBManager(alias);
    if (!Manager_) {
        tell(QStringLiteral("Не возможно открыть Базу документов ") + alias);
        return;
    }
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
    LQ->DesignForm = DesignForm_;
    LQ->OnDocAll = [this](TLinkedQueryes*) { DocAll(nullptr); };
    LQ->OnDocSeparate = [this](TLinkedQueryes*) { DocSeparate(nullptr); };
    KeyFilterLBtn->setVisible(!LQ->GetShowSelKeyBtn());
    {
        const FlagScope quiet(Quiet);
        SetViewerPanelOrient(Center_->GetViewerPanelOrient() == vpoHorz ? vpoHorz : vpoVert);
    }
    InitLQs(false);
    if (QListWidgetItem* item = SelectedBank()) {
        SetStatusText(0, item->text());
        Center_->SetCurrentAlias(item->text());
    }
    if (Manager_->GetIsAutomated()) {
        const QString script = UqOrAlias::GetResource(Manager_->GetAutomatedScript());
        if (!script.isEmpty() && dbpaths::fileExists(script))
            ScriptHost = Tjx7App::Instance(
                dbpaths::realPath(script), this, ProgressIt, DebugFlag(),
                ProgramFileWith(QStringLiteral(".epk")), QString(),
                [this](TQorEngine& e, const QString& ds, const QString& f, TVarStack& s,
                       std::unique_ptr<TVarValue>& r, bool& h) { LordFunc(e, ds, f, s, r, h); },
                InitScript);
    }
}

void TDocViewForm::CloseBD() {
    ShowDetailGrid->setVisible(false);
    if (LQ)
        FreeObj();
    HideSortOrders();
    ClearAliases();
    DesignForm_->hide();
    DesignForm_->Doc().Clear();
    SetStatusText(0, QString());
}

void TDocViewForm::FreeObj() {
    ScriptHost.reset();
    // The data sources let go of the datasets before the query set frees them.
    MasterSource->setDataset(nullptr);
    DetailSource->setDataset(nullptr);
    if (LQ) {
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
    if (closed_)
        return;
    closed_ = true;
    Timer1->stop();
    CmdTimer->stop();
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
    TLinkedQuery* master = nullptr;
    TLinkedQuery* detail = nullptr;
    if (useInitParam) {
        if (!InitParam.Key.isNull() && LQ->KeyFilter) {
            try {
                LQ->KeyFilter->SetKeyFilter(InitParam.Key);
            } catch (const std::exception&) {
                tell(QStringLiteral("Попытка установки неверного ключа"));
            }
        }
        if (!InitParam.MasterQueryName.isEmpty())
            master = LQ->GetAutoQueryes(InitParam.MasterQueryName);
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
        tsAliasesChange();
    } else {
        DesignForm_->hide();
    }

    Manager_->SetDBSearchForm(TSPanel, MasterSource, [this] { SchTblCngSType(); });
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
        AliasesImages->replaceMasked(AliasesImages->addEmpty(), image,
                                     vcl::Color(qBlue(corner) << 16 | qGreen(corner) << 8 | qRed(corner)));
        anyImage = true;
    }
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
    for (int i = 0; i < LQ->Count(); ++i) {
        TLinkedQuery* q = LQ->GetQueryes(i);
        tsAliases->addTab(q->GetCaption());
        tsAliases->setTabToolTip(i, q->GetHint());
    }
}

void TDocViewForm::ClearTsAliases() {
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
    const DisabledScope disabled(this);
    SelectQuery(q);
}

void TDocViewForm::SelectQuery(TLinkedQuery* query) {
    if (!LQ || !query)
        return;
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
    LQ->LoadDoc();
    RefreshView();
}

void TDocViewForm::SelectMaster(TLinkedQuery* query) {
    if (!LQ || !query)
        return;
    Manager_->ClearLightSearch();
    ClearTablo();
    DetailGrid->hide();
    DetailSource->setDataset(nullptr);
    LQ->SetMasterQuery(query);
    MasterSource->setDataset(query->GetDataSet());
    SelectQuery(query);
    SetViewCount();
    LoadSortOrders();
}

void TDocViewForm::SelectMasterAt(int index) {
    TLinkedQuery* q = LQ ? LQ->GetQueryes(index) : nullptr;
    if (!q || q == LQ->MasterQuery)
        return;
    SelectMaster(q);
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
    const FlagScope quiet(Quiet);
    LQ->DoMapFlds();
}

void TDocViewForm::MasterSourceDataChange() {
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
    const int count = LQ && LQ->MasterQuery ? LQ->MasterQuery->Count() : -1;
    SetStatusText(1, count < 0 ? QString() : QStringLiteral("Количество записей ") + QString::number(count));
}

// ------------------------------------------------------------------------------------ title mode

TTitleViewMode TDocViewForm::GetTitleViewMode() const {
    if (!Center_)
        return tvmCaption;
    const int mode = Center_->GetTitleViewMode();
    return mode == tvmName || mode == tvmCaptionAndName ? TTitleViewMode(mode) : tvmCaption;
}

void TDocViewForm::SetTitleViewMode(TTitleViewMode mode) {
    Center_->SetTitleViewMode(int(mode));
    if (!LQ)
        return;
    const DisabledScope disabled(this);
    try {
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

// ------------------------------------------------------------------------------------ scripts

void TDocViewForm::DoAutomatedEvent(const QString& text) {
    if (ScriptHost)
        ScriptHost->DoAutomatedEvent(text);
}

void TDocViewForm::LordFunc(TQorEngine&, const QString&, const QString&, TVarStack&,
                            std::unique_ptr<TVarValue>&, bool& handled) {
    handled = false;
}

void TDocViewForm::CheckBtnClick() {
    DoAutomatedEvent(QStringLiteral("Lord.OnCheck()"));
}

void TDocViewForm::MasterGridDblClick() {
    if (LQ && LQ->MasterQuery)
        DoAutomatedEvent(QStringLiteral("Lord.OnDefaultAction()"));
}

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
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                MasterGridDblClick();
        }
    } else if (watched == LSPanel && event->type() == QEvent::Resize) {
        LSPanelResize();
    }
    return TfrqOrSkin::eventFilter(watched, event);
}
