// The archive browser's controls as its form holds them: the views on the left, the choice panel of modes
// 0 and 2 and the service panel of mode 1 on the right, and the pop-up menus, each command wired once to
// the window's own handler or to its hook.
#include "archive/ArchView.h"

#include "archive/ArchivGrid.h"
#include "ui/kit/Unwired.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// Makes a named button. Auto-default is switched off because in a dialog Qt would otherwise let
// the Enter key press such a button, and here that could choose or delete a document.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

// The state is set before buildControls connects the toggled signals, so building the form does
// not call OnSelectDesign.
QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, bool on) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setChecked(on);
    return r;
}

// A group box of the panel's column holding a drop-down list.
QComboBox* comboGroup(QVBoxLayout& column, const char* groupName, const QString& title,
                      const char* comboName) {
    // The group's parent is taken from the column, so the column must already be set on its panel
    // when this is called.
    auto* group = new QGroupBox(title, column.parentWidget());
    group->setObjectName(QString::fromLatin1(groupName));
    auto* inner = new QVBoxLayout(group);
    auto* combo = new QComboBox(group);
    combo->setObjectName(QString::fromLatin1(comboName));
    inner->addWidget(combo);
    column.addWidget(group);
    // The list's parent is the group box, and buildChoicePanel relies on that to get grpSource
    // from the returned list.
    return combo;
}

// "Просмотр в виде ...": the card and the table, the table chosen.
void designGroup(QVBoxLayout& column, const char* groupName, const char* cardName, const char* tableName,
                 QRadioButton*& card, QRadioButton*& table) {
    // The two buttons share this box as parent, which makes them exclude each other without
    // touching the pair on the other panel.
    auto* group = new QGroupBox(u"Просмотр в виде ..."_s, column.parentWidget());
    group->setObjectName(QString::fromLatin1(groupName));
    auto* inner = new QVBoxLayout(group);
    card = radio(group, cardName, u"   &карточки"_s, false);
    table = radio(group, tableName, u"   &таблицы"_s, true);
    inner->addWidget(card);
    inner->addWidget(table);
    column.addWidget(group);
}

// The object name and the Tag property stay on the action, so a hook that is handed the action can
// tell which entry was chosen.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption, int tag = 0) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setProperty("Tag", tag);
    return a;
}

}  // namespace

