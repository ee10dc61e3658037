/*
 * Runs the window in which the user rearranges the main menu as a tree, then applies it to the
 * program and saves it as a numbered layout. RunMenuSetup loads a layout, shows the window and
 * records the chosen number in the settings. The menu exists twice: as the flat list Layout.Items,
 * which is what gets built and written, and as tree nodes that hold their record's index. Editing
 * commands change the tree and then call SyncItemsWithOutline, which rebuilds the list from it;
 * commands that change the list itself call LoadTree afterwards. Skipping either step leaves the
 * indexes in the nodes pointing at the wrong records.
 */
#include "ui/shell/MenuSetupForm.h"

#include "core/ui/FormFont.h"
#include "ui/shell/MenuItemDialog.h"

#include "core/base/ProgramPaths.h"
#include "core/settings/Settings.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/StoredPath.h"
#include "ui/kit/ApplicationHelp.h"

#include <QApplication>
#include <QDate>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

constexpr int kMenuSetupHelp = 200;
const QString kWriteRefused = QStringLiteral("Файл настроек существует. Недоступен для удаления.");

// A guarded pointer: it turns null by itself when the window is deleted, whether at program end or
// by DestroyMenuSetupWindow.
QPointer<TfrmMenuSetup> theMenuSetupWindow;

// Counts the ancestors, so a top-level item has depth 0.
int menuNodeDepth(const QTreeWidgetItem* node) {
    int depth = 0;
    for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        ++depth;
    return depth;
}

// Lists a parent before its children and those before the parent's next sibling.
// SyncItemsWithOutline depends on this order, because a child's Level needs the parent's new
// position.
QList<QTreeWidgetItem*> menuNodesInOrder(QTreeWidget* tree) {
    QList<QTreeWidgetItem*> out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        out << *it;
    return out;
}

// The nearest item of the same depth before (step -1) or after (step 1) the node, in tree order.
QTreeWidgetItem* sameDepthMenuNode(QTreeWidget* tree, QTreeWidgetItem* node, int step) {
    const QList<QTreeWidgetItem*> all = menuNodesInOrder(tree);
    const int depth = menuNodeDepth(node);
    // The scan runs over the flattened tree and so crosses from one branch to another. In A(a1),
    // B(b1) the order is A, a1, B, b1; one step back from b1 skips B, whose depth is 0, and gives
    // a1.
    for (int i = int(all.indexOf(node)) + step; i >= 0 && i < all.size(); i += step)
        if (menuNodeDepth(all[i]) == depth)
            return all[i];
    return nullptr;
}

// A node counts as lying within itself, so this one test covers both a drop onto the item itself
// and a drop into its own subtree.
bool menuNodeWithin(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor) {
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

// Detaches the node with its children but doesn't delete it; the caller owns it until it is
// inserted again.
void takeMenuNode(QTreeWidget* tree, QTreeWidgetItem* node) {
    if (QTreeWidgetItem* p = node->parent())
        p->takeChild(p->indexOfChild(node));
    else
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(node));
}

// Puts the node before the target, or (no target) as the last child of parent (the top when none).
void placeMenuNode(QTreeWidget* tree, QTreeWidgetItem* node, QTreeWidgetItem* target, QTreeWidgetItem* parent) {
    // Expansion belongs to the view and is lost when the node leaves the tree, so it is read first
    // and set again at the end.
    const bool expanded = node->isExpanded();
    // Taken out before the target's index is read. Moving A before C in A, B, C leaves B, C, where
    // C is at 1, and the result is B, A, C. With the earlier index 2 the node would land after C.
    // The target must not lie inside the node, or it would leave the tree with it.
    takeMenuNode(tree, node);
    if (target) {
        parent = target->parent();
        const int at = parent ? parent->indexOfChild(target) : tree->indexOfTopLevelItem(target);
        if (parent)
            parent->insertChild(at, node);
        else
            tree->insertTopLevelItem(at, node);
    } else if (parent) {
        parent->addChild(node);
        parent->setExpanded(true);
    } else {
        tree->addTopLevelItem(node);
    }
    node->setExpanded(expanded);
    // The moved node stays current, so repeated key presses go on moving the same item.
    tree->setCurrentItem(node);
}

