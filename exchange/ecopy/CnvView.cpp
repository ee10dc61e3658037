/*
 * Shows the files of an electronic copy's folder as a list and as a document tree, with the chosen
 * table in a grid and, on request, in a record editor. OpenFolder rebuilds the lists from the
 * folder edit's text. Choosing a file leads through OpenGridFile to szMainDoc, whose events build
 * the grid's columns and close the editor. While the window is collapsed, choosing a file opens no
 * table. The mode, checkFolderMode_ and ResultMode decide which folder, controls and checks apply.
 */
#include "exchange/ecopy/CnvView.h"

#include "core/base/ProgramPaths.h"
#include "core/data/ExternList.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "core/settings/ExecuteSetCommWindow.h"
#include "core/settings/Settings.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "core/ui/RecordEditor.h"
#include "core/ui/frmErrorMessage.h"
#include "exchange/checkerrors/frmRCReport.h"
#include "exchange/comm/frmCommStatus.h"
#include "exchange/ecopy/CopyEntries.h"
#include "exchange/ecopy/FieldDescriptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/FileMask.h"
#include "platform/win/StoredPath.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/kit/ApplicationHelp.h"
#include "ui/shell/MainFormTalvir.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Heights asked for in SetCollapsed. The constructor sets a minimum of 400, so asking for 50
// cannot bring the window below 400, while 480 is taken as it is.
constexpr int kCollapsedHeight = 50;
constexpr int kExpandedHeight = 480;
constexpr int kTreeHelp = 59;
constexpr int kFilesHelp = 129;
constexpr int kFolderHelp = 60;
const QString kTreeMenu = u"tree"_s;
const QString kFilesMenu = u"files"_s;

// False as long as there are no settings, so this and localCheckOn can be asked at any time.
bool remoteCheckOn() {
    return Settings() && Settings()->SetGlobal->UseUK->Value;
}

