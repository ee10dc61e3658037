// The designer's scheme tree: a node per table, field and range, the item kept in the node. Several nodes
// can be selected with Ctrl and Shift, but only siblings: a node of another parent drops the others.
// Nodes are dragged onto nodes; whether a drop is allowed and what it does is asked of the owner.
#pragma once

#include <QTreeWidget>

#include <functional>
#include <vector>

class TSchemaItem;

class TSchemaTree : public QTreeWidget {
    Q_OBJECT
  public:
    explicit TSchemaTree(QWidget* parent = nullptr);

    static TSchemaItem* ItemOf(const QTreeWidgetItem* node);
    static void SetItem(QTreeWidgetItem* node, TSchemaItem* item);
    QTreeWidgetItem* NodeOf(const TSchemaItem* item) const;
    // The selected nodes in the order they were selected, the first one first.
    std::vector<QTreeWidgetItem*> Selections() const;
    std::vector<TSchemaItem*> SelectedItems() const;

    bool IsEditing() const { return state() == EditingState; }

    using DropTest = std::function<bool(TSchemaItem* dragged, TSchemaItem* target)>;
    void SetCanDrop(DropTest test) { canDrop_ = std::move(test); }

  signals:
    // The drop was allowed; the owner moves the item and rebuilds the tree.
    void itemDropped(TSchemaItem* dragged, TSchemaItem* target);

  protected:
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void startDrag(Qt::DropActions actions) override;

  private:
    void keepSiblings();
    TSchemaItem* dropTarget(const QPoint& pos) const;

    DropTest canDrop_;
    std::vector<QTreeWidgetItem*> order_;
    QTreeWidgetItem* dragged_ = nullptr;
    bool trimming_ = false;
};