// A new record has no type and no caption; the dots give it something visible in the tree while
// its dialog is open.
QString menuNodeText(const MyMenuItem& m) {
    return m.Caption.isEmpty() && m.Types == -1 ? QStringLiteral("...") : m.Caption;
}

void showMenuSetupError(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}

}  // namespace

TMenuTree::TMenuTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
}

// OnKey answers true for a key it has dealt with; other keys keep their usual effect in the tree.
void TMenuTree::keyPressEvent(QKeyEvent* event) {
    if (OnKey && OnKey(event))
        return;
    QTreeWidget::keyPressEvent(event);
}

// Takes over the whole drop: the base class isn't called and OnDrop moves the node itself. The
// action is set to ignore because after a completed move Qt's item view removes the dragged rows
// from their source, which would delete the item just placed. A drop on empty space has no target
// and changes nothing.
void TMenuTree::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    QTreeWidgetItem* moved = currentItem();
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (OnDrop && moved && target)
        OnDrop(moved, target);
}

TfrmMenuSetup::TfrmMenuSetup(QWidget* parent) : THelpBtnForm(parent) {
    setObjectName(QStringLiteral("frmMenuSetup"));
    setWindowTitle(QStringLiteral("Настройка меню"));
    SetHelpContext(kMenuSetupHelp);
    resize(460, 480);
    auto* box = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    // Keeps the menu bar inside this window on platforms that would otherwise move it to the
    // system's own bar.
    menu->setNativeMenuBar(false);
    box->setMenuBar(menu);
    auto* toolbar = new QToolBar(this);
    box->addWidget(toolbar);

    QMenu* settings = menu->addMenu(QStringLiteral("Настройки"));
    QMenu* items = menu->addMenu(QStringLiteral("Пункты"));
    QMenu* help = menu->addMenu(QStringLiteral("Помощь"));
    // Menu and toolbar share one action object, so enabling or disabling a command by its name
    // affects both.
    toolbar->addAction(addCommand(settings, "actSave", QStringLiteral("&Сохранить"), QStringLiteral("Сохранить"),
                                  [this] { Save(); }));
    toolbar->addAction(addCommand(settings, "actSaveAs", QStringLiteral("Сохранить &как..."),
                                  QStringLiteral("Сохранить как..."), [this] { SaveAs(); }));
    addCommand(settings, "actNew", QStringLiteral("&Новая"), QString(), [this] { SaveAs(); })->setVisible(false);
    addCommand(settings, "actOpen", QStringLiteral("&Открыть"), QString(), [this] { OpenLayout(); })
        ->setVisible(false);
    // Hidden at first; ToggleService shows and hides it together with the service panel.
    addCommand(settings, "actImport", QStringLiteral("Импортировать"), QString(), [this] { ImportMenu(); })
        ->setVisible(false);
    toolbar->addAction(
        addCommand(settings, "actExit", QStringLiteral("&Выход"), QStringLiteral("Выйти"), [this] { Exit(); }));
    toolbar->addSeparator();
    toolbar->addAction(addCommand(items, "actNewItem", QStringLiteral("&Новый"), QStringLiteral("Новый пункт"),
                                  [this] { NewItem(false); }));
    addCommand(items, "actNewSubItem", QStringLiteral("Новый &подпункт"), QString(), [this] { NewItem(true); });
    toolbar->addAction(addCommand(items, "actEditItem", QStringLiteral("&Изменить"),
                                  QStringLiteral("Изменить пункт"), [this] { EditItem(); }));
    toolbar->addAction(addCommand(items, "actDeleteItem", QStringLiteral("&Удалить"),
                                  QStringLiteral("Удалить пункт"), [this] { DeleteItem(); }));
    toolbar->addSeparator();
    toolbar->addAction(addCommand(help, "actHelp", QStringLiteral("Помощь"), QStringLiteral("Помощь"),
                                  [] { ApplicationHelpContext(kMenuSetupHelp); }));

    tree_ = new TMenuTree(this);
    tree_->setObjectName(QStringLiteral("tvMenu"));
    box->addWidget(tree_, 1);
    tree_->OnKey = [this](QKeyEvent* e) {
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        const bool alt = e->modifiers() & Qt::AltModifier;
        switch (e->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Arrows without Ctrl are left to the tree for moving the selection; with Ctrl they
            // move the item.
            if (!ctrl)
                return false;
            MoveSelected(e->key());
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // An item with children isn't opened from the keyboard. The key is still reported as
            // handled, so it doesn't travel on to the dialog and press a default button.
            if (tree_->currentItem() && tree_->currentItem()->childCount() == 0)
                EditItem();
            return true;
        case Qt::Key_Insert:
            NewItem(alt);
            return true;
        case Qt::Key_Delete:
            // Ctrl+Shift+Delete is the shortcut of the service panel; letting Ctrl combinations
            // through keeps them from deleting the selected item.
            if (ctrl)
                return false;
            DeleteItem();
            return true;
        default:
            return false;
        }
    };
    tree_->OnDrop = [this](QTreeWidgetItem* moved, QTreeWidgetItem* target) { MoveBefore(moved, target); };
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        // On an item with children a double click keeps its usual meaning of opening or closing
        // the branch.
        if (node->childCount() == 0)
            EditItem();
    });

    // The service panel, shown with Ctrl+Shift+Delete.
    service_ = new QWidget(this);
    service_->setObjectName(QStringLiteral("pnlService"));
    auto* serviceBox = new QHBoxLayout(service_);
    auto serviceButton = [this, serviceBox](const char* name, const QString& caption, std::function<void()> run) {
        auto* b = new QPushButton(caption, service_);
        b->setObjectName(QString::fromLatin1(name));
        serviceBox->addWidget(b);
        connect(b, &QPushButton::clicked, this, std::move(run));
    };
    serviceButton("btnAddItems", QStringLiteral("Добавить пункты из add.mfg"), [this] { MergeAddFile(); });
    serviceButton("btnNewLayout", QStringLiteral("Новая настройка..."), [this] { ShowNewLayoutPanel(); });
    serviceButton("btnOpenLayout", QStringLiteral("Открыть настройку"), [this] { OpenLayout(); });
    serviceButton("btnDeleteLayout", QStringLiteral("Удалить настройку"), [this] { DeleteLayout(); });
    box->addWidget(service_);
    service_->hide();

    newLayout_ = new QWidget(this);
    newLayout_->setObjectName(QStringLiteral("pnlNewLayout"));
    auto* newBox = new QVBoxLayout(newLayout_);
    newBox->addWidget(new QLabel(QStringLiteral("Наименование новой настройки"), newLayout_));
    newName_ = new QLineEdit(newLayout_);
    newName_->setObjectName(QStringLiteral("edNewName"));
    newBox->addWidget(newName_);
    newBox->addWidget(new QLabel(QStringLiteral("Наименование файла настройки"), newLayout_));
    newFile_ = new QLineEdit(newLayout_);
    newFile_->setObjectName(QStringLiteral("edNewFile"));
    newBox->addWidget(newFile_);
    auto* newButtons = new QHBoxLayout;
    newBox->addLayout(newButtons);
    auto* write = new QPushButton(QStringLiteral("Записать"), newLayout_);
    auto* drop = new QPushButton(QStringLiteral("Отменить"), newLayout_);
    newButtons->addWidget(write);
    newButtons->addWidget(drop);
    connect(write, &QPushButton::clicked, this, [this] { WriteNewLayout(); });
    // Hides the panel but keeps the typed texts; showEvent clears them the next time the window is
    // shown.
    connect(drop, &QPushButton::clicked, newLayout_, &QWidget::hide);
    box->addWidget(newLayout_);
    newLayout_->hide();

    auto* buttons = new QHBoxLayout;
    box->addLayout(buttons);
    buttons->addStretch(1);
    auto button = [this, buttons](const char* name, const QString& caption, std::function<void()> run) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default, so without this Enter in a text field could
        // press one of these three.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, std::move(run));
    };
    button("btnApply", QStringLiteral("П&рименить"), [this] { Apply(); });
    button("btnOk", QStringLiteral("Ok"), [this] { Ok(); });
    button("btnCancel", QStringLiteral("Отмена"), [this] { Cancel(); });

    auto* service = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), this);
    connect(service, &QShortcut::activated, this, [this] { ToggleService(); });
}

