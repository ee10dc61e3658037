// The viewer window's controls, menus and tool bars, by their names, and the embedded designer.
#include "framework/viewer/UDocView.h"

#include "framework/designer/Fdesign.h"
#include "framework/gridviews/dxDBGrid.h"
#include "framework/render/page/Uprv.h"

#include "platform/vcl/DataSource.h"
#include "platform/vcl/ImageList.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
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

// Builds the viewer window in code and wires it to the form's handlers. CreateControls lays out
// the bars, splitters, grids, search panel and status bar, calls CreateMenus once the menu bar and
// main bar exist, and connects the widgets' signals last, so that setting the widgets up does not
// reach the handlers. CreateDesigner then fills DocPanel, whose empty layout is made here, so it
// must run after CreateControls. The commands test DesignForm_ and the optional callbacks when
// they run, so the menus can be built before either is set.
void TDocViewForm::CreateControls() {
    // Gives the object its name and hands back the same pointer with its own type, so that
    // creating, naming and storing fit in one expression.
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    // Client's rows from top to bottom are the menu, the bars, DocBanksSplit and the status bar.
    // Only DocBanksSplit is added with a stretch of 1, so it takes the spare height.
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
    // The label needs no parent here: the layout gives it Panel1 as parent when it is added, and
    // Qt's parent then deletes it.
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

    // A widget created with a splitter as its parent becomes the splitter's next pane, so the
    // order of construction is the order on screen: DocBanksBar is pane 0 and MasterDetSplit pane
    // 1. The two inner splitters rely on the same rule, and SizeFirst sizes pane 0.
    DocBanksSplit = named(new QSplitter(Qt::Horizontal, Client), "DocBanksSplit");
    client->addWidget(DocBanksSplit, 1);
    DocBanksBar = named(new QListWidget(DocBanksSplit), "DocBanksBar");
    DocBanksBar->setToolTip(QStringLiteral("Базы документов"));
    // With this policy the list emits customContextMenuRequested instead of showing a menu itself;
    // the connection further down passes the position to DocBanksBarMouseDown.
    DocBanksBar->setContextMenuPolicy(Qt::CustomContextMenu);
    // Clicks and keys do not open the item editor, so a rename has to be started by code.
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
    // DocAll gives the grid pane a size of 0 to show the document alone; a splitter honours 0 only
    // for a collapsible pane and would otherwise keep the pane's minimum.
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
    // Nothing is added to this layout yet. CreateDesigner finds it through DocPanel->layout() and
    // puts the designer in it.
    auto* doc = new QVBoxLayout(DocPanel);
    doc->setContentsMargins(0, 0, 0, 0);
    detail->addWidget(GridDocSplit, 1);
    TabloSplit = named(new QFrame(DetailPanel), "TabloSplit");
    // The cast holds because the line above created the object as a QFrame; a change of that class
    // must be made here as well.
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
    // The form sees the tool bar's events before the bar does. The views of both grids get the
    // same filter below, so one eventFilter serves three watched objects.
    LSPanel->installEventFilter(this);
    search->addWidget(LSPanel);
    TSPanel = named(new QWidget(SearchPanel), "TSPanel");
    // Constructing the layout with TSPanel installs it, so no pointer is kept and later code
    // reaches it through layout().
    new QVBoxLayout(TSPanel);
    TSPanel->layout()->setContentsMargins(0, 0, 0, 0);
    TSPanel->hide();
    search->addWidget(TSPanel);
    // The fixed height of 24 leaves room for one row, LSPanel, while TSPanel is hidden. Code that
    // shows TSPanel has to raise this height, or the two share 24 pixels.
    SearchPanel->setFixedHeight(24);
    SearchPanel->hide();
    TabloSplit->hide();
    detail->addWidget(SearchPanel);

    StatusBar = named(new QStatusBar(Client), "StatusBar");
    StatusBar->setSizeGripEnabled(false);
    // These are minimum widths. Only the third label has a stretch of 1, so it starts at no less
    // than 50 and takes what the first two, at 180 and 200, leave over.
    const int widths[3] = {180, 200, 50};
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(StatusBar);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusPanels_[i]->setAlignment(Qt::AlignCenter);
        statusPanels_[i]->setMinimumWidth(widths[i]);
        StatusBar->addWidget(statusPanels_[i], i == 2 ? 1 : 0);
    }
    client->addWidget(StatusBar);

    // Both grids select several rows at once (the marks).
    MasterGrid->View()->SetEnableMark(true);
    DetailGrid->View()->SetEnableMark(true);
    // The splitters size the panes to the pixel, below what the grids would ask for.
    for (QWidget* pane : {static_cast<QWidget*>(MasterGrid), static_cast<QWidget*>(DetailGrid)})
        pane->setMinimumSize(1, 1);
    // The starting layout is the vertical one: the master at the left, the detail's grid at the top.
    DocBanksSplit->setSizes({150, 650});
    // The sizes also act as weights: Qt spreads surplus or missing space by their ratio, so 200 to
    // 450 gives the master a little under a third of the width in a wider window too.
    MasterDetSplit->setSizes({200, 450});

    AliasesImages = std::make_unique<vcl::ImageList>(16, 16);
    Timer1 = named(new QTimer(this), "Timer1");
    // Setting the interval starts neither timer. CmdTimer is started by Defer and, being a
    // repeating timer as well, is stopped by CmdTimerTimer before it does its work.
    Timer1->setInterval(100);
    Timer1->setSingleShot(false);
    CmdTimer = named(new QTimer(this), "CmdTimer");
    CmdTimer->setInterval(100);

    // Needs MainMenu and MainBar, which must already exist because the menus and the bar's buttons
    // are added to them.
    CreateMenus();

    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(CmdTimer, &QTimer::timeout, this, [this] { CmdTimerTimer(); });
    connect(DocBanksBar, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem*, QListWidgetItem*) { DocBanksBarChangeSelectedItem(); });
    connect(DocBanksBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { DocBanksBarMouseDown(pos); });
    // The delegate reports the closing of the editor both when the text is accepted and when it is
    // cancelled. The item is cleared after the call so that a later closing cannot act on an old
    // one. The connection belongs to the present delegate: setting another on the list would lose
    // it.
    connect(DocBanksBar->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        DocBanksBarAfterEdit(editedItem_);
        editedItem_ = nullptr;
    });
    // currentChanged, like currentIndexChanged on the combos, fires for changes made by code as
    // well as by the user. Code that only moves the marker, such as LordFunc, therefore holds
    // Quiet around setCurrentIndex.
    connect(tsAliases, &QTabBar::currentChanged, this, [this] { tsAliasesChange(); });
    connect(AliasesCombo, &QComboBox::currentIndexChanged, this, [this] { AliasesComboChange(); });
    connect(SortCombo, &QComboBox::currentIndexChanged, this, [this] { SortComboChange(); });
    MasterSource->setOnDataChange([this](vcl::DataSource&, vcl::Field*) { MasterSourceDataChange(); });
    DetailSource->setOnDataChange([this](vcl::DataSource&, vcl::Field*) { DetailSourceDataChange(); });
    MasterGrid->View()->installEventFilter(this);
    DetailGrid->View()->installEventFilter(this);
    // Both grids share one colouring method, in spite of its name, and it receives the view's
    // selected flag as its focused argument.
    for (TdxDBGrid* grid : {MasterGrid, DetailGrid}) {
        grid->View()->OnCellColors = [this](TApolloGrid*, uint32_t, bool, bool selected, QColor& background,
                                            QColor& text) {
            DetailGridCustomDrawCell(selected, background, text);
        };
        // The grid pointer is captured by value, so each connection keeps its own grid after the
        // loop variable is gone.
        connect(grid, &TdxDBGrid::focusedColumnChanged, this, [this, grid] { SyncGridWBlank(grid); });
    }
    connect(CngSearchTypeBtn, &QAction::triggered, this, [this] { CngSearchTypeBtnClick(); });
}