bool localCheckOn() {
    return Settings() && Settings()->SetGlobal->UseKGTD->Value;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QAction* item(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

}  // namespace

// Created on the first call and shared by all callers; closeEvent reads its Busy flag and refuses
// to close during a run.
TCopyRunState& CopyRunState() {
    static TCopyRunState state;
    return state;
}

TfrmCnvView::TfrmCnvView(QWidget* owner) : THelpBtnForm(owner) {
    setObjectName(u"frmCnvView"_s);
    setWindowTitle(u"Просмотр электронных копий"_s);
    // The window frees itself after closing, so a kept pointer goes stale; other code should ask
    // GetCnvView each time.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setMinimumSize(640, 400);
    // The texts are addressed by position: 10 asks about a record, 11 to 13 about a file, 14 to 16
    // about the folder, 18 and 19 are titles, and 20 to 23 caption and hint of the check button.
    // The empty entries hold their places; inserting a text in the middle would shift all later
    // ones.
    StrHolder = {
        u"Настройки некорректны."_s,
        u"Для посылки документов на удаленный контроль необходимо скорректировать настройки. При наличии "
        u"некорректных настроек посылка не может быть произведена."_s,
        u"Нечего слать"_s,
        u"Для посылки на удаленный контроль требуется наличие ГТД/ЗПР и/или АТД. В комплекте документов они "
        u"не найдены."_s,
        QString(),
        QString(),
        QString(),
        u"Удалить документы с текущим ND?"_s,
        u"Вы действительно хотите удалить из пакета документов все документы с текущем номером ГТД?"_s,
        u"Удаление приведет к физическому удалению записей из пакета документов."_s,
        u"Удалить текущую запись?"_s,
        u"Удалить текущий файл?"_s,
        u"Вы уверены, что хотите удалить текущий файл из пакета электронной копии? "_s,
        u"Восстановление удаленного файла будет невозможно."_s,
        u"Очистить текущий каталог?"_s,
        u"При очистке каталоге, все файлы электронной копии будут удалены. "_s,
        u"Вы действительно хотите очистить каталог?"_s,
        u"Уже есть запрос на удаленный контроль. Дождитесь его завершения или прервите его."_s,
        u"Просмотр электронных копий - Удаленный контроль"_s,
        u"Просмотр электронных копий - \"Контроль ГТД\""_s,
        u"П&роверить"_s,
        u"Проверить ГТД на достоверность"_s,
        u"Пер&вичная"_s,
        u"Первичная посылка декларации на|присвоение условного номера"_s,
    };
    // The table is made before the controls, but its event handlers are set after them, because
    // applyDescriptions works on the grid and on btnEdit.
    szMainDoc = new TSouz(this);
    szMainDoc->setObjectName(u"szMainDoc"_s);
    buildControls();
    // The grid's table: its descriptions whenever it opens; the record editor goes with it.
    szMainDoc->events().afterOpen = [this](vcl::TableDataset&) { applyDescriptions(); };
    szMainDoc->events().beforeClose = [this](vcl::TableDataset&) {
        if (editor_)
            editor_->close();
    };
    szMainDoc->events().afterClose = [this](vcl::TableDataset&) {
        if (btnEdit)
            btnEdit->setEnabled(false);
    };
}

// The child objects are freed only after this body, in an order not set here, so the grid lets go
// of the table first. The status window's timer is stopped as well, so that it does not go on
// after the viewer is gone.
TfrmCnvView::~TfrmCnvView() {
    if (grdMainDoc)
        grdMainDoc->SetTable(nullptr);
    if (TfrmCommStatus* status = FindCommStatusForm())
        status->StopTimer();
}

// --- Controls ---------------------------------------------------------------------------------------

void TfrmCnvView::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    pnlTop = new QWidget(this);
    pnlTop->setObjectName(u"pnlTop"_s);
    pnlTop->setFixedHeight(46);
    lblConvertDir = new QLabel(u"&Директорий с файлами электронной копии:"_s, pnlTop);
    lblConvertDir->setObjectName(u"lblConvertDir"_s);
    edConvertDir = new vcl::FolderEdit(pnlTop);
    edConvertDir->setObjectName(u"edConvertDir"_s);
    edConvertDir->setProperty("HelpContext", kFolderHelp);
    edConvertDir->lineEdit()->setValidator(nullptr);
    lblConvertDir->setBuddy(edConvertDir);
    connect(edConvertDir->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // The folder is kept in upper case, as the folder edit shows it.
        const int at = edConvertDir->lineEdit()->cursorPosition();
        // Setting the text from code does not raise textEdited, so the handler does not call
        // itself. It does move the cursor to the end, which is why the position is saved and put
        // back.
        edConvertDir->lineEdit()->setText(text.toUpper());
        edConvertDir->lineEdit()->setCursorPosition(at);
    });
    // Typing alone changes only the text; the lists are rebuilt on Enter, after the folder has got
    // its closing backslash.
    connect(edConvertDir->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        SetFolder(AddBackslash(Folder()));
        OpenFolder();
    });
    connect(edConvertDir->button(), &QToolButton::clicked, this, [this] {
        // The folder dialog has run (its own connection comes first) and left a path of this machine.
        const QString chosen = Folder();
        // OpenFolder keeps the folder it last took in the tooltip, so an equal text means that the
        // dialog was cancelled or the same folder chosen, and nothing is reloaded.
        if (chosen.isEmpty() || chosen == edConvertDir->toolTip())
            return;
        SetFolder(StoredFolder(QDir::fromNativeSeparators(chosen)));
        OpenFolder();
    });
    pnlSwitch = new QWidget(pnlTop);
    pnlSwitch->setObjectName(u"pnlSwitch"_s);
    auto* switchLayout = new QVBoxLayout(pnlSwitch);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    switchLayout->setSpacing(0);
    rbRemote = new QRadioButton(u"&Удаленный контроль"_s, pnlSwitch);
    rbRemote->setObjectName(u"rbRemote"_s);
    rbLocal = new QRadioButton(u"&Локальная проверка "_s, pnlSwitch);
    rbLocal->setObjectName(u"rbLocal"_s);
    switchLayout->addWidget(rbRemote);
    switchLayout->addWidget(rbLocal);
    pnlSwitch->resize(150, 40);
    // The clicked signal comes from the user alone, so the setChecked call in setCheckCaption does
    // not lead back into SetMode.
    connect(rbRemote, &QRadioButton::clicked, this, [this] { SetMode(0); });
    connect(rbLocal, &QRadioButton::clicked, this, [this] { SetMode(1); });
    layout->addWidget(pnlTop);

    tsVid = new QTabBar(this);
    tsVid->setObjectName(u"tsVid"_s);
    // The tabs stand in the same order as the pages added to nbPages, tree first and files second,
    // because SwitchPage uses one index for both.
    tsVid->addTab(u"Документы электронной копии"_s);
    tsVid->addTab(u"Файлы электронной копии"_s);
    layout->addWidget(tsVid);

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(u"Splitter"_s);
    auto* pages = new QWidget(Splitter);
    auto* pagesLayout = new QHBoxLayout(pages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    nbPages = new QStackedWidget(pages);
    nbPages->setObjectName(u"nbPages"_s);
    buildTreePage();
    outFiles = new QListWidget(nbPages);
    outFiles->setObjectName(u"outFiles"_s);
    outFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    nbPages->addWidget(outFiles);
    pagesLayout->addWidget(nbPages, 1);
    buildButtons(pages);
    grdMainDoc = new TApolloGrid(Splitter);
    grdMainDoc->setObjectName(u"grdMainDoc"_s);
    grdMainDoc->SetOptions(grdMainDoc->Options() | goEditing);
    Splitter->addWidget(pages);
    Splitter->addWidget(grdMainDoc);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    layout->addWidget(Splitter, 1);

    QFont fixed(Settings() ? Settings()->SetGlobal->FixedFont->Value : u"Courier New Cyr"_s);
    // The hint makes Qt look for another monospaced font when the named one is not installed.
    fixed.setStyleHint(QFont::Monospace);
    outPackets->setFont(fixed);
    lbSelected->setFont(fixed);

    pmTree = new QMenu(this);
    pmTree->setObjectName(u"pmTree"_s);
    miDeleteBranch = item(pmTree, "miDeleteBranch", u"&Удалить текущую ветвь"_s);
    miChangeNd = item(pmTree, "miChangeNd", u"&Изменить номер ГТД (ND)"_s);
    miPictures = item(pmTree, "miPictures", u"Изображения"_s);
    pmFiles = new QMenu(this);
    pmFiles->setObjectName(u"pmFiles"_s);
    miDeleteRecord = item(pmFiles, "miDeleteRecord", u"&Удалить текущую запись"_s);
    miDeleteFile = item(pmFiles, "miDeleteFile", u"Удалить &файл"_s);
    miClearDirectory = item(pmFiles, "miClearDirectory", u"Очистить текущий директорий"_s);

    // Connected only now, because adding the first tab already changes the current one, and
    // SwitchPage needs pages and buttons that did not exist then.
    connect(tsVid, &QTabBar::currentChanged, this, [this](int page) { SwitchPage(page); });
    connect(outFiles, &QListWidget::itemClicked, this, [this] { ShowFileSelection(); });
    connect(outFiles, &QListWidget::itemDoubleClicked, this, [this] {
        // Expanded first, since ShowFileSelection loads nothing while the window is collapsed.
        SetCollapsed(false);
        ShowFileSelection();
    });
    connect(outFiles, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmFiles->popup(outFiles->viewport()->mapToGlobal(at)); });
    outFiles->installEventFilter(this);
    connect(miDeleteRecord, &QAction::triggered, this,
            [this] { runGuarded([this] { DeleteRecordClick(); }); });
    connect(miDeleteFile, &QAction::triggered, this, [this] { runGuarded([this] { DeleteFileClick(); }); });
    connect(miClearDirectory, &QAction::triggered, this,
            [this] { runGuarded([this] { ClearDirectoryClick(); }); });
    connect(miDeleteBranch, &QAction::triggered, this,
            [this] { runGuarded([this] { DeleteBranchClick(); }); });
    connect(miChangeNd, &QAction::triggered, this, [this] { runGuarded([this] { ChangeNumberClick(); }); });
    connect(miPictures, &QAction::triggered, this, [this] { runGuarded([this] { PicturesClick(); }); });

    // The key comes by reference; setting it to 0 takes F2 away from the grid before the record
    // editor opens.
    grdMainDoc->OnKeyDown = [this](TDrawGrid*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F2 && btnEdit->isEnabled()) {
            key = 0;
            EditClick();
        }
    };
    grdMainDoc->OnDblClick = [this](TDrawGrid*) {
        if (btnEdit->isEnabled())
            EditClick();
    };
    // Editing in the grid is vetoed for the fields that applyDescriptions listed for the open
    // file. Names are compared without regard to case, and a call without a column is let through.
    grdMainDoc->OnCanEditField = [this](TApolloGrid*, uint32_t, TColumnInf* column, TEditField) {
        return !column || !readOnlyFields_.contains(column->ColumnName, Qt::CaseInsensitive);
    };
}