// The registry of standard actions is written to the working folder when the window goes, not at
// each save. An empty registry is skipped, so a run that didn't fill it writes nothing.
TfrmMenuSetup::~TfrmMenuSetup() {
    if (!MenuRegistry().IsEmpty())
        MenuRegistry().WriteMnuIni(WorkDir);
}

// Registers the action under its object name for Command. A command without a hint uses its
// caption as the tooltip.
QAction* TfrmMenuSetup::addCommand(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                                   std::function<void()> run) {
    auto* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint.isEmpty() ? caption : hint);
    connect(a, &QAction::triggered, this, std::move(run));
    commands_.insert(a->objectName(), a);
    return a;
}

// Gives null for an unknown name. Callers use the result at once, so a name passed here must be
// one given to addCommand in the constructor.
QAction* TfrmMenuSetup::Command(const QString& name) const {
    return commands_.value(name);
}

// The index is good only for the present Layout.Items; -1 stands for no node.
int TfrmMenuSetup::recordOf(const QTreeWidgetItem* node) const {
    return node ? node->data(0, Qt::UserRole).toInt() : -1;
}

void TfrmMenuSetup::LoadTree() {
    tree_->clear();
    QList<QTreeWidgetItem*> nodes;
    for (int i = 0; i < Layout.Items.size(); ++i) {
        const MyMenuItem& m = Layout.Items[i];
        // Level is the parent's position counted from 1, with 0 for the top. For File, Open under
        // File, and Help the levels are 0, 1, 0, and Open finds its parent at nodes[0]. A parent
        // has to come earlier in the list, so a Level above i is treated as top level instead of
        // reaching past the nodes made so far.
        QTreeWidgetItem* parent = m.Level > 0 && m.Level <= i ? nodes[m.Level - 1] : nullptr;
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        node->setText(0, menuNodeText(m));
        node->setData(0, Qt::UserRole, i);
        nodes << node;
    }
}

