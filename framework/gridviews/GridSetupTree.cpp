/*
 * Gives the setup dialogs a tree whose rows are moved by code and not by the view's own drag and
 * drop. A drag runs through dragEnterEvent, dragMoveEvent and dropEvent, which ask OnDragOver and
 * hand the drop to OnDragDrop; the dialog then calls ShiftRows, MoveUnder or MoveBefore. These
 * change the tree alone: the caller has to pass the new places on to the grid, for ShiftRows
 * through its moved callback.
 */
#include "framework/gridviews/GridSetupTree.h"

#include "platform/vcl/ModalDialog.h"

#include <QDialog>
#include <QDragMoveEvent>
#include <QDropEvent>

namespace {

// Both roles sit on column 0. A role that was not set reads back as null, so ColumnOf on a band
// row and BandOf on a column row give null, which tells the two kinds apart. The rows do not own
// what they point to.
constexpr int kColumnRole = Qt::UserRole;
constexpr int kBandRole = Qt::UserRole + 1;

}  // namespace

void ExecuteSetupDialog(QDialog& form) {
    vcl::DialogRecord record;
    record.sort = form.objectName();
    record.title = form.windowTitle();
    record.buttons = QStringList{QStringLiteral("Закрыть")};
    vcl::execDialog(form, record);
}

int DropShift(int dropPosition, int firstPosition) {
    const int d = dropPosition - firstPosition;
    return d > 0 ? d + 1 : d;
}

TGridSetupTree::TGridSetupTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    // An editor opens only on a row with ItemIsEditable, a flag that AddRow leaves out and the
    // extended dialog adds to group rows.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setRootIsDecorated(false);
}

QTreeWidgetItem* TGridSetupTree::AddRow(QTreeWidgetItem* parent, const QString& text, bool checked) {
    auto* row = new QTreeWidgetItem(parent);
    row->setText(0, text);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled |
                  Qt::ItemIsDropEnabled);
    row->setCheckState(1, checked ? Qt::Checked : Qt::Unchecked);
    return row;
}

void TGridSetupTree::SetColumn(QTreeWidgetItem* row, TdxDBGridColumn* column) {
    row->setData(0, kColumnRole, QVariant::fromValue(static_cast<void*>(column)));
}

void TGridSetupTree::SetBand(QTreeWidgetItem* row, TdxGridBand* band) {
    row->setData(0, kBandRole, QVariant::fromValue(static_cast<void*>(band)));
}

TdxDBGridColumn* TGridSetupTree::ColumnOf(const QTreeWidgetItem* row) {
    return row ? static_cast<TdxDBGridColumn*>(row->data(0, kColumnRole).value<void*>()) : nullptr;
}

TdxGridBand* TGridSetupTree::BandOf(const QTreeWidgetItem* row) {
    return row ? static_cast<TdxGridBand*>(row->data(0, kBandRole).value<void*>()) : nullptr;
}

void TGridSetupTree::Post() {
    const QModelIndex index = currentIndex();
    // An open editor is found through indexWidget. Committing it fires itemChanged, so the dialog
    // has the new text before Post returns.
    if (QWidget* editor = index.isValid() ? indexWidget(index) : nullptr) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QList<QTreeWidgetItem*> TGridSetupTree::SortSelectedNodes() const {
    QList<QTreeWidgetItem*> rows;
    // The iterator goes from top to bottom, parents before children, an order that selectedItems()
    // does not promise. It wants a non-const tree, hence the cast.
    for (QTreeWidgetItemIterator it(const_cast<TGridSetupTree*>(this)); *it; ++it) {
        if ((*it)->isSelected())
            rows.append(*it);
    }
    return rows;
}

QTreeWidgetItem* TGridSetupTree::levelOf(QTreeWidgetItem* row) const {
    return row->parent() ? row->parent() : invisibleRootItem();
}

int TGridSetupTree::PositionOf(QTreeWidgetItem* row) {
    if (row->parent())
        return row->parent()->indexOfChild(row);
    return row->treeWidget() ? row->treeWidget()->indexOfTopLevelItem(row) : -1;
}

void TGridSetupTree::MoveWithinLevel(QTreeWidgetItem* row, int position) {
    QTreeWidgetItem* level = levelOf(row);
    const int from = level->indexOfChild(row);
    if (position < 0)
        position = 0;
    // The neighbour is kept by pointer, since indexes change once the row is taken out. In A B C
    // D, A sent to 2 finds C; after the take C is at 1, and the result is B A C D.
    QTreeWidgetItem* there = position < level->childCount() ? level->child(position) : nullptr;
    if (there == row)
        return;
    level->takeChild(from);
    if (there)
        level->insertChild(level->indexOfChild(there), row);
    else
        level->addChild(row);
}

void TGridSetupTree::ShiftRows(const QList<QTreeWidgetItem*>& rows, int shift,
                               const std::function<void(QTreeWidgetItem*)>& moved) {
    QTreeWidgetItem* current = currentItem();
    for (QTreeWidgetItem* row : rows) {
        // The position is read afresh for each row, because the moves before it may have changed
        // it.
        MoveWithinLevel(row, PositionOf(row) + shift);
        if (moved)
            moved(row);
    }
    // Taking a row out drops its selection.
    for (QTreeWidgetItem* row : rows)
        row->setSelected(true);
    // The current row may have changed while rows were out of the tree; NoUpdate restores it
    // without touching the selection.
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

void TGridSetupTree::MoveUnder(QTreeWidgetItem* row, QTreeWidgetItem* parent) {
    QTreeWidgetItem* level = levelOf(row);
    level->takeChild(level->indexOfChild(row));
    parent->addChild(row);
}

void TGridSetupTree::MoveBefore(QTreeWidgetItem* row, QTreeWidgetItem* before) {
    if (row == before)
        return;
    QTreeWidgetItem* level = levelOf(row);
    level->takeChild(level->indexOfChild(row));
    QTreeWidgetItem* target = levelOf(before);
    // The index is read after the take, which moves the target up by one if the row stood above it
    // in the same level.
    target->insertChild(target->indexOfChild(before), row);
}

void TGridSetupTree::startDrag(Qt::DropActions supportedActions) {
    // The base call returns when the drag has ended, so the flag also covers the drop and the row
    // moves made in it.
    dragging_ = true;
    QTreeWidget::startDrag(supportedActions);
    dragging_ = false;
}

void TGridSetupTree::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TGridSetupTree::dragMoveEvent(QDragMoveEvent* event) {
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    if (event->source() == this && (!OnDragOver || OnDragOver(target)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TGridSetupTree::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    if (event->source() != this || (OnDragOver && !OnDragOver(target))) {
        event->ignore();
        return;
    }
    // The list moves the rows itself: a copy action keeps the view from removing the dragged ones.
    event->setDropAction(Qt::CopyAction);
    // A plain accept() keeps the copy action just set, where acceptProposedAction() would put the
    // proposed one back.
    event->accept();
    if (OnDragDrop)
        OnDragDrop(target);
}
