// The archive browser's form: its controls, its modes, the sources it opens a kind's tables from, the
// reaction to the current record, and its life (placement, closing, the tables it owns).
#include "archive/ArchView.h"

#include "archive/ArchivGrid.h"
#include "archive/layouts/ArchiveKinds.h"
#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/data/AdminModule.h"
#include "core/data/TableFiles.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/startup/Startup.h"
#include "core/text/DocNumber.h"
#include "core/ui/ChoiceDialogs.h"
#include "core/ui/SizeForm.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/ArchiveSlotBinding.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "platform/xbase/Sx.h"
#include "ui/kit/ApplicationHelp.h"
#include "ui/kit/FormStorage.h"
#include "ui/kit/Unwired.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

QString ArchiveCaption;

TArchViewCommands& ArchViewCommands() {
    static TArchViewCommands commands;
    return commands;
}

const std::array<int, 6> TfrmArchView::LinkedKinds{112, 14, 21, 42, 28, 84};

namespace {

constexpr int kPassportKind = 84;
constexpr int kDeclarationKind = 0;
// Kinds the archive service never offers: the inventory of the accompanying set and the declaration's
// copy that shares its table; the registration archive only while the main window offers it.
constexpr int kNeverServiced1 = 161;
constexpr int kNeverServiced2 = 196;
constexpr int kRegistrationKind = 168;
const QString kPlacementSection = u"TfrmArchView"_s;

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, bool on) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setChecked(on);
    return r;
}

// A group box of the panel's column holding a drop-down list.
QComboBox* comboGroup(QVBoxLayout& column, const char* groupName, const QString& title,
                      const char* comboName) {
    auto* group = new QGroupBox(title, column.parentWidget());
    group->setObjectName(QString::fromLatin1(groupName));
    auto* inner = new QVBoxLayout(group);
    auto* combo = new QComboBox(group);
    combo->setObjectName(QString::fromLatin1(comboName));
    inner->addWidget(combo);
    column.addWidget(group);
    return combo;
}

// "Просмотр в виде ...": the card and the table, the table chosen.
void designGroup(QVBoxLayout& column, const char* groupName, const char* cardName, const char* tableName,
                 QRadioButton*& card, QRadioButton*& table) {
    auto* group = new QGroupBox(u"Просмотр в виде ..."_s, column.parentWidget());
    group->setObjectName(QString::fromLatin1(groupName));
    auto* inner = new QVBoxLayout(group);
    card = radio(group, cardName, u"   &карточки"_s, false);
    table = radio(group, tableName, u"   &таблицы"_s, true);
    inner->addWidget(card);
    inner->addWidget(table);
    column.addWidget(group);
}

QAction* menuItem(QMenu* menu, const char* name, const QString& caption, int tag = 0) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setProperty("Tag", tag);
    return a;
}

// Whether the main window offers the registration archive.
bool registrationArchiveOffered() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* item = w->findChild<QAction*>(u"mnuArcRegFirm"_s))
            return item->isVisible();
    return false;
}

bool backupArchiveUsed() {
    return Settings() && Settings()->DocBackup && Settings()->DocBackup->BackArchUse->Value;
}

}  // namespace

TfrmArchView::TfrmArchView(QWidget* owner) : THelpBtnForm(owner) {
    setObjectName(u"frmArchView"_s);
    setWindowTitle(u"Выбор из архива документов"_s);
    for (size_t i = 0; i < FLinkedModules.size(); ++i) {
        auto* module = new TArchivModule(this);
        module->SetReadOnly(true);
        module->Translate = true;
        FLinkedModules[i] = module;
    }
    if (!AppFont.isEmpty()) {
        QFont f = font();
        f.setFamily(AppFont);
        setFont(f);
    }
    FDocuments.LoadLayouts(cards::StandardLayoutLines());
    SetMode(0);
    for (TSouz*& t : FTables)
        t = new TSouz(this);
    buildControls();
    buildMenus();
    btnNew->setProperty("ModalResult", mrNewDocument);
    TSouz& main = *FTables[0];
    main.SetOnDataChange([this](vcl::DataSource&, vcl::Field* field) {
        if (!field)
            RecordChanged();
    });
    main.events().afterOpen = [this](vcl::TableDataset&) { TableOpened(); };
    main.events().beforeClose = [this](vcl::TableDataset&) { MainTableBeforeClose(); };
}