// Rebuilds the records in tree order and recomputes their Level. Records without a node are left
// out, which is how a deleted item or a cancelled new one disappears from the list. For a tree
// File(Open, Save), Help the levels come out as 0, 1, 1, 0.
void TfrmMenuSetup::SyncItemsWithOutline() {
    const TMenuRegistry& registry = MenuRegistry();
    QList<MyMenuItem> ordered;
    QHash<const QTreeWidgetItem*, int> position;
    for (QTreeWidgetItem* node : menuNodesInOrder(tree_)) {
        MyMenuItem m = Layout.Items.value(recordOf(node));
        // The parent was visited earlier, so its new position is known; 1 is added because 0 means
        // top level. Level has 16 bits, which bounds the usable positions.
        m.Level = node->parent() ? uint16_t(position.value(node->parent()) + 1) : 0;
        // An existing bName is kept; a missing one is looked up by section and action, and stays
        // empty if the registry has no such pair.
        if (m.bName.isEmpty()) {
            const QString name = registry.NameOf(m.Unit, m.Job);
            if (!name.isEmpty())
                m.bName = name;
        }
        position.insert(node, int(ordered.size()));
        // The old index was read above before being overwritten, and the old list stays in place
        // until the loop ends, so nodes still to come find their own records.
        node->setData(0, Qt::UserRole, int(ordered.size()));
        ordered << m;
    }
    Layout.Items = ordered;
}