void TfrmCnvView::buildTreePage() {
    pnlTree = new QWidget(nbPages);
    pnlTree->setObjectName(u"pnlTree"_s);
    auto* layout = new QVBoxLayout(pnlTree);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A header of its own above the two lists: its model has no rows and only supplies the
    // captions. placeTopPanel sizes the first section so that the second begins where lbSelected
    // does.
    hdrTree = new QHeaderView(Qt::Horizontal, pnlTree);
    hdrTree->setObjectName(u"hdrTree"_s);
    auto* sections = new QStandardItemModel(0, 2, hdrTree);
    sections->setHorizontalHeaderLabels({u"Дерево документов"_s, u"На удаленный контроль"_s});
    hdrTree->setModel(sections);
    hdrTree->setStretchLastSection(true);
    hdrTree->setSectionsClickable(false);
    layout->addWidget(hdrTree);

    auto* body = new QWidget(pnlTree);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    outPackets = new QTreeWidget(body);
    outPackets->setObjectName(u"outPackets"_s);
    outPackets->setHeaderHidden(true);
    outPackets->setColumnCount(1);
    outPackets->setContextMenuPolicy(Qt::CustomContextMenu);
    row->addWidget(outPackets, 3);
    auto* moves = new QWidget(body);
    auto* column = new QVBoxLayout(moves);
    column->setContentsMargins(2, 0, 2, 0);
    btnAdd = button(moves, "btnAdd", u">"_s);
    btnAddAll = button(moves, "btnAddAll", u">>"_s);
    btnRemove = button(moves, "btnRemove", u"<"_s);
    btnRemoveAll = button(moves, "btnRemoveAll", u"<<"_s);
    column->addStretch();
    for (QPushButton* b : {btnAdd, btnAddAll, btnRemove, btnRemoveAll}) {
        b->setFixedWidth(32);
        column->addWidget(b);
    }
    column->addStretch();
    row->addWidget(moves);
    lbSelected = new QListWidget(body);
    lbSelected->setObjectName(u"lbSelected"_s);
    row->addWidget(lbSelected, 2);
    layout->addWidget(body, 1);
    nbPages->addWidget(pnlTree);

    connect(outPackets, &QTreeWidget::itemClicked, this, [this] { ShowTreeSelection(Folder()); });
    // The current item also changes when code fills or clears the tree. Asking for the focus keeps
    // such changes from counting as the user's choice.
    connect(outPackets, &QTreeWidget::currentItemChanged, this, [this] {
        if (outPackets->hasFocus())
            ShowTreeSelection(Folder());
    });
    connect(outPackets, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmTree->popup(outPackets->viewport()->mapToGlobal(at)); });
    outPackets->installEventFilter(this);
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(btnAddAll, &QPushButton::clicked, this, [this] { AddAllClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { RemoveClick(); });
    connect(btnRemoveAll, &QPushButton::clicked, this, [this] { RemoveAllClick(); });
}