// Builds both views and both side panels whatever the mode, so that handlers can reach the
// controls of either panel without a null check. The panels come before the wiring at the end,
// which needs their radio buttons.
void TfrmArchView::buildControls() {
    auto* layout = new QHBoxLayout(this);
    auto* views = new QWidget(this);
    auto* viewsLayout = new QVBoxLayout(views);
    viewsLayout->setContentsMargins(0, 0, 0, 0);

    pnlGrid = new QWidget(views);
    pnlGrid->setObjectName(u"pnlGrid"_s);
    auto* gridLayout = new QVBoxLayout(pnlGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // A splitter takes its children in the order they are created: the grid on top, the linked
    // documents below.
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
    // Item i stands for LinkedKinds[i], so the list has to keep this order.
    for (size_t i = 0; i < LinkedKinds.size(); ++i) {
        auto* item = new QListWidgetItem(kindTitle(LinkedKinds[i]), clbListDocs);
        // Ticked by the record, never by the user.
        item->setFlags(Qt::ItemIsUserCheckable);
        // An item shows a check box once it has a check state. As the flags leave out the enabled
        // one, a click cannot change it.
        item->setCheckState(Qt::Unchecked);
    }
    linkedLayout->addWidget(clbListDocs);
    gridLayout->addWidget(SplitterLink);
    viewsLayout->addWidget(pnlGrid);

    pnlFields = new QWidget(views);
    pnlFields->setObjectName(u"pnlFields"_s);
    auto* fieldsLayout = new QVBoxLayout(pnlFields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    // The card comes first and the goods grid second, so the splitter's handle 1, which ShowGoods
    // hides while filling, is the one between them.
    RxSplitter1 = new QSplitter(Qt::Vertical, pnlFields);
    RxSplitter1->setObjectName(u"RxSplitter1"_s);
    ViewScrollBox = new QScrollArea(RxSplitter1);
    ViewScrollBox->setObjectName(u"ViewScrollBox"_s);
    // Created without a parent because setWidget hands it to the scroll area, which owns it from
    // then on.
    auto* card = new QWidget;
    card->setObjectName(u"ViewCard"_s);
    // The card has no layout to size it, as SetDocKind places its boxes by coordinates; the
    // minimum gives it its extent.
    card->setMinimumSize(640, 480);
    ViewScrollBox->setWidget(card);
    grdGood = new QTableWidget(RxSplitter1);
    grdGood->setObjectName(u"grdGood"_s);
    // Number, code and description, in the order ShowGoods fills them.
    grdGood->setColumnCount(3);
    grdGood->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fieldsLayout->addWidget(RxSplitter1);
    // Matches the radio buttons, which start with the table chosen.
    pnlFields->hide();
    viewsLayout->addWidget(pnlFields);

    // The stretch gives the views the spare width, while the panels keep their own.
    layout->addWidget(views, 1);
    Panel1 = buildChoicePanel();
    Panel2 = buildServicePanel();
    // Only the choice panel is left showing at first; the service panel is there but hidden.
    Panel2->hide();
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);

    // The colours are passed by reference, so what cellColors puts into them goes back to the
    // grid.
    grdArchiv->OnCellColors = [this](TApolloGrid*, uint32_t rec, bool deleted, bool selected,
                                     QColor& background,
                                     QColor& text) { cellColors(rec, deleted, selected, background, text); };
    grdArchiv->OnKeyDown = [this](TDrawGrid*, int& key, Qt::KeyboardModifiers shift) {
        grdArchivKeyDown(key, shift);
    };
    grdArchiv->OnDblClick = [this](TDrawGrid*) { grdArchivDblClick(); };
    // Keeps the record number of the selected row as the grid last drew it.
    grdArchiv->OnSelectedRowDrawn = [this](uint32_t rec) { FAnchorRecNo = rec; };
    grdArchiv->OnGetBtnParams = [this](TColumnInf* column, QFont& font, QColor& colour, bool& marker) {
        grdArchivGetBtnParams(column, font, colour, marker);
    };
    grdArchiv->OnKeyUp = [this](int key) { grdArchivKeyUp(key); };
    // isHidden() asks whether the label itself was hidden, not whether it is on the screen, so the
    // count is also shown while the window is not yet open.
    grdArchiv->OnCounted = [this](int rows) {
        if (!lblCount->isHidden())
            showChosenCount(rows);
    };
    grdArchiv->OnMouseUp = [this](TDrawGrid*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
        grdArchivMouseUp();
    };
    connect(clbListDocs, &QListWidget::itemDoubleClicked, this, [this] { clbListDocsDblClick(); });
    // The hook is looked up at each press. Without one the press is simply passed over, unlike the
    // buttons, which report a missing hook.
    grdArchiv->OnMouseDown = [this](TDrawGrid*, Qt::MouseButton b, Qt::KeyboardModifiers shift, QPoint at) {
        if (ArchViewCommands().GridMouseDown)
            ArchViewCommands().GridMouseDown(*this, b, shift, at);
    };
    grdArchiv->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the grid's coordinates and the menu wants the screen's. pmSelect is
    // read when the menu is asked for, so buildMenus may run later than this, but before the first
    // click.
    connect(grdArchiv, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmSelect->popup(grdArchiv->mapToGlobal(at)); });
    // A change of view toggles two buttons, one off and one on; acting on the one switched on runs
    // OnSelectDesign once.
    for (QRadioButton* r : {rbtnCard, rbtnTable, rbtnCardArchives, rbtnTableArchives})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                OnSelectDesign();
        });
}

