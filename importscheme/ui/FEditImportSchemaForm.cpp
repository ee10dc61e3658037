// The designer window's form: its actions with their captions, hints, keys and pictures, the toolbars,
// the tree, the sheet grid and the result pane laid out, the menus; what the actions do is the window's
// other file.
#include "importscheme/ui/FEditImportSchema.h"

#include "framework/gridviews/dxDBGrid.h"
#include "importscheme/ui/GridRoutines.h"
#include "importscheme/ui/Resources.h"
#include "importscheme/ui/SchemaEditing.h"
#include "importscheme/ui/SchemaTree.h"
#include "importscheme/ui/SheetGrid.h"
#include "platform/vcl/Action.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/DesktopOpener.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the action table. createActions copies it into an action: the name becomes the object
// name by which Action() finds it, in Latin-1, while caption and hint are read as UTF-8. A default
// key sequence means no shortcut, and a picture of -1 means no icon.
struct ActionSpec {
    const char* name;
    const char* caption;
    const char* hint;
    QKeySequence key;
    int picture;
};

// The names are keys repeated as plain strings in createActions, createLayout and createMenus, so
// a rename has to be made there too: Action() gives null for a name it does not find, and the
// callers use the result unchecked. Where the hint is empty, Qt shows the action's text as the
// tooltip.
const ActionSpec kActions[] = {
    {"aClose", "Готово", "Выход", {}, -1},
    {"aClearAll", "Новая схема", "Создать новую схему импорта", {}, pic::NewSchema},
    {"aOpenSchema", "Открыть схему", "Открыть схему импорта", {}, pic::OpenSchema},
    {"aSaveSchema", "Сохранить схему", "Сохранить схему импорта", {}, pic::SaveSchema},
    {"aOpenOrigin", "Открыть оригинал", "Открыть оригинал", {}, pic::OpenOrigin},
    {"aOrigin", "Оригинал", "Открыть оригинал в Excel", {}, pic::Origin},
    {"aAddRange", "Добавить область", "Определить новую область", QKeySequence(Qt::Key_Insert),
     pic::AddRange},
    {"aAddVar", "Добавить переменную", "Добавить переменную", {}, pic::AddVariable},
    {"aAddFieldArea", "Добавить поле", "Добавить поле", {}, pic::AddField},
    {"aAddDataSetArea", "Добавить таблицу", "Добавить таблицу", {}, pic::AddTable},
    {"aDelArea", "Удалить", "Удалить область", QKeySequence(Qt::Key_Delete), pic::Delete},
    {"aEditArea", "Свойства", "", {}, -1},
    {"aEditRange", "Изменить область", "Изменить свойства области", {}, pic::EditRange},
    {"aEditFieldArea", "Редактировать поле", "", {}, pic::Field},
    {"aEditDataSetArea", "Редактировать таблицу", "", {}, pic::Table},
    {"aEditVar", "Изменить переменную", "", {}, pic::Variable},
    {"aGroupRanges", "Сгруппировать", "Сгруппировать области", {}, pic::Group},
    {"aUnGroupRanges", "Разгруппировать", "Разгруппировать области", {}, pic::Ungroup},
    {"aSelectCol", "Выделить весь столбец", "Выделить весь столбец", {}, pic::SelectCol},
    {"aSelectRow", "Выделить всю строку", "Выделить всю строку", {}, pic::SelectRow},
    {"aSwitchPreview", "Предварительный просмотр", "Предварительный просмотр", {}, pic::Preview},
    {"aPreview", "Просмотр", "Предварительный просмотр в отдельном окне", QKeySequence(Qt::Key_F9),
     pic::Preview},
    {"aFindResult", "Найти в результатах", "", {}, -1},
    {"aExpertMode", "Режим эксперта", "Расширенный режим редактирования", {}, pic::ExpertMode},
    {"aHelp", "Справка", "Справка", {}, pic::Help},
};

// Uses the two-point QRect constructor because both corners are inclusive cells. Columns 2 to 4
// give a width of 3 and right() still returns 4; passing 4 as a width would cover columns 2 to 5.
QRect toRect(const TCellRect& r) {
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
}