void TfrmCnvView::buildButtons(QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(u"pnlButtons"_s);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 0, 0, 0);
    btnClose = button(panel, "btnClose", u"&Закрыть"_s);
    btnHelp = button(panel, "btnHelp", u"Помо&щь"_s);
    btnActions = button(panel, "btnActions", u"Действия"_s);
    btnActions->hide();
    pnlRemote = new QWidget(panel);
    pnlRemote->setObjectName(u"pnlRemote"_s);
    auto* remote = new QVBoxLayout(pnlRemote);
    remote->setContentsMargins(0, 0, 0, 0);
    btnCheck = button(pnlRemote, "btnCheck", u"Проверка"_s);
    btnRegister = button(pnlRemote, "btnRegister", u"Регистрация"_s);
    btnLastAnswer = button(pnlRemote, "btnLastAnswer", u"&Последний ответ"_s);
    btnLastAnswer->hide();
    btnSetup = button(pnlRemote, "btnSetup", u"&Настройка"_s);
    for (QPushButton* b : {btnCheck, btnRegister, btnLastAnswer, btnSetup})
        remote->addWidget(b);
    btnErrors = button(panel, "btnErrors", u"&Ошибки"_s);
    btnErrors->setEnabled(false);
    btnShowHide = new QToolButton(panel);
    btnShowHide->setObjectName(u"btnShowHide"_s);
    btnEdit = button(panel, "btnEdit", u"&Редактирование"_s);
    btnEdit->setEnabled(false);
    column->addWidget(btnClose);
    column->addWidget(btnHelp);
    column->addWidget(btnActions);
    column->addWidget(pnlRemote);
    column->addWidget(btnErrors);
    column->addStretch();
    column->addWidget(btnEdit);
    column->addWidget(btnShowHide, 0, Qt::AlignRight);
    // The parent must already have its layout, which is why buildControls makes the page layout
    // before calling this.
    parent->layout()->addWidget(panel);

    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ApplicationHelpContext(HelpContext()); });
    connect(btnActions, &QPushButton::clicked, this, [this] { ActionsClick(); });
    connect(btnCheck, &QPushButton::clicked, this, [this] { runGuarded([this] { CheckClick(); }); });
    connect(btnRegister, &QPushButton::clicked, this, [this] { runGuarded([this] { RegisterClick(); }); });
    connect(btnLastAnswer, &QPushButton::clicked, this,
            [this] { runGuarded([this] { LastAnswerClick(); }); });
    connect(btnErrors, &QPushButton::clicked, this, [this] { runGuarded([this] { ErrorsClick(); }); });
    connect(btnSetup, &QPushButton::clicked, this, [] {
        // The settings window is reached through a hook, which is tested because it may not be
        // set.
        if (ExecuteSetCommWindow)
            ExecuteSetCommWindow();
    });
    connect(btnShowHide, &QToolButton::clicked, this, [this] {
        SetCollapsed(!collapsed_);
        // A file chosen while the window was collapsed was not loaded, so expanding goes through
        // the current page again.
        if (!collapsed_)
            SwitchPage(tsVid->currentIndex());
    });
    connect(btnEdit, &QPushButton::clicked, this, [this] { runGuarded([this] { EditClick(); }); });
}

// Runs the work of a button or menu item and shows what it throws, because an exception must not
// pass from a slot into Qt's event loop. Only exceptions derived from std::exception are caught.
void TfrmCnvView::runGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        vcl::showExceptionDialog(&error);
    }
}

// --- Modes ------------------------------------------------------------------------------------------

void TfrmCnvView::setCheckCaption(int mode) {
    // Any mode other than 1 gets the texts of the remote check.
    const bool local = mode == 1;
    btnCheck->setText(StrHolder.value(local ? 20 : 22));
    // The bar in the stored text marks a line break. The value is a copy, so the replacement
    // leaves StrHolder itself unchanged.
    btnCheck->setToolTip(StrHolder.value(local ? 21 : 23).replace(u'|', u'\n'));
    (local ? rbLocal : rbRemote)->setChecked(true);
    btnRegister->hide();
    btnLastAnswer->hide();
    btnSetup->hide();
}

// The mode asked for is kept even if its check is turned off: mode 0 with only the local check on
// gets the local caption, while mode_ stays 0. Mode 2, in which the window opens on the files
// page, leaves the caption alone unless that same fallback applies.
void TfrmCnvView::SetMode(int mode) {
    mode_ = mode;
    if ((mode == 0 || mode == 2) && !remoteCheckOn() && localCheckOn())
        setCheckCaption(1);
    else if (mode == 0 || mode == 1)
        setCheckCaption(mode);
    if (tsVid->currentIndex() == pgTreePage)
        setWindowTitle(StrHolder.value(mode == 1 ? 19 : 18));
}