// Fills the menus, the main bar and the document bases' pop-up. An action used by a later line
// must be created first: the bar's buttons forward to KeyFilterAct and SetupDocAct, and the pop-up
// copies the caption of OpenConfigAct.
void TDocViewForm::CreateMenus() {
    // With a menu the action is appended to it; with a null menu it belongs to the form and
    // appears only where it is added later, as OpenConfigAct is on MainBar. The form is the
    // connection's context, so the handler is dropped when the form is destroyed.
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
    // Qt flips the check before it emits triggered, so ShowDetailGridClick reads the new state:
    // checked leads to DocSeparate, unchecked to DocAll.
    ShowDetailGrid->setCheckable(true);
    // Hidden until DocAll finds both a detail query and a designer that is not hidden, since only
    // then is there a choice between the document alone and the two together.
    ShowDetailGrid->setVisible(false);
    TitleMenu = ViewMenu->addMenu(QStringLiteral("Обозначение таблиц и полей"));
    TitleViewEd = new QComboBox(this);
    TitleViewEd->setObjectName(QStringLiteral("TitleViewEd"));
    TitleViewEd->setToolTip(QStringLiteral("Вид заголоков грида"));
    TitleViewEd->addItems(
        {QStringLiteral("Имена"), QStringLiteral("Псевдонимы"), QStringLiteral("Имена и псевдонимы")});
    // A menu holds actions, not widgets, so the combo box is wrapped in one. The wrapper takes
    // ownership of the combo.
    auto* titleItem = new QWidgetAction(TitleMenu);
    titleItem->setDefaultWidget(TitleViewEd);
    TitleMenu->addAction(titleItem);
    // activated fires only for the user's choice, so setting the index from code does not come
    // back here. The index is cast straight to TTitleViewMode, so the order of the items must
    // match the values of the enumeration.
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
    // DesignForm_ is read at the click, not captured, so the command does nothing before
    // CreateDesigner has run and works afterwards without being connected again.
    PrinterSetupAct = action(ReportMenu, "PrinterSetupAct", QStringLiteral("Настройка принтера"), [this] {
        if (DesignForm_)
            DesignForm_->PrinterSetUp();
    });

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
    SetupDocAct = action(SetupMenu, "SetupDocAct", QStringLiteral("Настройка отображения документа"), [this] {
        if (DesignForm_)
            DesignForm_->SetUp();
    });

    // The callback is looked up at each click, so the owner may set or replace it after the menus
    // are built; while it is empty the command does nothing. The next two commands work the same
    // way.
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
    // A separate action with its own name that triggers KeyFilterAct, so the bar and the menu end
    // in the same handler.
    KeyFilterLBtn = MainBar->addAction(QStringLiteral("Отбор по номеру ГТД"));
    KeyFilterLBtn->setObjectName(QStringLiteral("KeyFilterLBtn"));
    connect(KeyFilterLBtn, &QAction::triggered, KeyFilterAct, &QAction::trigger);
    SetupDocBtn = MainBar->addAction(QStringLiteral("Бланк"));
    SetupDocBtn->setObjectName(QStringLiteral("SetupDocBtn"));
    connect(SetupDocBtn, &QAction::triggered, SetupDocAct, &QAction::trigger);
    ProgressIt = new QProgressBar(MainBar);
    ProgressIt->setObjectName(QStringLiteral("ProgressIt"));
    // A tool bar governs the visibility of its widgets through the action that addWidget returns,
    // so the progress bar must be shown and hidden by that action; calling show() on the widget
    // itself has no lasting effect.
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
    // The pop-up also hides when it is dismissed without a choice, so N1Popup runs in that case
    // too.
    connect(DocBankPopup, &QMenu::aboutToHide, this, [this] {
        // The item stays the target of the command the pop-up triggers, which runs after it hides.
        QTimer::singleShot(0, this, [this] { N1Popup(); });
    });
}