TfrmArchView::~TfrmArchView() {
    FKeyField.clear();
    for (TArchivModule* m : FLinkedModules)
        m->CloseAll();
    CloseTables();
    szVar.close();
}

void TfrmArchView::buildControls() {
    auto* layout = new QHBoxLayout(this);
    auto* views = new QWidget(this);
    auto* viewsLayout = new QVBoxLayout(views);
    viewsLayout->setContentsMargins(0, 0, 0, 0);

    pnlGrid = new QWidget(views);
    pnlGrid->setObjectName(u"pnlGrid"_s);
    auto* gridLayout = new QVBoxLayout(pnlGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    SplitterLink = new QSplitter(Qt::Vertical, pnlGrid);
    SplitterLink->setObjectName(u"SplitterLink"_s);
    grdArchiv = new TArchivGrid(SplitterLink);
    grdArchiv->setObjectName(u"grdArchiv"_s);
    pnlLinkedDocs = new QWidget(SplitterLink);
    pnlLinkedDocs->setObjectName(u"pnlLinkedDocs"_s);
    auto* linkedLayout = new QVBoxLayout(pnlLinkedDocs);
    linkedLayout->addWidget(new QLabel(u"Связанные документы:"_s, pnlLinkedDocs));
    clbListDocs = new QListWidget(pnlLinkedDocs);
    clbListDocs->setObjectName(u"clbListDocs"_s);
    clbListDocs->setFlow(QListView::LeftToRight);
    clbListDocs->setWrapping(true);
    for (size_t i = 0; i < LinkedKinds.size(); ++i) {
        auto* item = new QListWidgetItem(kindTitle(LinkedKinds[i]), clbListDocs);
        // Ticked by the record, never by the user.
        item->setFlags(Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    linkedLayout->addWidget(clbListDocs);
    gridLayout->addWidget(SplitterLink);
    viewsLayout->addWidget(pnlGrid);

    pnlFields = new QWidget(views);
    pnlFields->setObjectName(u"pnlFields"_s);
    auto* fieldsLayout = new QVBoxLayout(pnlFields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    RxSplitter1 = new QSplitter(Qt::Vertical, pnlFields);
    RxSplitter1->setObjectName(u"RxSplitter1"_s);
    ViewScrollBox = new QScrollArea(RxSplitter1);
    ViewScrollBox->setObjectName(u"ViewScrollBox"_s);
    auto* card = new QWidget;
    card->setObjectName(u"ViewCard"_s);
    card->setMinimumSize(640, 480);
    ViewScrollBox->setWidget(card);
    grdGood = new QTableWidget(RxSplitter1);
    grdGood->setObjectName(u"grdGood"_s);
    grdGood->setColumnCount(3);
    grdGood->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fieldsLayout->addWidget(RxSplitter1);
    pnlFields->hide();
    viewsLayout->addWidget(pnlFields);

    layout->addWidget(views, 1);
    Panel1 = buildChoicePanel();
    Panel2 = buildServicePanel();
    Panel2->hide();
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);

    grdArchiv->OnCellColors = [this](TApolloGrid*, uint32_t rec, bool deleted, bool selected,
                                     QColor& background,
                                     QColor& text) { cellColors(rec, deleted, selected, background, text); };
    grdArchiv->OnKeyDown = [this](TDrawGrid*, int& key, Qt::KeyboardModifiers shift) {
        grdArchivKeyDown(key, shift);
    };
    grdArchiv->OnDblClick = [this](TDrawGrid*) { grdArchivDblClick(); };
    grdArchiv->OnSelectedRowDrawn = [this](uint32_t rec) { FAnchorRecNo = rec; };
    grdArchiv->OnMouseDown = [this](TDrawGrid*, Qt::MouseButton b, Qt::KeyboardModifiers shift, QPoint at) {
        if (ArchViewCommands().GridMouseDown)
            ArchViewCommands().GridMouseDown(*this, b, shift, at);
    };
    grdArchiv->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdArchiv, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmSelect->popup(grdArchiv->mapToGlobal(at)); });
    for (QRadioButton* r : {rbtnCard, rbtnTable, rbtnCardArchives, rbtnTableArchives})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                OnSelectDesign();
        });
}