// Ask this instead of comparing mode_ with 1, because mode_ keeps the requested value even when
// only the local check is turned on.
bool TfrmCnvView::LocalCheckMode() const {
    return mode_ == 1 || (mode_ != 1 && !remoteCheckOn() && localCheckOn());
}

// Only the pointer is kept and the destructor does not free it, so the document has to live as
// long as it is used here.
void TfrmCnvView::SetReportForm(TArcDocSetOrOne* document) {
    document_ = document;
}

// Null both when no document was set and when the one set is of another class, so the result has
// to be tested.
TArcDocument* TfrmCnvView::boundDocument() const {
    return dynamic_cast<TArcDocument*>(document_);
}

// To be called before the window is shown: FormShow then skips the saved folder and starts the
// check or the registration by itself. Turning the mode off makes the folder editable again but
// leaves DIZOV as its text.
void TfrmCnvView::SetCheckFolderMode(bool on) {
    checkFolderMode_ = on;
    if (on) {
        pnlSwitch->hide();
        SetFolder(AddBackslash(WorkDir) + u"DIZOV\\"_s);
        edConvertDir->setEnabled(false);
    } else {
        edConvertDir->setEnabled(true);
        pnlSwitch->setVisible(tsVid->currentIndex() == pgTreePage && remoteCheckOn() && localCheckOn());
    }
    placeTopPanel();
}

// --- Folder -----------------------------------------------------------------------------------------

QString TfrmCnvView::Folder() const {
    return edConvertDir->text();
}

// Changes only the text; the lists go on showing the former folder until OpenFolder runs.
void TfrmCnvView::SetFolder(const QString& folder) {
    edConvertDir->setText(folder);
}

// With only one check turned on there is nothing to choose between, so both settings are needed
// besides the tree page and an ordinary mode.
bool TfrmCnvView::switchShown() const {
    return !checkFolderMode_ && !ResultMode && remoteCheckOn() && localCheckOn() &&
           tsVid->currentIndex() == pgTreePage;
}

void TfrmCnvView::placeTopPanel() {
    // The controls on pnlTop have no layout and are placed by hand, so this has to run after each
    // resize and whenever pnlSwitch is shown or hidden. With a tree 600 wide the edit gets 440 and
    // the switch starts at 444; with a tree narrower than 200 the edit keeps a width of 40.
    const int left = 0;
    const int top = lblConvertDir->sizeHint().height() + 2;
    const int height = edConvertDir->sizeHint().height();
    lblConvertDir->setGeometry(left, 0, pnlTop->width(), top - 2);
    const int treeWidth = pnlTree->width();
    // Unlike isVisible, this also answers correctly before the window itself is on the screen.
    if (pnlSwitch->isVisibleTo(this)) {
        edConvertDir->setGeometry(left, top, std::max(treeWidth - 160, 40), height);
        pnlSwitch->move(left + treeWidth - 156, 0);
    } else {
        edConvertDir->setGeometry(left, top, pnlTop->width() - left, height);
    }
    hdrTree->resizeSection(0, lbSelected->x() - outPackets->x() + 1);
}

void TfrmCnvView::resizeEvent(QResizeEvent* event) {
    THelpBtnForm::resizeEvent(event);
    placeTopPanel();
}

void TfrmCnvView::showEvent(QShowEvent* event) {
    THelpBtnForm::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Running FormShow then would collapse the window and reload the folder under the
    // user's hands.
    if (!event->spontaneous())
        FormShow();
}

void TfrmCnvView::FormShow() {
    SetCollapsed(true);
    if (!checkFolderMode_ && !ResultMode && Settings()) {
        QString folder = Settings()->SetConvert->SetConvDefPath->Value;
        // A setting made before the work folder was known is blank: its default is taken here.
        if (folder.trimmed().isEmpty())
            folder = AddBackslash(WorkDir) + (CdMode ? u"ECOPY"_s : QString());
        SetFolder(folder);
    }
    OpenFolder();
    const int page = mode_ == 2 ? pgFilesPage : pgTreePage;
    {
        // The signal is held back because SwitchPage would also make a selection and set the help
        // context; nbPages is set directly below instead.
        const QSignalBlocker quiet(tsVid);
        tsVid->setCurrentIndex(page);
    }
    nbPages->setCurrentIndex(page);
    if (!collapsed_)
        SwitchPage(page);
    if (page == pgTreePage)
        setWindowTitle(StrHolder.value(mode_ == 1 ? 19 : 18));
    pnlSwitch->setVisible(switchShown());
    tsVid->setVisible(remoteCheckOn() || localCheckOn());
    placeTopPanel();
    // Comes after the folder is loaded and the page set, so the command starts on a window that is
    // ready.
    if (checkFolderMode_)
        runGuarded([this] { PrimaryCheck ? CheckClick() : RegisterClick(); });
    // This mode shows the results of the given folder: the edit becomes read-only and takes no
    // focus, its button is disabled, and the errors open at once.
    if (ResultMode) {
        edConvertDir->lineEdit()->setReadOnly(true);
        edConvertDir->button()->setEnabled(false);
        edConvertDir->setFocusPolicy(Qt::NoFocus);
        edConvertDir->lineEdit()->setFocusPolicy(Qt::NoFocus);
        runGuarded([this] { ErrorsClick(); });
    }
}