// WriteToFile reports failure as a message text and success as an empty one. The text is shown
// here, so callers need only the result.
bool TfrmMenuSetup::writeLayout() {
    const QString error = Layout.WriteToFile();
    if (error.isEmpty())
        return true;
    showMenuSetupError(error);
    return false;
}

// An empty tree isn't written and counts as not saved. The synchronisation comes first because the
// file is written from Layout, not from the tree.
bool TfrmMenuSetup::Save() {
    if (tree_->topLevelItemCount() == 0)
        return false;
    SyncItemsWithOutline();
    return writeLayout();
}

// Saves under a new name and the first free user number. Before the name is accepted nothing but
// the record order has changed, so a cancel leaves the layout's name, file and number alone.
bool TfrmMenuSetup::SaveAs() {
    if (tree_->topLevelItemCount() == 0)
        return false;
    SyncItemsWithOutline();
    const int number = FirstFreeUserLayout();
    rtl::InputRequest request;
    request.title = QStringLiteral("Настройка наименования меню");
    request.prompt = QStringLiteral("Введите название Вашей настройки меню");
    request.value = QStringLiteral("%1 на основе %2").arg(number).arg(Layout.Name);
    const std::optional<QString> answer = rtl::questioner().input(request);
    if (!answer)
        return false;
    // The name is cut to 59 characters before trimming, so it can end up shorter; one made of
    // blanks alone becomes empty and is refused.
    const QString name = answer->left(59).trimmed();
    if (name.isEmpty()) {
        showMenuSetupError(QStringLiteral("Введите название настройки меню."));
        return false;
    }
    // WriteToFile takes no arguments, so name and file have to be in Layout before the call. They
    // stay changed even if the write fails.
    Layout.Name = name;
    Layout.FileName = UserLayoutFile(number);
    LayoutNumber = number;
    if (!writeLayout())
        return false;
    // From here on the layout has a user file of its own, and Exit can save to it without asking
    // for a name again.
    Command(QStringLiteral("actSave"))->setEnabled(true);
    return true;
}

void TfrmMenuSetup::Exit() {
    if (tree_->topLevelItemCount() > 0) {
        // With Save disabled, as for a standard layout, or with no name, the user is asked for a
        // new layout. An empty tree skips saving and the window closes as accepted.
        const bool saved = Command(QStringLiteral("actSave"))->isEnabled() && !Layout.Name.isEmpty() ? Save()
                                                                                                     : SaveAs();
        // A refused or cancelled save keeps the window open, so nothing of the edit is lost.
        if (!saved)
            return;
    }
    done(QDialog::Accepted);
}

// The menu is put in place before saving. If the save is then refused, the window stays open with
// the new menu already in use.
void TfrmMenuSetup::Ok() {
    Apply();
    Exit();
}

// Drops the edited copy. A menu already put in place by Apply isn't taken back here. The rejected
// result keeps RunMenuSetup from changing the stored layout number.
void TfrmMenuSetup::Cancel() {
    Layout.Clear();
    tree_->clear();
    done(QDialog::Rejected);
}

void TfrmMenuSetup::Apply() {
    SyncItemsWithOutline();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList own;
    // Outside a RunMenuSetup call there is no list to fill, so a local one takes its place. It is
    // cleared first so that applying twice doesn't list programs twice.
    QStringList& programs = ExtraPrograms ? *ExtraPrograms : own;
    programs.clear();
    QMenuBar* menu = BuildMenuItems(Layout, MenuRegistry(), Host, programs);
    if (Host.SetMenu) {
        Host.SetMenu(menu);
    } else {
        // No main window: the window shows the menu itself.
        menu->setParent(this);
        layout()->setMenuBar(menu);
    }
    // Override cursors are stacked, so the wait cursor set above needs exactly one restore.
    QApplication::restoreOverrideCursor();
}

// The import changes the record list directly, so the tree is rebuilt from it afterwards.
void TfrmMenuSetup::ImportMenu() {
    ImportStandardMenu(Layout, Host.StandardMenu);
    LoadTree();
}