// Builds the panel of modes 0 and 2 and wires its buttons, except btnSearch and SetFilter, which
// buildServicePanel connects together with its own pair. That method therefore has to run after
// this one.
QWidget* TfrmArchView::buildChoicePanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(u"Panel1"_s);
    auto* v = new QVBoxLayout(panel);
    lblCount = new QLabel(panel);
    lblCount->setObjectName(u"lblCount"_s);
    // Hidden from the start; while it is, the grid's row counts are ignored.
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
    // The Tag tells the search button, 0, from the filter button, 1. The service panel's pair
    // carries the same values, so one hook can serve all four.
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
    // In mode 2 the button runs the book command and does not itself close the window; in the
    // other modes it closes it with Accepted.
    connect(btnSelect, &QPushButton::clicked, this, [this] {
        if (FMode == 2)
            runCommand("ProcessBrokerBook", ArchViewCommands().ProcessBrokerBook);
        else
            done(QDialog::Accepted);
    });
    // A result of its own, so the caller can tell a new document from a chosen or a cancelled one.
    connect(btnNew, &QPushButton::clicked, this, [this] { done(mrNewDocument); });
    // The activated signal comes from the user's choice alone, so filling the list or setting its
    // index in code does not call the handler.
    connect(cbSourceType, &QComboBox::activated, this, [this] { cbSourceTypeChange(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    // The menu opens 5 pixels in from the button's left edge and two button heights plus 3 below
    // its top: for a height of 25, at 53.
    connect(btnBroker, &QPushButton::clicked, this,
            [this] { mnuBroker->popup(btnBroker->mapToGlobal(QPoint(5, 2 * btnBroker->height() + 3))); });
    return panel;
}

// Builds the panel of mode 1 and also connects the search and filter buttons of both panels, so
// btnSearch and SetFilter must already exist.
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
    // The list behind cbArchivesChange, again wired to activated, so a change made in code does
    // not reload anything through this signal.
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
    // The menu opens right under the button: its own height down and one pixel to the left.
    connect(btnArch, &QPushButton::clicked, this,
            [this] { popArch->popup(btnArch->mapToGlobal(QPoint(-1, btnArch->height()))); });
    connect(btnRec, &QPushButton::clicked, this,
            [this] { popRec->popup(btnRec->mapToGlobal(QPoint(-1, btnRec->height()))); });
    // The button is captured by value for each connection, so the hook learns which of the four
    // was pressed and can read its Tag. With no hook set, the click is reported under the name
    // SetFilterClick.
    for (QPushButton* b : {btnSearch, SetFilter, bnSeek, BitBtn1})
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (ArchViewCommands().SetFilterClick)
                ArchViewCommands().SetFilterClick(*this, b);
            else
                ReportUnwired(u"SetFilterClick"_s, true);
        });
    return panel;
}

// Creates the four pop-up menus and connects their commands. Hooks are looked up when an entry is
// triggered, so they may be set after the menus are built.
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
    // Hiding the submenu's own action takes the whole submenu out of the list.
    report->menuAction()->setVisible(false);
    menuItem(report, "mnuPrintOp", u"по коду операций"_s);
    menuItem(report, "mnuPrintTnved", u"по коду ТНВЭД"_s);
    mnuBroker->addSeparator();
    menuItem(mnuBroker, "mnuReset", u"Полный список"_s);
    // Runs after the menu is filled, since it connects just the actions already there. The
    // separator and the submenu's title carry no command and are left out.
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
    // The braces evaluate from left to right, so the entries appear in the order written here,
    // with N4 before N3.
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
    // Created after the selection entries to stand below them; wired further down, because they
    // share their hooks with the popRec menu.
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
    // Starts hidden; the entry is wired all the same, so making it visible is enough to offer it.
    mnuBakMove->setVisible(false);

    // Takes the hook as a pointer to member, not its value, so the one in force at the click is
    // used. The name is kept as a bare pointer and must outlive the menu, as the string literals
    // below do.
    const auto wire = [this](QAction* a, const char* name,
                             std::function<void(TfrmArchView&)> TArchViewCommands::*hook) {
        connect(a, &QAction::triggered, this,
                [this, name, hook] { runCommand(name, ArchViewCommands().*hook); });
    };
    // Two entries in different menus lead to one import hook under one name; export is paired in
    // the same way.
    wire(import, "mnuImportClick", &TArchViewCommands::ImportClick);
    wire(importFrom, "mnuImportClick", &TArchViewCommands::ImportClick);
    wire(exportItem, "mnuExportClick", &TArchViewCommands::ExportClick);
    wire(copyTo, "mnuExportClick", &TArchViewCommands::ExportClick);
    wire(pack, "bnPackClick", &TArchViewCommands::PackClick);
    wire(mnuZAP, "bnClearClick", &TArchViewCommands::ClearClick);
    wire(mnuBakMove, "mnuBakMoveClick", &TArchViewCommands::BackupMoveClick);
}