void TfrmCnvView::updateErrorsButton() {
    const QString folder = Folder();
    btnErrors->setEnabled(TableFileExists(JoinNormalName(folder, u"ERRORS.DBF"_s)) ||
                          TableFileExists(JoinNormalName(folder, u"REZULT.TXT"_s)));
}

void TfrmCnvView::OpenFolder() {
    const QString folder = Folder();
    // Set before the checks below, so that a folder that could not be read is also known as the
    // last one taken.
    edConvertDir->setToolTip(folder);
    // The tests go from cheap to costly: readiness is asked only of a valid drive. On failure the
    // lists are emptied, so that nothing of the former folder can be chosen under the new name.
    if (folder.trimmed().isEmpty() || !CheckDriveValid(folder, false) || !CheckDiskReady(folder, false)) {
        docInfos_.clear();
        outFiles->clear();
        outPackets->clear();
        lbSelected->clear();
        UpdateSelectionButtons();
        return;
    }
    {
        vcl::BusyCursor busy;
        BuildFileList();
        BuildDocumentTree(folder);
        lbSelected->clear();
    }
    if (!collapsed_) {
        // With both checks turned off the tabs are hidden, and the file selection is used whatever
        // the tab index says.
        if (tsVid->currentIndex() == pgFilesPage || (!remoteCheckOn() && !localCheckOn()))
            ShowFileSelection();
        else
            ShowTreeSelection(folder);
    }
    updateErrorsButton();
    AddAllClick();
}

// --- Files ------------------------------------------------------------------------------------------

void TfrmCnvView::BuildFileList() {
    // Goes by the masks of ExternList and not by the folder, so the lines keep that list's order.
    // A file that fits no mask, or has no entry in the copy's list of files, is not shown.
    docInfos_.clear();
    outFiles->clear();
    if (!ExternList)
        return;
    const QString folder = RealPath(Folder());
    for (int i = 0; i < ExternList->Count(); ++i) {
        const QString mask = ExternList->GetItem(i).File.trimmed();
        if (mask.isEmpty())
            continue;
        QString found;
        // The loop runs on after a hit, so the last matching file counts and a mask gives at most
        // one line.
        for (const win::FolderEntry& e : win::matchingEntries(folder, mask))
            if (!e.isFolder && e.name != u"."_s && e.name != u".."_s &&
                !QFileInfo(QDir(folder).filePath(e.name)).isDir())
                found = e.name;
        if (found.isEmpty())
            continue;
        const TCopyFile* entry = CopyEntryForFile(found);
        if (!entry)
            continue;
        auto info = std::make_unique<TDocInfo>();
        // Twelve characters hold a full 8.3 name: eight, the dot and three.
        info->FileName = found.left(12);
        info->ViewName = entry->View;
        info->Doc.ExtCode = entry->Id;
        info->Doc.DocType = FindArchiveSlotByCode(entry->Id);
        info->Doc.Title = entry->DocName;
        auto* line = new QListWidgetItem(entry->DocName, outFiles);
        // The line carries the index its entry is about to get, 0 for the first. The list and
        // docInfos_ therefore have to be emptied together, or lines would point at the wrong
        // files.
        line->setData(Qt::UserRole, int(docInfos_.size()));
        docInfos_.push_back(std::move(info));
    }
}

