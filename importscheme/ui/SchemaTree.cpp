/*
 * Shows the scheme as nodes that carry a plain pointer to their item, and reports drops to the
 * owner instead of moving nodes. A selection change runs keepSiblings, which updates order_ and
 * deselects nodes of other parents; Selections reads that order back. During a drag dragged_ names
 * the node, canDrop_ is asked while the mouse moves and again at the drop, and itemDropped follows
 * as a queued call.
 */
#include "importscheme/ui/SchemaTree.h"

#include <QDropEvent>
#include <QTreeWidgetItemIterator>

#include <algorithm>

TSchemaTree::TSchemaTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TSchemaTree::keepSiblings);
}

// A node that was given no item holds an invalid variant, which reads as 0 and comes back as a
// null item.
TSchemaItem* TSchemaTree::ItemOf(const QTreeWidgetItem* node) {
    return node ? reinterpret_cast<TSchemaItem*>(node->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

void TSchemaTree::SetItem(QTreeWidgetItem* node, TSchemaItem* item) {
    node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
}

QTreeWidgetItem* TSchemaTree::NodeOf(const TSchemaItem* item) const {
    if (!item)
        return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<TSchemaTree*>(this)); *it; ++it)
        if (ItemOf(*it) == item)
            return *it;
    return nullptr;
}

std::vector<QTreeWidgetItem*> TSchemaTree::Selections() const {
    // the order kept may name nodes a rebuilding has deleted: only pointers of the selection are followed
    const QList<QTreeWidgetItem*> selected = selectedItems();
    std::vector<QTreeWidgetItem*> nodes;
    // Nodes in order_ come first, then selected ones it lacks: with order_ C, A and A, B, C
    // selected the result is C, A, B.
    for (QTreeWidgetItem* n : order_)
        if (selected.contains(n) && std::find(nodes.begin(), nodes.end(), n) == nodes.end())
            nodes.push_back(n);
    for (QTreeWidgetItem* n : selected)
        if (std::find(nodes.begin(), nodes.end(), n) == nodes.end())
            nodes.push_back(n);
    return nodes;
}

std::vector<TSchemaItem*> TSchemaTree::SelectedItems() const {
    std::vector<TSchemaItem*> items;
    for (QTreeWidgetItem* n : Selections())
        items.push_back(ItemOf(n));
    return items;
}

// Keeps the order of selection, and only the nodes that share the current node's parent.
void TSchemaTree::keepSiblings() {
    if (trimming_)
        return;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // Deselected nodes leave first, so one that is selected again goes to the end.
    std::erase_if(order_, [&](QTreeWidgetItem* n) { return !selected.contains(n); });
    QTreeWidgetItem* current = currentItem();
    if (current && current->isSelected() &&
        std::find(order_.begin(), order_.end(), current) == order_.end()) {
        order_.push_back(current);
    }
    for (QTreeWidgetItem* n : selected)
        if (std::find(order_.begin(), order_.end(), n) == order_.end())
            order_.push_back(n);
    // A Ctrl click can deselect the current node; the earliest selected node then decides which
    // parent stays.
    QTreeWidgetItem* keep =
        current && current->isSelected() ? current : (order_.empty() ? nullptr : order_.front());
    if (!keep)
        return;
    // setSelected emits itemSelectionChanged and would re-enter this slot; the flag stops that, so
    // order_ is trimmed once afterwards.
    trimming_ = true;
    for (QTreeWidgetItem* n : selected)
        if (n->parent() != keep->parent())
            n->setSelected(false);
    trimming_ = false;
    const QList<QTreeWidgetItem*> kept = selectedItems();
    std::erase_if(order_, [&](QTreeWidgetItem* n) { return !kept.contains(n); });
}

TSchemaItem* TSchemaTree::dropTarget(const QPoint& pos) const {
    return ItemOf(itemAt(pos));
}

void TSchemaTree::startDrag(Qt::DropActions actions) {
    // The base call returns when the drag is over, so dragged_ is set just for drags begun in this
    // tree.
    dragged_ = currentItem();
    QTreeWidget::startDrag(actions);
    dragged_ = nullptr;
}

void TSchemaTree::dragMoveEvent(QDragMoveEvent* e) {
    TSchemaItem* target = dropTarget(e->position().toPoint());
    if (e->source() == this && dragged_ && canDrop_ && canDrop_(ItemOf(dragged_), target))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TSchemaTree::dropEvent(QDropEvent* e) {
    // the owner moves the item in the scheme and rebuilds the nodes; the view moves nothing itself
    TSchemaItem* target = dropTarget(e->position().toPoint());
    // Read now, as the queued call can run after startDrag has cleared dragged_.
    TSchemaItem* dragged = ItemOf(dragged_);
    // A move action would make the base class remove the dragged rows when the drag returns.
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
    // later: the drag still runs on the nodes the rebuilding deletes
    if (dragged && canDrop_ && canDrop_(dragged, target))
        QMetaObject::invokeMethod(
            this, [this, dragged, target] { emit itemDropped(dragged, target); }, Qt::QueuedConnection);
}