// The inverse of toRect. QRect's right() and bottom() are left + width - 1 and top + height - 1,
// the last cells included, so a selection survives the round trip unchanged.
TCellRect toCellRect(const QRect& r) {
    return {r.left(), r.top(), r.right(), r.bottom()};
}

}  // namespace

// A negative index, which the table uses for actions without an image, gives a null icon and never
// reaches the image list.
QIcon TfrmEditImportSchema::Picture(int index) {
    return index < 0 ? QIcon() : QIcon(QPixmap::fromImage(ilMain().image(index)));
}

// The order of the three create calls matters. createLayout puts actions on the toolbars and so
// needs createActions done; createMenus attaches menus to the add button, the grid and the tree,
// which createLayout makes. No file is read here; that waits for Activate.
TfrmEditImportSchema::TfrmEditImportSchema(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmEditImportSchema"_s);
    setWindowTitle(u"Редактор схемы импорта"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The database is given the addresses of two sibling members. Both are declared before db_ in
    // the class, so they are built before it and destroyed after it; keep that order when members
    // are moved.
    db_.SetRawData(&raw_);
    db_.SetSchema(&schema_);
    createActions();
    createLayout();
    createMenus();
    // Removing tabs can emit currentChanged, which createLayout has connected to FillGrid.
    // Blocking the signals keeps the grid from being filled while the bar is emptied.
    tsGrid_->blockSignals(true);
    while (tsGrid_->count() > 0)
        tsGrid_->removeTab(0);
    tsGrid_->blockSignals(false);
    grMain_->SetColWidths(0, 35);
    // Called directly because the expert action reports only triggered, which setting its check
    // state from code does not emit. False agrees with the action's initial unchecked state.
    SwitchExpert(false);
    UpdateActions();
}

// This body runs before the members are destroyed, whereas the data source and the grid are child
// objects freed later by the base class. Without the detach they would outlive db_ while still
// pointing at its dataset.
TfrmEditImportSchema::~TfrmEditImportSchema() {
    // the preview grid reads a dataset of the database, which goes first
    ds_->setDataset(nullptr);
}

// Looks only among the window's direct children, which is where createActions parents the actions.
// The result is null for an unknown name or before createActions has run.
QAction* TfrmEditImportSchema::Action(const QString& name) const {
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// The index must be 0 or 1; it is not checked.
QLabel* TfrmEditImportSchema::StatusPanel(int index) const {
    return panels_[index];
}

// Works in two passes: first the table becomes actions, then handlers are connected by name. The
// handlers use widgets that do not exist yet, which is fine as long as nothing fires an action
// before createLayout is done.
void TfrmEditImportSchema::createActions() {
    for (const ActionSpec& spec : kActions) {
        auto* a = new vcl::CustomAction(this);
        a->setObjectName(QString::fromLatin1(spec.name));
        a->setText(QString::fromUtf8(spec.caption));
        a->setToolTip(QString::fromUtf8(spec.hint));
        a->setShortcut(spec.key);
        a->setImages(&ilMain());
        a->setImageIndex(spec.picture);
        a->setIcon(Picture(spec.picture));
        // A shortcut works only when its action belongs to a widget. F9 depends on this line,
        // since aPreview is put on no toolbar or menu; its button in the result pane merely
        // triggers it.
        addAction(a);
    }
    Action(u"aSwitchPreview"_s)->setCheckable(true);
    // Checked before toggled is connected further down, so SwitchPreview is not called while the
    // result pane does not exist yet.
    Action(u"aSwitchPreview"_s)->setChecked(true);
    Action(u"aExpertMode"_s)->setCheckable(true);

    // Connects a handler to triggered, with the window as context so that the connection ends with
    // it. Qt drops the signal's checked argument for handlers that take none; the two checkable
    // actions need it and are connected separately.
    auto on = [this](const char* name, auto handler) {
        connect(Action(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    // accept() ends in the virtual done(), which this class overrides, so the button closes the
    // window as OK through that override.
    on("aClose", [this] { accept(); });
    on("aClearAll", [this] { ClearAll(); });
    on("aOpenSchema", [this] { OpenSchemaFile(); });
    on("aSaveSchema", [this] { SaveSchemaAs(); });
    on("aOpenOrigin", [this] { OpenOrigin(true); });
    on("aOrigin", [this] { OpenOriginInSpreadsheet(); });
    on("aAddRange", [this] { AddRange(rkRange); });
    on("aAddVar", [this] { AddRange(rkVariable); });
    on("aAddFieldArea", [this] { AddField(); });
    on("aAddDataSetArea", [this] { AddTable(); });
    on("aDelArea", [this] { DeleteSelected(); });
    // The edit actions share one handler, which takes no hint of which action fired: what gets
    // edited depends on the selection alone.
    for (const char* name : {"aEditArea", "aEditRange", "aEditFieldArea", "aEditDataSetArea"})
        on(name, [this] { EditSelected(); });
    on("aGroupRanges", [this] { GroupSelected(); });
    on("aUnGroupRanges", [this] { UngroupSelected(); });
    on("aSelectCol", [this] {
        // The selection goes through QRect because the selection helpers work on QRect while the
        // grid uses TCellRect. The column case passes the fixed and total row counts as bounds;
        // the row case below passes the column counts.
        grMain_->SetSelection(toCellRect(
            SelectWholeCols(toRect(grMain_->Selection()), TSheetGrid::FixedRows, grMain_->RowCount())));
    });
    on("aSelectRow", [this] {
        grMain_->SetSelection(toCellRect(
            SelectWholeRows(toRect(grMain_->Selection()), TSheetGrid::FixedCols, grMain_->ColCount())));
    });
    // toggled also fires when code changes the check state, so the pane follows the action
    // whichever way it is switched.
    connect(Action(u"aSwitchPreview"_s), &QAction::toggled, this, [this](bool on) { SwitchPreview(on); });
    on("aPreview", [this] { ShowPreviewWindow(); });
    on("aFindResult", [this] { FindResult(); });
    connect(Action(u"aExpertMode"_s), &QAction::triggered, this, [this](bool on) { SwitchExpert(on); });
    on("aHelp", [] { vcl::openHelpFile(u"QUILLMAP.HLP"_s); });
}

// Builds the window from top to bottom: toolbars, splitters, status bar. Most signals are
// connected at the end, when the widgets their handlers use exist. Widgets are owned by their Qt
// parents, so the stored pointers are not deleted by hand.
void TfrmEditImportSchema::createLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bars = new QHBoxLayout;
    tbrMain_ = new QToolBar(this);
    tbrMain_->setObjectName(u"tbrMain"_s);
    tbrMain_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The toolbar makes its own button for an action, so the button can be fetched and named only
    // after the action has been added.
    auto button = [this](const char* name, const char* action) {
        tbrMain_->addAction(Action(QString::fromLatin1(action)));
        tbrMain_->widgetForAction(Action(QString::fromLatin1(action)))
            ->setObjectName(QString::fromLatin1(name));
    };
    button("btnClose", "aClose");
    tbrMain_->addSeparator();
    button("btnClearAll", "aClearAll");
    button("btnOpenSchema", "aOpenSchema");
    button("btnSaveSchema", "aSaveSchema");
    tbrMain_->addSeparator();
    button("btnOpenOrigin", "aOpenOrigin");
    button("btnViewOrigin", "aOrigin");
    tbrMain_->addSeparator();
    btnAddArea_ = new QToolButton(tbrMain_);
    btnAddArea_->setObjectName(u"btnAddArea"_s);
    // The main part of this button runs its default action and the arrow opens its menu.
    // createMenus supplies both.
    btnAddArea_->setPopupMode(QToolButton::MenuButtonPopup);
    btnAddArea_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrMain_->addWidget(btnAddArea_);
    button("btnDelArea", "aDelArea");
    tbrMain_->addSeparator();
    button("btnSelectCol", "aSelectCol");
    button("btnSelectRow", "aSelectRow");
    tbrMain_->addAction(Action(u"aSwitchPreview"_s));
    cbZoom_ = new QComboBox(tbrMain_);
    cbZoom_->setObjectName(u"cbZoom"_s);
    cbZoom_->setToolTip(u"Масштаб оригинала"_s);
    cbZoom_->addItems({u"100%"_s, u"75%"_s, u"50%"_s, u"25%"_s});
    tbrMain_->addWidget(cbZoom_);
    // Connected after the entries are added, because the first entry makes the combo box emit
    // index 0 while the grid is still null. SetZoom receives the list position, not the
    // percentage: 0 for 100%, 3 for 25%.
    connect(cbZoom_, &QComboBox::currentIndexChanged, this, [this](int i) { SetZoom(i); });
    tbrRight_ = new QToolBar(this);
    tbrRight_->setObjectName(u"tbrRight"_s);
    tbrRight_->addAction(Action(u"aHelp"_s));
    tbrRight_->addAction(Action(u"aExpertMode"_s));
    bars->addWidget(tbrMain_, 1);
    bars->addWidget(tbrRight_);
    layout->addLayout(bars);

    // A splitter adopts widgets created with it as parent, in order of creation. That places the
    // tree left of the sheet, and both above the result pane, without addWidget calls.
    splitter_ = new QSplitter(Qt::Vertical, this);
    auto* top = new QSplitter(Qt::Horizontal, splitter_);
    auto* left = new QWidget(top);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(u"Схема"_s, left));
    tvSchema_ = new TSchemaTree(left);
    tvSchema_->setObjectName(u"tvSchema"_s);
    // Double click is left out of the edit triggers because it opens the property dialog; renaming
    // in place starts with the edit key or a click on a node already selected.
    tvSchema_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    tvSchema_->setContextMenuPolicy(Qt::CustomContextMenu);
    leftLayout->addWidget(tvSchema_);
    auto* right = new QWidget(top);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(new QLabel(u"Оригинал"_s, right));
    grMain_ = new TSheetGrid(right);
    grMain_->setObjectName(u"grMain"_s);
    grMain_->SetDefaultSizes(100, 18);
    grMain_->setContextMenuPolicy(Qt::CustomContextMenu);
    rightLayout->addWidget(grMain_, 1);
    tsGrid_ = new QTabBar(right);
    tsGrid_->setObjectName(u"tsGrid"_s);
    tsGrid_->setShape(QTabBar::RoundedSouth);
    rightLayout->addWidget(tsGrid_);
    top->setStretchFactor(1, 3);

    pnlPreview_ = new QWidget(splitter_);
    pnlPreview_->setObjectName(u"pnlPreview"_s);
    auto* previewLayout = new QVBoxLayout(pnlPreview_);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(u"Результат"_s, pnlPreview_), 1);
    auto* full = new QToolButton(pnlPreview_);
    full->setObjectName(u"btnFullScereenPreview"_s);
    full->setToolTip(u"Предварительный просмотр в отдельном окне"_s);
    full->setIcon(Picture(pic::Preview));
    connect(full, &QToolButton::clicked, Action(u"aPreview"_s), &QAction::trigger);
    auto* close = new QToolButton(pnlPreview_);
    close->setObjectName(u"btnClosePreview"_s);
    close->setText(u"×"_s);
    // Triggering the checkable action flips its state, which then hides the pane through toggled.
    // Going through the action keeps the toolbar button in step; hiding the pane directly would
    // leave it checked.
    connect(close, &QToolButton::clicked, Action(u"aSwitchPreview"_s), &QAction::trigger);
    title->addWidget(full);
    title->addWidget(close);
    previewLayout->addLayout(title);
    ds_ = new vcl::DataSource(this);
    ds_->setObjectName(u"DS"_s);
    grResult_ = new TdxDBGrid(pnlPreview_);
    grResult_->setObjectName(u"grResult"_s);
    // Switching off goEditing keeps cell editors closed in the results, which leaves double click
    // and Enter free to show the current record.
    grResult_->View()->SetOptions(grResult_->View()->Options() & ~unsigned(goEditing));
    grResult_->SetDataSource(ds_);
    grResult_->View()->OnDblClick = [this](TDrawGrid*) { ViewCurrentRecord(); };
    grResult_->View()->OnKeyDown = [this](TDrawGrid*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is passed by reference; setting it to 0 is the VCL way to mark it as used.
            // Return and the keypad's Enter are separate codes in Qt, hence the two tests.
            key = 0;
            ViewCurrentRecord();
        }
    };
    previewLayout->addWidget(grResult_, 1);
    tsDataSet_ = new QTabBar(pnlPreview_);
    tsDataSet_->setObjectName(u"tsDataSet"_s);
    tsDataSet_->setShape(QTabBar::RoundedSouth);
    previewLayout->addWidget(tsDataSet_);
    layout->addWidget(splitter_, 1);

    sbMain_ = new QStatusBar(this);
    sbMain_->setObjectName(u"sbMain"_s);
    sbMain_->setSizeGripEnabled(false);
    panels_[0] = new QLabel(sbMain_);
    panels_[0]->setFixedWidth(200);
    panels_[1] = new QLabel(sbMain_);
    panels_[1]->setMinimumWidth(50);
    sbMain_->addWidget(panels_[0]);
    sbMain_->addWidget(panels_[1], 1);
    layout->addWidget(sbMain_);

    grMain_->SetDrawCell([this](QPainter& p, int col, int row, const QRect& rect, bool selected) {
        PaintCell(p, col, row, rect, selected);
    });
    grMain_->SetKeyDown([this](QKeyEvent* e) { return GridKey(e); });
    // The signal carries only the cell, so the global point at which HitTest may open its chooser
    // menu is read from the cursor.
    connect(grMain_, &TSheetGrid::cellPressed, this,
            [this](int col, int row) { HitTest(col, row, QCursor::pos()); });
    // Opens the dialog only when the selected item is a range. The cast also yields null when
    // nothing is selected, so that case does nothing.
    connect(grMain_, &TSheetGrid::cellDoubleClicked, this, [this] {
        if (dynamic_cast<TRange*>(SelectedItem()))
            EditSelected();
    });
    // Both tab bars can report -1, which Qt emits when the last tab is removed, so FillGrid and
    // ShowPreviewTab have to accept it.
    connect(tsGrid_, &QTabBar::currentChanged, this, [this](int tab) { FillGrid(tab); });
    connect(tsDataSet_, &QTabBar::currentChanged, this, [this](int tab) { ShowPreviewTab(tab); });
    connect(tvSchema_, &QTreeWidget::itemSelectionChanged, this, [this] { TreeSelectionChanged(); });
    connect(tvSchema_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        TSchemaItem* item = TSchemaTree::ItemOf(node);
        // The null test must come first. Holders never open, and outside expert mode only ranges
        // do: a double click on a table's node calls EditSelected in expert mode but not in normal
        // mode.
        if (item && !IsHolder(schema_, item) && (expertMode_ || dynamic_cast<TRange*>(item)))
            EditSelected();
    });
    // Qt emits itemChanged for changes made by code as well as by the user, and for icons as well
    // as text. The guards let only a real rename through; without them, rebuilding or repainting
    // nodes would mark the scheme as changed.
    connect(tvSchema_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) {
        TSchemaItem* item = TSchemaTree::ItemOf(node);
        if (rebuildingTree_ || !item || node->text(0) == item->GetDisplayName())
            return;
        item->SetCaption(node->text(0));
        MarkChanged();
    });
    // The tree asks this predicate about a dragged item and a target; the move itself is done by
    // DropItem when the tree reports the drop.
    tvSchema_->SetCanDrop([this](TSchemaItem* d, TSchemaItem* t) { return CanDrop(schema_, d, t); });
    connect(tvSchema_, &TSchemaTree::itemDropped, this, &TfrmEditImportSchema::DropItem);
    tvSchema_->installEventFilter(this);
}

