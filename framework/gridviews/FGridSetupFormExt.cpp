/*
 * Keeps a tree of rows and the grid in step, with or without band rows on top. The check state of
 * UseGroupsBtn, read through groups(), is the dialog's mode. Commands move the selected rows in
 * the tree first and then call takePlace, which reads a row's new position and passes it to its
 * column or band. This works only while top-level rows stand in the order of the bands, so the two
 * are added, moved and removed together. Names and checks come back through rowChanged, which
 * filling_ silences while code builds rows.
 */
#include "framework/gridviews/FGridSetupFormExt.h"

#include "framework/gridviews/GridSetupTree.h"
#include "framework/gridviews/dxDBGrid.h"
#include "platform/rtl/Questions.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kOthers = QStringLiteral("Прочие");

}  // namespace

TGridSetupFormExt::TGridSetupFormExt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GridSetupFormExt"));
    setWindowTitle(QStringLiteral("Настройка отображения таблицы"));
    setWindowFlags(windowFlags() | Qt::Tool);
    TreeList = new TGridSetupTree(this);
    TreeList->setObjectName(QStringLiteral("TreeList"));
    TreeList->setHeaderLabels({QStringLiteral("Наименование"), QStringLiteral("Показывать")});
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto action = [this](const char* name, const QString& text) {
        QAction* a = ToolBar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    TopBtn = action("TopBtn", QStringLiteral("В начало"));
    UpBtn = action("UpBtn", QStringLiteral("Вверх"));
    DownBtn = action("DownBtn", QStringLiteral("Вниз"));
    BottomBtn = action("BottomBtn", QStringLiteral("В конец"));
    ToolBar->addSeparator();
    UseGroupsBtn = action("UseGroupsBtn", QStringLiteral("Использовать группы"));
    UseGroupsBtn->setCheckable(true);
    AddGroupBtn = action("AddGroupBtn", QStringLiteral("Добавить группу"));
    DeleteGroupBtn = action("DeleteGroupBtn", QStringLiteral("Удалить группу"));
    GroupMenu = new QMenu(this);
    GroupMenu->setObjectName(QStringLiteral("GroupMenu"));
    AddToGroupBtn = action("AddToGroupBtn", QStringLiteral("Добавить в группу"));
    AddToGroupBtn->setMenu(GroupMenu);
    // The handler is connected to GroupMenu and not to this action, so a click on the button has
    // to open the menu at once.
    if (auto* button = qobject_cast<QToolButton*>(ToolBar->widgetForAction(AddToGroupBtn)))
        button->setPopupMode(QToolButton::InstantPopup);
    ToolBar->addSeparator();
    CloseBtn = action("CloseBtn", QStringLiteral("Закрыть"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TreeList);
    layout->addWidget(ToolBar);

    connect(TopBtn, &QAction::triggered, this, [this] { MoveNodes(mnmTop); });
    connect(UpBtn, &QAction::triggered, this, [this] { MoveNodes(mnmUp); });
    connect(DownBtn, &QAction::triggered, this, [this] { MoveNodes(mnmDown); });
    connect(BottomBtn, &QAction::triggered, this, [this] { MoveNodes(mnmBottom); });
    // The triggered signal fires for a user's click but not for setChecked, so Synchronize can set
    // this button without running UseGroupsClick.
    connect(UseGroupsBtn, &QAction::triggered, this, &TGridSetupFormExt::UseGroupsClick);
    connect(AddGroupBtn, &QAction::triggered, this, &TGridSetupFormExt::AddGroupClick);
    connect(DeleteGroupBtn, &QAction::triggered, this, &TGridSetupFormExt::DeleteGroupClick);
    // Filled at each opening, so that the entries follow the current names and order of the
    // groups.
    connect(GroupMenu, &QMenu::aboutToShow, this, &TGridSetupFormExt::FillGroupList);
    connect(GroupMenu, &QMenu::triggered, this, [this](QAction* a) { AddToGroup(a->data().toInt()); });
    connect(CloseBtn, &QAction::triggered, this, &QDialog::accept);
    connect(TreeList, &QTreeWidget::itemChanged, this, &TGridSetupFormExt::rowChanged);
    connect(TreeList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* row, QTreeWidgetItem*) { focusMoved(row); });
    TreeList->OnDragOver = [this](QTreeWidgetItem* target) { return TreeDragOver(target); };
    TreeList->OnDragDrop = [this](QTreeWidgetItem* target) { TreeDragDrop(target); };
    setGroupButtons();
}

bool TGridSetupFormExt::groups() const {
    return UseGroupsBtn->isChecked();
}