// Edits a copy, so a cancelled dialog leaves the record untouched. The node's index must be up to
// date, which the callers see to by synchronising after each change.
bool TfrmMenuSetup::editRecord(QTreeWidgetItem* node) {
    const TMenuRegistry& registry = MenuRegistry();
    MyMenuItem m = Layout.Items.value(recordOf(node));
    if (!EditMenuItem(m, registry))
        return false;
    // For an outside program Unit and Job hold a folder and a path, which mean nothing to the
    // registry. For other types the bName and Tag of a found entry replace the old ones; if none
    // is found they stay.
    if (m.Types != 2) {
        const QString name = registry.NameOf(m.Unit, m.Job);
        if (const JobItem* entry = name.isEmpty() ? nullptr : registry.Find(name)) {
            m.bName = name;
            m.Tag = entry->Tag;
        }
    }
    Layout.Items[recordOf(node)] = m;
    node->setText(0, menuNodeText(m));
    return true;
}

// Adds the node as the last one of its level, not beside the selected item; with nothing selected
// it goes to the top level. The first synchronisation makes the list match the tree, so the record
// appended next has the index size - 1 that the node is given.
void TfrmMenuSetup::NewItem(bool subItem) {
    SyncItemsWithOutline();
    QTreeWidgetItem* selected = tree_->currentItem();
    Layout.Items << MyMenuItem{};
    QTreeWidgetItem* parent = selected ? (subItem ? selected : selected->parent()) : nullptr;
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    node->setText(0, menuNodeText(Layout.Items.last()));
    node->setData(0, Qt::UserRole, int(Layout.Items.size()) - 1);
    if (parent)
        parent->setExpanded(true);
    tree_->setCurrentItem(node);
    if (!editRecord(node)) {
        // Only the node is removed here; the record left at the end of the list is dropped by the
        // synchronisation below, since no node refers to it.
        delete node;
        tree_->setCurrentItem(selected);
    }
    SyncItemsWithOutline();
}

void TfrmMenuSetup::EditItem() {
    if (QTreeWidgetItem* node = tree_->currentItem()) {
        editRecord(node);
        SyncItemsWithOutline();
    }
}

void TfrmMenuSetup::DeleteItem() {
    if (QTreeWidgetItem* node = tree_->currentItem()) {
        // Deleting a tree item also deletes its children and detaches it from the tree, so the
        // whole branch goes. The synchronisation then removes their records.
        delete node;
        SyncItemsWithOutline();
    }
}

// Up and Down keep the item's depth but may carry it into a neighbouring branch; Right puts it one
// level deeper and Left one level higher. Where no suitable neighbour exists the item stays.
void TfrmMenuSetup::MoveSelected(int key) {
    QTreeWidgetItem* node = tree_->currentItem();
    if (!node)
        return;
    switch (key) {
    case Qt::Key_Up:
        if (QTreeWidgetItem* earlier = sameDepthMenuNode(tree_, node, -1)) {
            if (earlier->parent() == node->parent())
                placeMenuNode(tree_, node, earlier, nullptr);
            else
                placeMenuNode(tree_, node, nullptr, earlier->parent());
        }
        break;
    case Qt::Key_Down:
        if (QTreeWidgetItem* later = sameDepthMenuNode(tree_, node, 1)) {
            if (later->parent() == node->parent()) {
                // Among siblings the next one is moved in front of this item, which has the same
                // effect. placeMenuNode selects what it moved, so the selection is set back to
                // this item.
                placeMenuNode(tree_, later, node, nullptr);
                tree_->setCurrentItem(node);
            } else {
                // At the end of its branch the item goes before the first child of the next one:
                // in A(a1, a2), B(b1), Down on a2 gives A(a1), B(a2, b1).
                placeMenuNode(tree_, node, later, nullptr);
            }
        }
        break;
    case Qt::Key_Right: {
        QTreeWidgetItem* host = sameDepthMenuNode(tree_, node, -1);
        // The very first item has nothing before it, so it goes under the next top-level item
        // instead. A single top-level item finds no host and stays.
        if (!host && node == tree_->topLevelItem(0))
            host = sameDepthMenuNode(tree_, node, 1);
        if (host)
            placeMenuNode(tree_, node, nullptr, host);
        break;
    }
    case Qt::Key_Left:
        if (QTreeWidgetItem* parent = node->parent()) {
            QTreeWidgetItem* grand = parent->parent();
            const int at = grand ? grand->indexOfChild(parent) : tree_->indexOfTopLevelItem(parent);
            const int count = grand ? grand->childCount() : tree_->topLevelItemCount();
            // Placing works by inserting before a target, so "after the parent" means before the
            // parent's next sibling: A(a1), B becomes A, a1, B. When the parent is the last of its
            // level it is the target itself, and the item lands just before it.
            QTreeWidgetItem* next = at + 1 < count ? (grand ? grand->child(at + 1) : tree_->topLevelItem(at + 1))
                                                   : parent;
            placeMenuNode(tree_, node, next, nullptr);
        }
        break;
    default:
        return;
    }
    SyncItemsWithOutline();
}