QWidget* TfrmArchView::buildChoicePanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(u"Panel1"_s);
    auto* v = new QVBoxLayout(panel);
    lblCount = new QLabel(panel);
    lblCount->setObjectName(u"lblCount"_s);
    lblCount->hide();
    v->addWidget(lblCount);
    auto* nav = new QHBoxLayout;
    btnPrev = button(panel, "btnPrev", u"<"_s);
    btnNext = button(panel, "btnNext", u">"_s);
    nav->addWidget(btnPrev);
    nav->addWidget(btnNext);
    v->addLayout(nav);
    btnCancel = button(panel, "btnCancel", u"&Отмена"_s);
    btnSelect = button(panel, "btnSelect", u"&Выбрать"_s);
    btnNew = button(panel, "btnNew", u"&Новый"_s);
    for (QPushButton* b : {btnCancel, btnSelect, btnNew})
        v->addWidget(b);
    cbSourceType = comboGroup(*v, "grpSource", u"Заполнить на базе..."_s, "cbSourceType");
    grpSource = static_cast<QGroupBox*>(cbSourceType->parentWidget());
    designGroup(*v, "GroupBox2", "rbtnCard", "rbtnTable", rbtnCard, rbtnTable);
    btnSearch = button(panel, "btnSearch", u"Поис&к"_s);
    btnSearch->setProperty("Tag", 0);
    btnSearch->setProperty("HelpContext", 121);
    SetFilter = button(panel, "SetFilter", u"&Фильтр"_s);
    SetFilter->setProperty("Tag", 1);
    SetFilter->setProperty("HelpContext", 119);
    btnBroker = button(panel, "btnBroker", u"Выбор ГТД"_s);
    btnBroker->hide();
    btnHelp = button(panel, "btnHelp", u"&Помощь"_s);
    for (QPushButton* b : {btnSearch, SetFilter, btnBroker, btnHelp})
        v->addWidget(b);
    v->addStretch();

    connect(btnPrev, &QPushButton::clicked, this, [this] { OnNavigatorClick(false); });
    connect(btnNext, &QPushButton::clicked, this, [this] { OnNavigatorClick(true); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(btnSelect, &QPushButton::clicked, this, [this] {
        if (FMode == 2)
            runCommand("ProcessBrokerBook", ArchViewCommands().ProcessBrokerBook);
        else
            done(QDialog::Accepted);
    });
    connect(btnNew, &QPushButton::clicked, this, [this] { done(mrNewDocument); });
    connect(cbSourceType, &QComboBox::activated, this, [this] { cbSourceTypeChange(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    connect(btnBroker, &QPushButton::clicked, this,
            [this] { mnuBroker->popup(btnBroker->mapToGlobal(QPoint(5, 2 * btnBroker->height() + 3))); });
    return panel;
}

QWidget* TfrmArchView::buildServicePanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(u"Panel2"_s);
    auto* v = new QVBoxLayout(panel);
    auto* nav = new QHBoxLayout;
    btnPrev1 = button(panel, "btnPrev1", u"<"_s, u"Предыдущий документ"_s);
    btnNext1 = button(panel, "btnNext1", u">"_s, u"Следуюущий документ"_s);
    nav->addWidget(btnPrev1);
    nav->addWidget(btnNext1);
    v->addLayout(nav);
    bnClose = button(panel, "bnClose", u"&Выход"_s, u"Выход из сервиса архивов"_s);
    bnDelete =
        button(panel, "bnDelete", u"&Удалить"_s, u"Пометить текущую запись \r\nдля последующего удаления"_s);
    v->addWidget(bnClose);
    v->addWidget(bnDelete);
    cbArchives = comboGroup(*v, "GroupBox1", u"Архив документов ..."_s, "cbArchives");
    designGroup(*v, "GroupBox3", "rbtnCardArchives", "rbtnTableArchives", rbtnCardArchives,
                rbtnTableArchives);
    bnSeek = button(panel, "bnSeek", u"Поис&к"_s, u"Поиск документов в архиве"_s);
    bnSeek->setProperty("Tag", 0);
    BitBtn1 = button(panel, "BitBtn1", u"&Фильтр"_s);
    BitBtn1->setProperty("Tag", 1);
    bnHelp = button(panel, "bnHelp", u"&Помощь"_s, u"Помощь по работе с архивами"_s);
    btnArch = button(panel, "btnArch", u"Архив"_s);
    btnRec = button(panel, "btnRec", u"Добавить/копия"_s,
                    u"Добавить в архив или скопировать \r\nдокументы из архива"_s);
    for (QPushButton* b : {bnSeek, BitBtn1, bnHelp, btnArch, btnRec})
        v->addWidget(b);
    v->addStretch();

    connect(btnPrev1, &QPushButton::clicked, this, [this] { OnNavigatorClick(false); });
    connect(btnNext1, &QPushButton::clicked, this, [this] { OnNavigatorClick(true); });
    connect(bnClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(bnDelete, &QPushButton::clicked, this,
            [this] { runCommand("bnDeleteClick", ArchViewCommands().DeleteClick); });
    connect(cbArchives, &QComboBox::activated, this, [this] { cbArchivesChange(); });
    connect(bnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    connect(btnArch, &QPushButton::clicked, this,
            [this] { popArch->popup(btnArch->mapToGlobal(QPoint(-1, btnArch->height()))); });
    connect(btnRec, &QPushButton::clicked, this,
            [this] { popRec->popup(btnRec->mapToGlobal(QPoint(-1, btnRec->height()))); });
    for (QPushButton* b : {btnSearch, SetFilter, bnSeek, BitBtn1})
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (ArchViewCommands().SetFilterClick)
                ArchViewCommands().SetFilterClick(*this, b);
            else
                ReportUnwired(u"SetFilterClick"_s, true);
        });
    return panel;
}

void TfrmArchView::buildMenus() {
    mnuBroker = new QMenu(this);
    mnuBroker->setObjectName(u"mnuBroker"_s);
    QAction* reg = menuItem(mnuBroker, "mnuRegList", u"Зарегистрированные операции"_s, 2);
    reg->setToolTip(u"ГТД, занесенные в книгу учета операций"_s);
    QAction* add = menuItem(mnuBroker, "mnuAddList", u"Незарегистрированные "_s, 3);
    add->setToolTip(u"Распечатанные и сконвертированные ГТД, не занесенные в книгу учета операций"_s);
    menuItem(mnuBroker, "mnuTimeSet", u"Выбрать диапазон"_s);
    QMenu* report = mnuBroker->addMenu(u"Печать отчета"_s);
    report->setObjectName(u"mnuPrint"_s);
    report->menuAction()->setVisible(false);
    menuItem(report, "mnuPrintOp", u"по коду операций"_s);
    menuItem(report, "mnuPrintTnved", u"по коду ТНВЭД"_s);
    mnuBroker->addSeparator();
    menuItem(mnuBroker, "mnuReset", u"Полный список"_s);
    for (QAction* a : mnuBroker->actions())
        if (!a->isSeparator() && !a->menu())
            connect(a, &QAction::triggered, this, [this, a] {
                if (ArchViewCommands().BookMenuClick)
                    ArchViewCommands().BookMenuClick(*this, a);
                else
                    ReportUnwired(a->objectName() + u"Click"_s, true);
            });

    pmSelect = new QMenu(this);
    pmSelect->setObjectName(u"pmSelect"_s);
    for (QAction* a : {menuItem(pmSelect, "N1", u"Выбрать все записи"_s),
                       menuItem(pmSelect, "N2", u"Выбрать все удаленные записи"_s),
                       menuItem(pmSelect, "N4", u"Выбрать все неудаленные записи"_s),
                       menuItem(pmSelect, "N3", u"Выбрать по архивному номеру"_s),
                       menuItem(pmSelect, "N10", u"Отменить выбор"_s)})
        connect(a, &QAction::triggered, this, [this, a] {
            if (ArchViewCommands().SelectMenuClick)
                ArchViewCommands().SelectMenuClick(*this, a);
            else
                ReportUnwired(a->objectName() + u"Click"_s, true);
        });
    QAction* import = menuItem(pmSelect, "mnuImport", u"Импорт"_s);
    QAction* exportItem = menuItem(pmSelect, "mnuExport", u"Экспорт"_s);

    popArch = new QMenu(this);
    popArch->setObjectName(u"popArch"_s);
    QAction* pack = menuItem(popArch, "mnuPack", u"     Упаковать"_s);
    mnuZAP = menuItem(popArch, "mnuZAP", u"      Очистить    "_s);
    popRec = new QMenu(this);
    popRec->setObjectName(u"popRec"_s);
    QAction* importFrom = menuItem(popRec, "mnuImportFrom", u"Добавить из....."_s);
    QAction* copyTo = menuItem(popRec, "mnuCopyTo", u"Копировать в...."_s);
    mnuBakMove = menuItem(popRec, "mnuBakMove", u"Перенести в архив"_s);
    mnuBakMove->setVisible(false);

    const auto wire = [this](QAction* a, const char* name,
                             std::function<void(TfrmArchView&)> TArchViewCommands::*hook) {
        connect(a, &QAction::triggered, this,
                [this, name, hook] { runCommand(name, ArchViewCommands().*hook); });
    };
    wire(import, "mnuImportClick", &TArchViewCommands::ImportClick);
    wire(importFrom, "mnuImportClick", &TArchViewCommands::ImportClick);
    wire(exportItem, "mnuExportClick", &TArchViewCommands::ExportClick);
    wire(copyTo, "mnuExportClick", &TArchViewCommands::ExportClick);
    wire(pack, "bnPackClick", &TArchViewCommands::PackClick);
    wire(mnuZAP, "bnClearClick", &TArchViewCommands::ClearClick);
    wire(mnuBakMove, "mnuBakMoveClick", &TArchViewCommands::BackupMoveClick);
}

void TfrmArchView::runCommand(const char* name, const std::function<void(TfrmArchView&)>& command) {
    if (command)
        command(*this);
    else
        ReportUnwired(QString::fromLatin1(name), true);
}

QString TfrmArchView::kindTitle(int kind) const {
    TArchSlot slot;
    ArchiveSlots().GetSlot(kind, slot);
    return slot.Title;
}

bool TfrmArchView::tableOpen() const {
    return FTables[0]->active();
}

int TfrmArchView::ShowModal() {
    return vcl::execDialog(*this, {u"TfrmArchView"_s, windowTitle(), {}, {}, {}, {}});
}

void TfrmArchView::SetMode(int mode) {
    FMode = uint8_t(mode);
    if (mode == 1)
        SetHelpContext(77);
    else if (mode == 0 || mode == 2)
        SetHelpContext(1);
}

void TfrmArchView::FillSourceTypes(bool allowLinked, bool allowFiles, bool) {
    {
        const QSignalBlocker hold(cbSourceType);
        cbSourceType->clear();
        cbSourceType->addItem(u"База докум-в"_s, FDocType);
        if (allowFiles) {
            cbSourceType->addItem(u"Польз. файлы"_s, -2);
            if (backupArchiveUsed() && dmAdmin().HasRight(arCreate))
                cbSourceType->addItem(u"Из архива ДХ"_s, -3);
        }
        if (allowLinked && dmAdmin().HasRight(arCreate)) {
            TKindList linked;
            AddLinkedKinds(linked, FDocType);
            for (const auto& [title, kind] : linked)
                cbSourceType->addItem(title, kind);
        }
    }
    cbSourceType->setEnabled(allowLinked || allowFiles);
    cbSourceType->setCurrentIndex(0);
    cbSourceTypeChange();
}

int TfrmArchView::SelectedSourceObject() const {
    const QComboBox* box = Panel2->isHidden() ? cbSourceType : cbArchives;
    return box->currentIndex() < 0 ? FDocType : box->currentData().toInt();
}

void TfrmArchView::cbSourceTypeChange() {
    const vcl::BusyCursor wait;
    const int object = cbSourceType->currentIndex() < 0 ? FDocType : cbSourceType->currentData().toInt();
    if (object < 0) {
        pnlLinkedDocs->hide();
        if (object == -3) {
            TArchSlot slot;
            ArchiveSlots().GetSlot(FDocType, slot);
            QStringList folders;
            const QDir archive(RealPath(ArchiveFolderPath));
            for (const QString& name : archive.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                if (!slot.ArchiveTable.isEmpty() &&
                    TableFileExists(ArchiveFolderPath + name + u"\\"_s + slot.ArchiveTable))
                    folders << name;
            QString chosen;
            if (folders.size() == 1) {
                chosen = folders.first();
            } else if (folders.size() > 1) {
                const int index = AskChoice(u"Выберите АДХ для загрузки"_s, folders, 0);
                if (index >= 0 && index < folders.size())
                    chosen = folders[index];
            }
            if (!chosen.isEmpty())
                OpenKindTables(FDocType, ArchiveFolderPath + chosen + u"\\"_s);
        } else {
            OpenWorkingKindTables(FDocType);
        }
    } else {
        pnlLinkedDocs->setVisible(object == kDeclarationKind);
        OpenKindTables(object, ArchiveFolderPath);
    }
    btnBroker->setVisible(FMode == 2);
    lblCount->setVisible(FMode == 2);
}

void TfrmArchView::cbArchivesChange() {
    const vcl::BusyCursor wait;
    FDocType = cbArchives->currentIndex() < 0 ? FDocType : cbArchives->currentData().toInt();
    pnlLinkedDocs->setVisible(FDocType == kDeclarationKind);
    OpenKindTables(FDocType, ArchiveFolderPath);
    btnBroker->setVisible(FMode == 2);
}

void TfrmArchView::CloseTables() {
    for (TSouz* t : FTables) {
        if (t->active())
            t->close();
        // A restriction to one kind of a shared table goes with the tables.
        t->setFilter(QString());
    }
}

void TfrmArchView::OpenKindTables(int kind, const QString& folder) {
    const QString from = folder.isEmpty() ? ArchiveFolderPath : folder;
    openKind(kind, from, false, [&] { return OpenArchiveSlots(FTables, kind, from, true, true); });
}

void TfrmArchView::OpenWorkingKindTables(int kind) {
    openKind(kind, WorkDir, true, [&] { return OpenWorkingTables(FTables, kind); });
}

void TfrmArchView::openKind(int kind, const QString& folder, bool working,
                            const std::function<bool()>& open) {
    // No reaction to the record while the tables change.
    FKeyField.clear();
    CloseTables();
    if (FBuildView) {
        ClearCardControls();
        cardWidget()->update();
    }
    FRequestedKind = kind;
    openedFolder_ = folder;
    if (!open()) {
        rtl::ask(rtl::DlgKind::Information, QString(),
                 u"Возникла ошибка при открытии архивов для "_s + kindTitle(kind), rtl::mbOK);
        return;
    }
    FShownKind = kind;
    if (!FBuildView)
        return;
    TSouz& main = *FTables[0];
    const bool byNumber = !working && (FMode == 1 || FMode == 2);
    if (byNumber)
        if (const int order = main.tagOrder(u"KODARC"_s); order > 0)
            main.setActiveOrder(order);
    SetDocKind(kind);
    // Placed after the kind's own documents were picked out of a shared table.
    if (byNumber)
        main.first();
    else
        main.last();
    OnSelectDesign();
    for (TSouz* t : FTables)
        while (t->controlsDisabled())
            t->enableControls();
    RecordChanged();
}

void TfrmArchView::TableOpened() {
    if (!FBuildView)
        return;
    // Linked documents of the working tables are looked up in the archive, not in the work folder.
    const QString folder = SelectedSourceObject() == -2 ? ArchiveFolderPath : openedFolder_;
    for (size_t i = 0; i < FLinkedModules.size(); ++i) {
        TArchivModule& module = *FLinkedModules[i];
        module.CloseAll();
        module.SetArchive(folder, LinkedKinds[i], anArchive);
        if (!pnlLinkedDocs->isHidden()) {
            TTableMask first{};
            first[0] = 1;
            module.ReopenTables(first);
            if (TLTable* t = module.Table(1); t && t->GetActive()) {
                const int order = t->TagArea(LinkedKinds[i] == kPassportKind ? u"APASNO"_s : u"KODARC"_s);
                if (order > 0)
                    t->SetOrder(order);
            }
        }
    }
    grdArchiv->SetTable(FTables[0]);
    FRecordCount = int(FTables[0]->visibleCount());
}

bool TfrmArchView::AtFirstRecord() const {
    TSouz& t = *FTables[0];
    if (!t.active() || t.visibleCount() == 0)
        return true;
    const int before = sx_Select(t.workArea());
    const uint32_t rec = sx_RecNo();
    sx_Skip(-1);
    const bool first = sx_Bof();
    sx_Go(rec);
    sx_Select(before);
    return first;
}

bool TfrmArchView::AtLastRecord() const {
    TSouz& t = *FTables[0];
    if (!t.active() || t.visibleCount() == 0)
        return true;
    const int before = sx_Select(t.workArea());
    const uint32_t rec = sx_RecNo();
    sx_Skip(1);
    const bool last = sx_Eof();
    sx_Go(rec);
    sx_Select(before);
    return last;
}

void TfrmArchView::scopeToDocument(TSouz& table, const QString& key) {
    if (!table.active() || table.activeOrder() == 0)
        return;
    const int length = table.evalString(table.indexKey()).size();
    table.setScope(key.leftJustified(length, u'0'), key.leftJustified(length, u'9'));
}

void TfrmArchView::RecordChanged() {
    if (FKeyField.isEmpty() || !tableOpen())
        return;
    TSouz& main = *FTables[0];
    const bool next = !AtLastRecord();
    const bool prev = !AtFirstRecord();
    if (FMode == 1) {
        btnNext1->setEnabled(next);
        btnPrev1->setEnabled(prev);
        bool deleted = false;
        if (main.recNo() != 0) {
            const int before = sx_Select(main.workArea());
            deleted = sx_Deleted();
            sx_Select(before);
        }
        bnDelete->setText(deleted ? u"&Восстановить"_s : u"&Удалить"_s);
    } else {
        btnNext->setEnabled(next);
        btnPrev->setEnabled(prev);
    }
    const QString key = main.activeOrder() == 0 ? QString() : main.evalString(main.indexKey());
    if ((rbtnCard->isChecked() && FMode != 1) || (rbtnCardArchives->isChecked() && FMode == 1))
        ShowGoods();
    for (int t : {2, 6})
        scopeToDocument(*FTables[size_t(t)], key);
    if (!pnlLinkedDocs->isHidden())
        linkedTicks();
}

void TfrmArchView::linkedTicks() {
    TSouz& main = *FTables[0];
    const QString number =
        QString::number(main.FieldAsTrimString(u"FKOD_ARC"_s).toInt()).rightJustified(6, u'0');
    for (size_t i = 0; i < FLinkedModules.size(); ++i) {
        QListWidgetItem* item = clbListDocs->item(int(i));
        TLTable* t = FLinkedModules[i]->Table(1);
        const bool passportKind = LinkedKinds[i] == kPassportKind;
        // Looked up only in the order the lookup is made for; a table without it has nothing ticked.
        const bool ordered =
            t && t->GetActive() && t->IndexOrd() > 0 &&
            t->TagName(t->IndexOrd())
                    .compare(passportKind ? u"APASNO"_s : u"KODARC"_s, Qt::CaseInsensitive) == 0;
        bool found = false;
        if (passportKind) {
            const QString passport = main.FieldAsTrimString(u"FV28A"_s);
            if (ordered) {
                found = t->Seek(passport.leftJustified(27, u' '));
                // The number was once written without the two blanks before its eleventh character.
                if (!found && passport.size() > 10 && passport[10] == u'/') {
                    const QString other = (passport.left(10) + u"  "_s + passport.mid(10)).left(27);
                    found = t->Seek(other.leftJustified(27, u' '));
                }
            }
            item->setText(passport.isEmpty() || IsValidRegNumber(passport)
                              ? u"Паспорт сделки"_s
                              : u"Паспорт сделки (некорректен)"_s);
        } else if (ordered) {
            found = t->Seek(number);
        }
        item->setCheckState(found ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmArchView::OnNavigatorClick(bool next) {
    if (!tableOpen())
        return;
    if (next)
        FTables[0]->next();
    else
        FTables[0]->prior();
    grdArchiv->GotoRecord(FTables[0]->recNo());
}

void TfrmArchView::btnHelpClick() {
    ApplicationHelpContext(HelpContext());
}

void TfrmArchView::ApplyMode() {
    if (FMode == 0) {
        btnBroker->hide();
        return;
    }
    const vcl::BusyCursor wait;
    if (FMode == 1) {
        Panel1->hide();
        Panel2->show();
        const bool mayDelete = dmAdmin().HasRight(arDelete);
        bnDelete->setEnabled(mayDelete);
        mnuZAP->setEnabled(mayDelete);
        mnuBakMove->setVisible(backupArchiveUsed());
        const bool registration = registrationArchiveOffered();
        {
            const QSignalBlocker hold(cbArchives);
            cbArchives->clear();
            for (int kind = 0; kind < ArchiveSlotCount; kind += 7) {
                if (kind == kNeverServiced1 || kind == kNeverServiced2 ||
                    (kind == kRegistrationKind && !registration))
                    continue;
                cbArchives->addItem(kindTitle(kind), kind);
            }
            const int index = cbArchives->findData(FDocType);
            cbArchives->setCurrentIndex(index < 0 ? 0 : index);
        }
        cbArchivesChange();
    } else {
        cbSourceType->setEnabled(false);
        btnSelect->setText(u"О&бработать"_s);
        btnCancel->setText(bnClose->text());
        btnNew->setEnabled(false);
        SetFilter->hide();
        btnBroker->show();
        {
            const QSignalBlocker hold(cbArchives);
            cbArchives->clear();
            cbArchives->addItem(kindTitle(kDeclarationKind), kDeclarationKind);
            cbArchives->setCurrentIndex(0);
        }
        FDocType = kDeclarationKind;
        cbArchivesChange();
        // The book starts on the documents still to be entered in it.
        if (ArchViewCommands().BookMenuClick)
            if (QAction* unregistered = mnuBroker->findChild<QAction*>(u"mnuAddList"_s))
                ArchViewCommands().BookMenuClick(*this, unregistered);
    }
    if (!tableOpen() || FTables[0]->visibleCount() == 0)
        rtl::ask(rtl::DlgKind::Warning, QString(), u"База "_s + kindTitle(FDocType) + u" пуста."_s,
                 rtl::mbOK);
}

win::RegistryIniFile* TfrmArchView::Store() const {
    return SettingsStore ? SettingsStore : ProgramRegIni();
}

void TfrmArchView::restorePlacement() {
    win::RegistryIniFile* store = Store();
    placementFromIni_ = !(store && store->sectionExists(kPlacementSection));
    if (!placementFromIni_) {
        const QRect g = geometry();
        setGeometry(store->readInteger(kPlacementSection, u"Left"_s, g.left()),
                    store->readInteger(kPlacementSection, u"Top"_s, g.top()),
                    store->readInteger(kPlacementSection, u"Width"_s, g.width()),
                    store->readInteger(kPlacementSection, u"Height"_s, g.height()));
        const bool card = store->readBool(kPlacementSection, u"rbtnCard.Checked"_s, rbtnCard->isChecked());
        (card ? rbtnCard : rbtnTable)->setChecked(true);
        grdGood->resize(grdGood->width(),
                        store->readInteger(kPlacementSection, u"grdGood.Height"_s, grdGood->height()));
        return;
    }
    TFormStorage(kPlacementSection).RestorePlacement(this);
    if (!win::IniFile(RealPath(WorkDir + u"TALVIR.INI"_s)).sectionExists(kPlacementSection))
        CenterOnScreen(*this);
}

void TfrmArchView::savePlacement() {
    win::RegistryIniFile* store = Store();
    if (!store)
        return;
    const QRect g = geometry();
    store->writeInteger(kPlacementSection, u"Left"_s, g.left());
    store->writeInteger(kPlacementSection, u"Top"_s, g.top());
    store->writeInteger(kPlacementSection, u"Width"_s, g.width());
    store->writeInteger(kPlacementSection, u"Height"_s, g.height());
    store->writeBool(kPlacementSection, u"rbtnCard.Checked"_s, rbtnCard->isChecked());
    store->writeBool(kPlacementSection, u"rbtnTable.Checked"_s, rbtnTable->isChecked());
    store->writeInteger(kPlacementSection, u"grdGood.Height"_s, grdGood->height());
}

void TfrmArchView::showEvent(QShowEvent* event) {
    THelpBtnForm::showEvent(event);
    if (event->spontaneous())
        return;
    restorePlacement();
    if (!AppFont.isEmpty()) {
        QFont f = font();
        f.setFamily(AppFont);
        setFont(f);
    }
    showing_ = true;
    ApplyMode();
    showing_ = false;
    if (!dmAdmin().HasRight(arCreate))
        btnNew->setEnabled(false);
}

void TfrmArchView::done(int result) {
    savePlacement();
    THelpBtnForm::done(result);
}