bool TGridSetupFormExt::isGroup(const QTreeWidgetItem* row) const {
    // With groups off the answer is false for any row, which sends the callers down the plain
    // column path.
    return row && groups() && TGridSetupTree::BandOf(row) != nullptr;
}

void TGridSetupFormExt::SetGrid(TdxDBGrid* grid) {
    grid_ = grid;
    Synchronize();
}

void TGridSetupFormExt::Synchronize() {
    // The button goes first, because fill and setGroupButtons read the mode from it. Without a
    // grid it ends up unchecked and the tree empty.
    UseGroupsBtn->setChecked(grid_ && grid_->ShowBands());
    fill();
    setGroupButtons();
}

void TGridSetupFormExt::fill() {
    filling_ = true;
    TreeList->clear();
    if (grid_) {
        const auto addColumn = [](QTreeWidgetItem* parent, TdxDBGridColumn* c) {
            TGridSetupTree::SetColumn(TGridSetupTree::AddRow(parent, c->Caption(), c->Visible()), c);
        };
        if (groups()) {
            TreeList->setRootIsDecorated(true);
            // Top-level row k stands for band k; takePlace relies on this when it turns the
            // parent's position into a band index. Inside a group the columns keep the grid's
            // order.
            for (int b = 0; b < grid_->BandCount(); ++b) {
                TdxGridBand* band = grid_->Bands(b);
                // The name is written to the band itself, so merely filling the tree changes an
                // empty caption in the grid, and nothing here puts it back.
                if (band->Caption().isEmpty())
                    band->SetCaption(kOthers);
                QTreeWidgetItem* group =
                    TGridSetupTree::AddRow(TreeList->invisibleRootItem(), band->Caption(), band->Visible());
                group->setFlags(group->flags() | Qt::ItemIsEditable);
                TGridSetupTree::SetBand(group, band);
                for (int i = 0; i < grid_->ColumnCount(); ++i) {
                    if (grid_->Columns(i)->Band() == band)
                        addColumn(group, grid_->Columns(i));
                }
                group->setExpanded(true);
            }
        } else {
            TreeList->setRootIsDecorated(false);
            for (int i = 0; i < grid_->ColumnCount(); ++i)
                addColumn(TreeList->invisibleRootItem(), grid_->Columns(i));
        }
    }
    filling_ = false;
}

void TGridSetupFormExt::setGroupButtons() {
    AddGroupBtn->setEnabled(groups());
    DeleteGroupBtn->setEnabled(groups());
    // Adding to a group needs a column row in focus, so this stays off until focusMoved meets one.
    AddToGroupBtn->setEnabled(false);
}

void TGridSetupFormExt::Post() {
    TreeList->Post();
}

QList<QTreeWidgetItem*> TGridSetupFormExt::SortSelectedNodes() const {
    return TreeList->SortSelectedNodes();
}

void TGridSetupFormExt::UseGroupsClick() {
    Post();
    if (grid_)
        grid_->SetShowBands(groups());
    fill();
    setGroupButtons();
}

void TGridSetupFormExt::AddGroupClick() {
    // A rename still open is stored before the new group's editor opens below.
    Post();
    if (!grid_ || !groups())
        return;
    TdxGridBand* band = grid_->AddBand();
    band->SetCaption(QStringLiteral("Новая группа"));
    // Setting up the row fires itemChanged. The flag must be down again before the editor opens,
    // since the typed name reaches the band through rowChanged.
    filling_ = true;
    QTreeWidgetItem* group = TGridSetupTree::AddRow(TreeList->invisibleRootItem(), band->Caption(), true);
    group->setFlags(group->flags() | Qt::ItemIsEditable);
    TGridSetupTree::SetBand(group, band);
    filling_ = false;
    TreeList->clearSelection();
    TreeList->setCurrentItem(group, 0);
    group->setSelected(true);
    TreeList->editItem(group, 0);
}

void TGridSetupFormExt::rowChanged(QTreeWidgetItem* row, int column) {
    if (filling_ || !grid_)
        return;
    if (column == 0) {
        if (TdxGridBand* band = isGroup(row) ? TGridSetupTree::BandOf(row) : nullptr)
            band->SetCaption(row->text(0));
        return;
    }
    if (column != 1)
        return;
    if (isGroup(row)) {
        TGridSetupTree::BandOf(row)->SetVisible(TGridSetupTree::Checked(row));
    } else if (TdxDBGridColumn* c = TGridSetupTree::ColumnOf(row)) {
        c->SetVisible(TGridSetupTree::Checked(row));
    }
}