// The menus hold the same action objects as the toolbars, so enabling or disabling an action shows
// everywhere at once.
void TfrmEditImportSchema::createMenus() {
    auto action = [this](const char* name) { return Action(QString::fromLatin1(name)); };
    pmAddArea_ = new QMenu(this);
    pmAddArea_->setObjectName(u"pmAddArea"_s);
    pmAddArea_->addActions({action("aAddRange"), action("aAddVar")});
    pmAddArea_->addSeparator();
    pmAddArea_->addActions({action("aAddFieldArea"), action("aAddDataSetArea")});
    btnAddArea_->setMenu(pmAddArea_);
    SetAddAction(action("aAddRange"));
    // Makes the add button remember the last kind added. These connections come after those of
    // createActions, and Qt calls slots in order of connection, so the item is added first and the
    // button changes afterwards. Capturing the name pointer is enough because it points to a
    // string literal.
    for (const char* name : {"aAddRange", "aAddVar", "aAddFieldArea", "aAddDataSetArea"})
        connect(action(name), &QAction::triggered, this,
                [this, name] { SetAddAction(Action(QString::fromLatin1(name))); });

    pmGrid_ = new QMenu(this);
    pmGrid_->setObjectName(u"pmGrid"_s);
    pmGrid_->addActions({action("aAddRange"), action("aEditRange"), action("aDelArea")});
    pmGrid_->addSeparator();
    pmGrid_->addActions({action("aSelectCol"), action("aSelectRow")});
    connect(grMain_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmGrid_->popup(grMain_->mapToGlobal(p)); });

    pmScemaTree_ = new QMenu(this);
    pmScemaTree_->setObjectName(u"pmScemaTree"_s);
    pmScemaTree_->addAction(action("aEditArea"));
    pmScemaTree_->setDefaultAction(action("aEditArea"));
    QMenu* add = pmScemaTree_->addMenu(u"Добавить"_s);
    // Copies the action list of pmAddArea_, separator included, so that menu must be filled before
    // this line. Actions added to it later will not appear here.
    add->addActions(pmAddArea_->actions());
    pmScemaTree_->addAction(action("aDelArea"));
    pmScemaTree_->addSeparator();
    pmScemaTree_->addActions({action("aGroupRanges"), action("aUnGroupRanges")});
    pmScemaTree_->addSeparator();
    pmScemaTree_->addAction(action("aFindResult"));
    QMenu* branch = pmScemaTree_->addMenu(u"Ветвь"_s);
    connect(branch->addAction(u"Только поля"_s), &QAction::triggered, this, [this] {
        // Collapsing has to come first, as it closes the top level too. Expanding only the top
        // nodes then leaves their direct children visible and everything deeper closed.
        tvSchema_->collapseAll();
        for (int i = 0; i < tvSchema_->topLevelItemCount(); ++i)
            tvSchema_->topLevelItem(i)->setExpanded(true);
    });
    connect(branch->addAction(u"Свернуть все"_s), &QAction::triggered, tvSchema_, &QTreeWidget::collapseAll);
    connect(branch->addAction(u"Развернуть все"_s), &QAction::triggered, tvSchema_, &QTreeWidget::expandAll);
    // For a scroll area such as the tree, Qt gives the point in viewport coordinates, so it is
    // mapped from the viewport; mapping from the tree itself would shift the menu by the frame and
    // any header.
    connect(tvSchema_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmScemaTree_->popup(tvSchema_->viewport()->mapToGlobal(p)); });

    // Created without entries, since what it offers depends on the ranges that cover the pressed
    // cell.
    pmSelectRange_ = new QMenu(this);
    pmSelectRange_->setObjectName(u"pmSelectRange"_s);
}

// The button takes over the action's text, icon, tooltip and enabled state, so it is greyed out
// whenever the remembered action is disabled.
void TfrmEditImportSchema::SetAddAction(QAction* action) {
    btnAddArea_->setDefaultAction(action);
}