// The result belongs to docInfos_ and is valid until that is next cleared; null when the file is
// not listed.
const TDocInfo* TfrmCnvView::docInfoOf(const QString& fileName) const {
    for (const auto& info : docInfos_)
        if (info->FileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return info.get();
    return nullptr;
}

QString TfrmCnvView::GridFile() const {
    return szMainDoc->active() ? szMainDoc->GetNormalName() : QString();
}

// The grid lets go of the table before it closes, so it does not draw from a closed one. Closing
// an open table also closes the record editor, through beforeClose.
void TfrmCnvView::closeGridTable() {
    grdMainDoc->SetTable(nullptr);
    szMainDoc->close();
}

// A file that is already open is left alone, with its position and filter. Otherwise the old table
// is closed before the new one is tried, so after a failure the grid is empty and does not show
// the former file.
bool TfrmCnvView::OpenGridFile(const QString& fileName) {
    const QString path = JoinNormalName(Folder(), fileName);
    if (szMainDoc->active() && IsSameFile(GridFile(), path))
        return true;
    vcl::BusyCursor busy;
    closeGridTable();
    szMainDoc->SetNormalName(path);
    // The grid gets its table back during this call: afterOpen runs applyDescriptions, which ends
    // by setting it.
    return szMainDoc->OpenWithRetry() == orDone && szMainDoc->active();
}

void TfrmCnvView::applyDescriptions() {
    grdMainDoc->setEnabled(false);
    // Emptied first, so that a file not in docInfos_ does not inherit the read-only fields of the
    // one before.
    readOnlyFields_.clear();
    const TDocInfo* info = docInfoOf(szMainDoc->FileName());
    if (info)
        readOnlyFields_ = ApplyFieldDescriptions(info->ViewName, *szMainDoc);
    // The columns are built after the descriptions are applied, from the fields visible at that
    // point and with their current labels. An earlier build would miss what the descriptions
    // change.
    grdMainDoc->Columns().Clear();
    for (int i = 0; i < szMainDoc->fieldCount(); ++i)
        if (vcl::Field* field = szMainDoc->field(i); field->visible())
            grdMainDoc->Columns().AddColumn(field->fieldName(), field->displayLabel());
    grdMainDoc->SetTable(szMainDoc);
    grdMainDoc->setEnabled(true);
    btnEdit->setEnabled(szMainDoc->active());
}

void TfrmCnvView::ShowFileSelection() {
    pnlRemote->hide();
    setWindowTitle(u"Просмотр электронных копий"_s);
    activeMenu_ = kFilesMenu;
    // The lines above run even when the window is collapsed, so the title and the menu behind
    // btnActions still follow the page; only the loading is skipped.
    if (collapsed_ || outFiles->count() == 0)
        return;
    if (!outFiles->currentItem())
        outFiles->setCurrentRow(0);
    const int index = outFiles->currentItem()->data(Qt::UserRole).toInt();
    if (index < 0 || index >= int(docInfos_.size()))
        return;
    const TDocInfo& info = *docInfos_[size_t(index)];
    // An error table is not opened in the grid, which keeps what it showed before.
    if (IsErrorTable(info.FileName))
        return;
    const QString path = JoinNormalName(Folder(), info.FileName);
    // For the file already in the grid only the filter is dropped, so that all its records show;
    // an open editor stays as it is.
    if (szMainDoc->active() && IsSameFile(GridFile(), path)) {
        szMainDoc->setFilter(QString());
        grdMainDoc->RefreshView();
        return;
    }
    vcl::BusyCursor busy;
    std::optional<TWindowPlacement> place;
    if (editor_) {
        const QRect r = editor_->geometry();
        // An open editor is to reappear for the new file where the user had it. The last value is
        // 1 for minimised, 2 for maximised and 0 for a normal window.
        place = TWindowPlacement{r.top(), r.left(), r.width(), r.height(),
                                 editor_->isMinimized()   ? 1
                                 : editor_->isMaximized() ? 2
                                                          : 0};
        // An editor that keeps unsaved changes on the user's word keeps its file too.
        if (!editor_->close())
            return;
    }
    if (!OpenGridFile(info.FileName))
        return;
    if (place) {
        editor_ = ShowRecordEditor(btnEdit, this, *szMainDoc, info.Doc.Title, place);
        // Brings this window back to the front after the editor has opened, so the user can go on
        // through the list.
        activateWindow();
    }
    szMainDoc->setFilter(QString());
    grdMainDoc->RefreshView();
}

void TfrmCnvView::openEditor(const QString& caption) {
    if (editor_)
        editor_->close();
    if (szMainDoc->active())
        editor_ = ShowRecordEditor(btnEdit, this, *szMainDoc, caption);
}

void TfrmCnvView::EditClick() {
    const TDocInfo* info = docInfoOf(szMainDoc->FileName());
    // The caption is the document's title, or the bare file name when the file is not in
    // docInfos_.
    openEditor(info ? info->Doc.Title : szMainDoc->FileName());
}

void TfrmCnvView::ActionsClick() {
    // The last selection decides the menu: ShowFileSelection sets the files menu, and any value
    // but the tree's gives pmFiles.
    QMenu* menu = activeMenu_ == kTreeMenu ? pmTree : pmFiles;
    menu->popup(btnActions->mapToGlobal(btnActions->rect().bottomLeft()));
}

void TfrmCnvView::DeleteRecordClick() {
    if (!szMainDoc->active() || szMainDoc->isEmpty())
        return;
    if (MessageDlgRes(&StrHolder, 10, 1, 0, mtConfirmation, mbmYesNo) != rtl::mrYes)
        return;
    szMainDoc->deleteRecord();
    // The table may be closed after packing, so it is reopened if need be and handed to the grid
    // again.
    szMainDoc->Pack();
    if (!szMainDoc->active())
        szMainDoc->OpenWithRetry();
    grdMainDoc->SetTable(szMainDoc);
    ShowFileSelection();
}

void TfrmCnvView::DeleteFileClick() {
    if (MessageDlgRes(&StrHolder, 11, 12, 13, mtConfirmation, mbmYesNo) != rtl::mrYes)
        return;
    // What gets deleted is the grid's table and not the list's current line. Its path is read
    // before the table closes, and the file goes only afterwards, because Windows may refuse to
    // delete a file that is still open.
    const QString file = szMainDoc->GetNormalName();
    closeGridTable();
    if (!szMainDoc->FileName().isEmpty() && TableFileExists(file))
        QFile::remove(RealPath(file));
    OpenFolder();
}

void TfrmCnvView::ClearDirectoryClick() {
    if (MessageDlgRes(&StrHolder, 14, 15, 16, mtConfirmation, mbmYesNo) != rtl::mrYes)
        return;
    // Closed first, since the grid's table may be one of the files to be deleted.
    closeGridTable();
    DeleteCopyOwnFiles(Folder());
    OpenFolder();
}

// --- Pages and collapsing ---------------------------------------------------------------------------

void TfrmCnvView::SetCollapsed(bool collapsed) {
    // Changes only the view: an open table stays open when the window collapses, and loading one
    // on expanding is left to the caller.
    collapsed_ = collapsed;
    grdMainDoc->setVisible(!collapsed);
    btnEdit->setVisible(!collapsed);
    btnShowHide->setIcon(style()->standardIcon(collapsed ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
    // The minimum size holds the collapsed window above its asked height, as the system's own did.
    resize(width(), collapsed ? kCollapsedHeight : kExpandedHeight);
}

void TfrmCnvView::SwitchPage(int page) {
    nbPages->setCurrentIndex(page);
    pnlSwitch->setVisible(page == pgTreePage && switchShown());
    placeTopPanel();
    // The tree is used only if at least one check is turned on; otherwise even the tree page gets
    // the file selection and its help.
    if (page == pgTreePage && (remoteCheckOn() || localCheckOn())) {
        ShowTreeSelection(Folder());
        SetHelpContext(kTreeHelp);
    } else {
        ShowFileSelection();
        SetHelpContext(kFilesHelp);
    }
}

// --- Closing ----------------------------------------------------------------------------------------

TfrmRCReport* TfrmCnvView::ReportWindow() const {
    // Only direct children are searched. A report that was closed may still exist as a hidden
    // child, so visibility decides.
    for (TfrmRCReport* report : findChildren<TfrmRCReport*>(Qt::FindDirectChildrenOnly))
        if (report->isVisible())
            return report;
    return nullptr;
}

void TfrmCnvView::CloseReport() {
    if (TfrmRCReport* report = ReportWindow())
        report->close();
}

void TfrmCnvView::closeReportAndEditor() {
    CloseReport();
    if (editor_)
        editor_->close();
}

bool TfrmCnvView::askSaveEdits() {
    // Only an unfinished edit or insert leads to a question. Every path returns true, so No
    // discards the changes but does not stop the closing; an exception from post goes to the
    // caller.
    const vcl::DatasetState state = szMainDoc->state();
    if (state != vcl::DatasetState::Edit && state != vcl::DatasetState::Insert)
        return true;
    const bool save = ShowMessageForm(u"Сохранить изменения?"_s, mtConfirmation, {}, mbmYesNo) == rtl::mrYes;
    // While the question was open the grid may have moved on and settled the edit itself.
    const vcl::DatasetState now = szMainDoc->state();
    if (now != vcl::DatasetState::Edit && now != vcl::DatasetState::Insert)
        return true;
    if (save)
        szMainDoc->post();
    else
        szMainDoc->cancel();
    return true;
}

void TfrmCnvView::closeEvent(QCloseEvent* event) {
    // Tested before anything is touched, so a refused close leaves the window as it was.
    if (CopyRunState().Busy) {
        event->ignore();
        return;
    }
    // The editor goes and the pending edit is settled while the table is still open;
    // closeGridTable may come only after both.
    closeReportAndEditor();
    try {
        // An error while saving is shown, and the closing then goes on.
        askSaveEdits();
    } catch (const std::exception& error) {
        vcl::showExceptionDialog(&error);
    }
    closeGridTable();
    docInfos_.clear();
    outFiles->clear();
    outPackets->clear();
    lbSelected->clear();
    // The folder is remembered only when the user could choose it. The set folder of the other two
    // modes must not replace the one saved in the settings.
    if (!checkFolderMode_ && !ResultMode && Settings()) {
        Settings()->SetConvert->SetConvDefPath->Value = Folder();
        Settings()->Save();
    }
    // The window is deleted somewhat later than it closes; until then the flag keeps GetCnvView
    // from handing it out.
    closed_ = true;
    event->accept();
}

// During a run closeEvent refuses, and Esc then leaves the window open.
void TfrmCnvView::reject() {
    // Esc goes the way of "&Закрыть".
    close();
}

// Focus that comes by keyboard raises no click, so entering either list counts as a selection. The
// event is only watched and goes on to the base class in each case.
bool TfrmCnvView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == outFiles)
            ShowFileSelection();
        else if (watched == outPackets)
            ShowTreeSelection(Folder());
    }
    return THelpBtnForm::eventFilter(watched, event);
}

// Searches the living widgets instead of keeping a pointer, which would go stale when the window
// deletes itself. Without create the result can be null. A new window is returned unshown, so the
// caller can set its mode and folder before showing it, as FormShow reads them.
TfrmCnvView* GetCnvView(bool create) {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* view = qobject_cast<TfrmCnvView*>(w); view && !view->Closed())
            return view;
    if (!create)
        return nullptr;
    return new TfrmCnvView(ProgramMainWindow());
}