void TGridSetupFormExt::focusMoved(QTreeWidgetItem* row) {
    // A drop takes rows out and puts them back, which can move the current row about; the buttons
    // are left alone meanwhile.
    if (!groups() || TreeList->Dragging() || !row)
        return;
    DeleteGroupBtn->setEnabled(isGroup(row));
    AddToGroupBtn->setEnabled(!isGroup(row));
}

void TGridSetupFormExt::takePlace(QTreeWidgetItem* row) {
    // The row must already stand in its new place, since the position is read from the tree. With
    // groups a column's position counts inside its group, so the band is set before it: the third
    // row of the second group gets band index 1 and column index 2. Without groups the position is
    // the index among all the columns.
    const int position = TGridSetupTree::PositionOf(row);
    if (isGroup(row)) {
        TGridSetupTree::BandOf(row)->SetIndex(position);
        return;
    }
    TdxDBGridColumn* c = TGridSetupTree::ColumnOf(row);
    if (!c)
        return;
    if (groups() && row->parent()) {
        c->SetBandIndex(TGridSetupTree::PositionOf(row->parent()));
        c->SetColIndex(position);
    } else {
        c->SetIndex(position);
    }
}

void TGridSetupFormExt::MoveNodes(TMoveNodesMode mode) {
    Post();
    const QList<QTreeWidgetItem*> rows = SortSelectedNodes();
    if (rows.isEmpty() || !grid_)
        return;
    QTreeWidgetItem* first = rows.first();
    // The shift is measured once, from the first selected row, and applied to each of them. Moving
    // B and D of A B C D up gives B A D C, with the gap between them kept.
    const int f = TGridSetupTree::PositionOf(first);
    const int levelCount = first->parent() ? first->parent()->childCount() : TreeList->topLevelItemCount();
    int shift = 0;
    switch (mode) {
        case mnmTop:
            shift = -f;
            break;
        case mnmUp:
            // With the first row already on top, a shift of -1 would still pull the lower selected
            // rows up towards it, so the command does nothing.
            if (f == 0)
                return;
            shift = -1;
            break;
        case mnmDown:
            // Each row has to pass the selected rows as well as the next one. For A and B of A B C
            // D the shift is 2, raised to 3 below: A goes before D, giving B C A D, then B, now at
            // 0, goes before D too, giving C A B D.
            shift = int(rows.size());
            break;
        case mnmBottom:
            // This reaches past the end of the first row's level, where MoveWithinLevel appends;
            // rows appended in turn keep their order.
            shift = levelCount - f;
            break;
    }
    // A row is put before the one found at the target place, counted while it is still in the list
    // itself. Plain 1 would put it before its next neighbour, where it already stands, so a move
    // down needs one more.
    if (shift > 0)
        ++shift;
    grid_->BeginUpdate();
    TreeList->ShiftRows(rows, shift, [this](QTreeWidgetItem* row) { takePlace(row); });
    grid_->EndUpdate();
}

void TGridSetupFormExt::moveColumnsUnder(const QList<QTreeWidgetItem*>& rows, QTreeWidgetItem* group) {
    grid_->BeginUpdate();
    for (QTreeWidgetItem* row : rows) {
        // Band rows in a mixed selection stay where they are.
        if (!TGridSetupTree::ColumnOf(row) || isGroup(row))
            continue;
        TreeList->MoveUnder(row, group);
        // Each column is placed before the next row is taken, so the columns follow one another in
        // the group in the tree order of the selection.
        takePlace(row);
    }
    grid_->EndUpdate();
    for (QTreeWidgetItem* row : rows)
        row->setSelected(true);
}