// A dropped item becomes the sibling before the target, not its child. Drops onto itself or into
// its own branch are refused, as the target would be detached together with the item.
void TfrmMenuSetup::MoveBefore(QTreeWidgetItem* item, QTreeWidgetItem* target) {
    if (!item || !target || menuNodeWithin(target, item))
        return;
    placeMenuNode(tree_, item, target, nullptr);
    SyncItemsWithOutline();
}

void TfrmMenuSetup::MergeAddFile() {
    TSetupMenu add;
    // The file is read into a separate layout, so a failed load leaves the edited one unchanged.
    if (!add.LoadFromFile(WorkDir + QStringLiteral("add.mfg"))) {
        showMenuSetupError(QStringLiteral("Нет файла add.mfg в рабочем каталоге."));
        return;
    }
    // Brings order and Level up to date before the two lists are combined; the tree is then
    // rebuilt from the result.
    SyncItemsWithOutline();
    Layout.Merge(add);
    LoadTree();
}

void TfrmMenuSetup::OpenLayout() {
    QFileDialog d(this, QString(), RealPath(WorkDir));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters{QStringLiteral("файлы меню (*.mfg)"), QStringLiteral("файлы картинок (*.bmp)"),
                              QStringLiteral("программы (*.exe *.com)")};
    d.setNameFilters(filters);
    const vcl::DialogRecord record{QStringLiteral("file"), QString(), Layout.FileName, {}, QString(), filters};
    if (vcl::execDialog(d, record) != QDialog::Accepted || d.selectedFiles().isEmpty() ||
        !QFileInfo::exists(d.selectedFiles().first()))
        return;
    // The file dialog works with real paths, so the choice is turned back into the stored form
    // that Layout uses. LayoutNumber isn't changed by opening a file.
    Layout.LoadFromFile(StoredPath(d.selectedFiles().first()));
    LoadTree();
}

void TfrmMenuSetup::DeleteLayout() {
    // Taken before Clear, since the name is still needed to remove the file.
    const QString file = Layout.FileName;
    Layout.Clear();
    tree_->clear();
    const QString real = file.isEmpty() ? QString() : RealPath(file);
    // A layout without a file, or whose file is already gone, is no error. The editor is emptied
    // even when the file can't be removed; the user then gets the message.
    if (!real.isEmpty() && QFileInfo::exists(real) && !QFile::remove(real))
        showMenuSetupError(kWriteRefused);
}

void TfrmMenuSetup::ToggleService() {
    // isHidden tells whether the panel itself was hidden, whereas isVisible would also be false
    // while the whole window isn't shown.
    const bool show = service_->isHidden();
    service_->setVisible(show);
    Command(QStringLiteral("actImport"))->setVisible(show);
}

void TfrmMenuSetup::ShowNewLayoutPanel() {
    newLayout_->show();
}