// Creates the designer form as a child of DocPanel, routes its preview's events to the form's
// PPUPreview methods and leaves it hidden. Calling it again would add a second designer to the
// same layout.
void TDocViewForm::CreateDesigner() {
    DesignForm_ = new TDesignForm(DocPanel);
    // Qt::Widget makes the form an embedded child instead of a window of its own. Changing the
    // flags hides a widget, so this has to precede show().
    DesignForm_->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    qor::TPPUPreview* preview = DesignForm_->Preview;
    preview->setFrameShape(QFrame::NoFrame);
    QPalette palette = preview->palette();
    palette.setColor(QPalette::Window, QColor(0xB0, 0xB0, 0xB0));
    preview->setPalette(palette);
    preview->setBackgroundRole(QPalette::Window);
    // The preview paints its content on the viewport, a separate widget, so the grey has to be set
    // there as well as on the frame, and the viewport fills itself with it only when
    // autoFillBackground is on.
    preview->viewport()->setPalette(palette);
    preview->viewport()->setBackgroundRole(QPalette::Window);
    preview->viewport()->setAutoFillBackground(true);
    // Lets the splitter shrink the document pane below the size the designer would ask for.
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
    // DocAll tests isHidden(), which reports this explicit hiding whatever the state of the
    // parents. Until the designer is shown, the layout therefore gives the area to the grid.
    DesignForm_->hide();
}