void TGridSetupFormExt::DeleteGroupClick() {
    Post();
    if (!grid_ || !groups())
        return;
    const QList<QTreeWidgetItem*> rows = SortSelectedNodes();
    QList<QTreeWidgetItem*> selectedGroups;
    QTreeWidgetItem* target = nullptr;
    for (int i = 0; i < TreeList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = TreeList->topLevelItem(i);
        if (group->isSelected())
            selectedGroups.append(group);
        else
            target = group;
    }
    // The target ends up as the last group that is not selected; it takes over the columns of the
    // deleted ones. Having none means there is no group that would remain.
    if (!target) {
        rtl::ask(rtl::DlgKind::Warning, QString(), QStringLiteral("Нельзя удалить все группы"), rtl::mbOK);
        return;
    }
    // The first selected row in tree order must be a group: a selected column above it stops the
    // command.
    if (rows.isEmpty() || !isGroup(rows.first()))
        return;
    if (rtl::ask(rtl::DlgKind::Confirmation, QStringLiteral("Предупреждение !"),
                 QStringLiteral("Выделенные группы будут удалены продолжить?"),
                 rtl::mbOK | rtl::mbCancel) != rtl::mrOk)
        return;
    QTreeWidgetItem* focused = TreeList->currentItem();
    // Looked up before any row moves, because the row shown above the current one may be another
    // afterwards.
    QTreeWidgetItem* preceding = focused ? TreeList->itemAbove(focused) : nullptr;
    grid_->BeginUpdate();
    for (QTreeWidgetItem* group : selectedGroups) {
        // MoveUnder takes the row out of the group, so child(0) is the next one each time. Columns
        // leave all the groups before the first band is deleted; until then row positions and band
        // indexes still match for takePlace.
        while (group->childCount() > 0) {
            QTreeWidgetItem* row = group->child(0);
            TreeList->MoveUnder(row, target);
            takePlace(row);
        }
    }
    for (QTreeWidgetItem* group : selectedGroups) {
        // The row to focus may itself be a group about to be deleted, so it is forgotten before
        // its pointer goes stale.
        if (preceding == group)
            preceding = nullptr;
        // Band and row go in the same step, which keeps the order of top-level rows equal to that
        // of the bands.
        grid_->DeleteBand(TGridSetupTree::BandOf(group));
        delete group;
    }
    grid_->EndUpdate();
    if (preceding) {
        TreeList->setCurrentItem(preceding);
        preceding->setSelected(true);
    }
}

void TGridSetupFormExt::FillGroupList() {
    GroupMenu->clear();
    for (int i = 0; i < TreeList->topLevelItemCount(); ++i) {
        QAction* entry = GroupMenu->addAction(TreeList->topLevelItem(i)->text(0));
        // The entry carries the group's top-level position, which AddToGroup turns back into its
        // row.
        entry->setData(i);
    }
}

void TGridSetupFormExt::AddToGroup(int group) {
    Post();
    QTreeWidgetItem* target = groups() ? TreeList->topLevelItem(group) : nullptr;
    const QList<QTreeWidgetItem*> rows = SortSelectedNodes();
    // The first selected row decides: if it is in this group already, nothing moves.
    if (!target || rows.isEmpty() || rows.first()->parent() == target)
        return;
    moveColumnsUnder(rows, target);
}

bool TGridSetupFormExt::TreeDragOver(QTreeWidgetItem* target) const {
    const QList<QTreeWidgetItem*> rows = SortSelectedNodes();
    if (rows.isEmpty())
        return false;
    // The one refused case is a group dragged over a column row; the first selected row tells
    // which kind is dragged. Empty space passes here, but TreeDragDrop does nothing without a
    // target row.
    return !(groups() && isGroup(rows.first()) && target && !isGroup(target));
}

void TGridSetupFormExt::TreeDragDrop(QTreeWidgetItem* target) {
    const QList<QTreeWidgetItem*> rows = SortSelectedNodes();
    if (!grid_ || rows.isEmpty() || !target || !TreeDragOver(target))
        return;
    QTreeWidgetItem* first = rows.first();
    // Columns that change group are handled here: dropped on another group's row they are appended
    // to it, dropped on a column there they go before that column.
    if (groups() && !isGroup(first)) {
        if (isGroup(target) && target != first->parent())
            return moveColumnsUnder(rows, target);
        if (!isGroup(target) && target->parent() != first->parent()) {
            grid_->BeginUpdate();
            // Each row goes before the same target, so their order holds: X and Y dropped on M
            // give X M and then X Y M.
            for (QTreeWidgetItem* row : rows) {
                if (isGroup(row))
                    continue;
                TreeList->MoveBefore(row, target);
                takePlace(row);
            }
            grid_->EndUpdate();
            for (QTreeWidgetItem* row : rows)
                row->setSelected(true);
            return;
        }
    }
    if (target->isSelected())
        return;
    // Within a level the drop is a shift. In A B C D, D dropped on B gives 1 - 3 = -2 and A D B C;
    // B dropped on D gives 2, raised to 3, and A C D B.
    const int shift = DropShift(TGridSetupTree::PositionOf(target), TGridSetupTree::PositionOf(first));
    grid_->BeginUpdate();
    TreeList->ShiftRows(rows, shift, [this](QTreeWidgetItem* row) { takePlace(row); });
    grid_->EndUpdate();
}

void TGridSetupFormExt::Execute(TdxDBGrid& grid, QWidget* parent) {
    TGridSetupFormExt form(parent);
    form.SetGrid(&grid);
    ExecuteSetupDialog(form);
}