void TfrmMenuSetup::WriteNewLayout() {
    const QString typed = newFile_->text().trimmed();
    // The folder part ends after the last separator of either kind: "menus\own" has it at 5, so
    // cut is 6, the folder is "menus\" and the file "own", which becomes "own.mfg". Without a
    // separator cut is 0 and the working folder is used.
    const int cut = int(std::max(typed.lastIndexOf(u'\\'), typed.lastIndexOf(u'/'))) + 1;
    QString folder = typed.left(cut);
    QString file = typed.mid(cut);
    if (file.isEmpty())
        file = QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate())) + QStringLiteral(".mfg");
    else if (!file.contains(u'.'))
        file += QStringLiteral(".mfg");
    if (folder.isEmpty())
        folder = WorkDir;
    Layout.Name = newName_->text();
    Layout.FileName = folder + file;
    newLayout_->hide();
    SyncItemsWithOutline();
    writeLayout();
}

void TfrmMenuSetup::showEvent(QShowEvent* event) {
    newName_->clear();
    newFile_->clear();
    // RunMenuSetup sets a number before showing the window and puts it back to 0 afterwards. A
    // window shown with 0 has no layout loaded, so remains of the last edit are cleared.
    if (LayoutNumber == 0) {
        tree_->clear();
        Layout.Clear();
    }
    RestoreMenuWindowPlace(this, QStringLiteral("TfrmMenuSetup"));
    THelpBtnForm::showEvent(event);
}

// Null before the first RunMenuSetup and after the window has been deleted.
TfrmMenuSetup* MenuSetupWindow() {
    return theMenuSetupWindow;
}

// Does nothing if there is no window; the next RunMenuSetup then creates a new one.
void DestroyMenuSetupWindow() {
    delete theMenuSetupWindow;
}

// Layout numbers from 4 up are user layouts, counted from 1 inside the window: 5 becomes 2 and is
// stored again as 2 + 3 = 5. Lower numbers are standard layouts, edited as the basis for the first
// free user number. If the layout can't be loaded, the window isn't shown.
void RunMenuSetup(const TUserMenuHost& host, int layout, QStringList& extraPrograms) {
    if (!theMenuSetupWindow) {
        theMenuSetupWindow = new TfrmMenuSetup;  // the one window of the run, gone when the program ends
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, theMenuSetupWindow, &QObject::deleteLater);
    }
    TfrmMenuSetup& w = *theMenuSetupWindow;
    w.Host = host;
    w.ExtraPrograms = &extraPrograms;
    ApplyAppFont(&w);
    // Has to come before the window runs, because editing and applying look up standard actions in
    // the registry.
    EnsureMenuRegistry(host.StandardMenu);
    if (LoadLayoutNumber(w.Layout, layout, host.StandardMenu)) {
        w.LoadTree();
        const bool user = layout >= 4;
        w.LayoutNumber = user ? layout - 3 : FirstFreeUserLayout();
        // Points a standard layout at a free user file, so that saving goes there and not to the
        // file it was loaded from.
        if (!user)
            w.Layout.FileName = UserLayoutFile(w.LayoutNumber);
        // With Save disabled for a standard layout, Exit goes through SaveAs and asks for a name.
        w.Command(QStringLiteral("actSave"))->setEnabled(user);
        const vcl::DialogRecord record{w.objectName(), w.windowTitle(), w.Layout.Name,
                                       {QStringLiteral("Применить"), QStringLiteral("Ok"), QStringLiteral("Отмена")},
                                       QString(), {}};
        const int result = vcl::execDialog(w, record);
        SaveMenuWindowPlace(&w, QStringLiteral("TfrmMenuSetup"));
        // The number is read after the window closes, because SaveAs may have changed it. A
        // rejected window leaves the setting as it was.
        if (result == QDialog::Accepted && Settings())
            Settings()->MenuSetup->MenuSetup->SetAsInteger(w.LayoutNumber + 3);
    }
    // The window outlives this call, but the host and the caller's list may not, so both are let
    // go here. The 0 tells showEvent that no layout is loaded.
    w.LayoutNumber = 0;
    w.Host = TUserMenuHost();
    w.ExtraPrograms = nullptr;
}
