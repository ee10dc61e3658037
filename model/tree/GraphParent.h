// The value tree: every document is held in memory as a tree of named nodes (the document root, its
// boxes, goods items, table rows and, at the leaves, values bound to archive fields). TGraphParent is
// the base of every node: it owns its children, knows its parent, name and archive-table slot, and
// answers the fourteen operations every node answers. A node made under a parent belongs to it, as a
// Qt child belongs to its parent: destroying a node destroys its whole subtree.
#pragma once

#include "core/text/IntList.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TGraphMain;
class TGraphParent;
class TDocumentRoot;
class TValue;

using TArrGraphParent = std::vector<TGraphParent*>;

// One entry of the conditions a document hands to AdjustToDocument: a name (at most 11 characters)
// and either a flag or a node.
struct TDocCondition {
    QString Name;
    bool Flag = false;
    TGraphParent* Node = nullptr;
};
using TDocConditions = std::vector<TDocCondition>;

// Table boxes answer for the positions of their rows: index paths count a row by its 1-based place
// among the table's rows, not by its place among the table's children.
class TRowHolder {
  public:
    virtual ~TRowHolder() = default;
    // 1-based, 0 when the node is not one of the rows.
    virtual int RowPosition(const TGraphParent* row) const = 0;
    // The row at a 1-based position; nullptr outside the rows.
    virtual TGraphParent* RowAtPosition(int position) const = 0;
};

class TGraphParent {
  public:
    // Under a parent the node registers itself in the parent's child list and takes the parent's
    // effective archive index; without one the index is 0.
    TGraphParent(const QString& name, TGraphParent* parent);
    // The same, then the node's own archive index (1 to 7) is the one given.
    TGraphParent(const QString& name, int archiveIndex, TGraphParent* parent);
    // Destroys the children from the last to the first and leaves the parent's list.
    virtual ~TGraphParent();
    TGraphParent(const TGraphParent&) = delete;
    TGraphParent& operator=(const TGraphParent&) = delete;

    // The fourteen operations, in the order every node kind keeps them.
    virtual QString GetPath() const;
    virtual void Assign(TGraphParent* source);
    virtual bool MergeFrom(TGraphParent* source, bool force);
    virtual bool Exchange(TGraphParent* other);
    virtual void ChildChanged(TGraphParent* changed);
    virtual void AdjustToDocument(int conditionSet, const TDocConditions& conditions, int lastIndex);
    virtual bool StoreInReference(int mode);
    virtual int Broadcast(int message, intptr_t param);
    virtual void BindControls(QObject* form);
    virtual void LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode);
    virtual void SaveToArchive(int16_t workArea);
    virtual void Clear();
    virtual void CopyToDocuments(const QList<TGraphParent*>& documents, const TIntList* indexes);
    // Key kinds: 0 field name of an editable value, 1 and 4 mode code, 2 description record number, 3 and
    // 5 field name.
    virtual TGraphMain* FindValue(const QString& key, int kind);

    const QString& Name() const { return name_; }
    TGraphParent* Parent() const { return parent_; }
    int ArchiveIndex() const { return archiveIndex_; }
    // The first non-zero archive index going up from the node itself; 0 when none.
    int GetArchiveIndex() const;

    int ChildCount() const { return int(children_.size()); }
    // Raises the list index error outside the list.
    TGraphParent* Child(int index) const;
    int IndexOfChild(const TGraphParent* node) const;
    // The child list becomes sorted by name (without regard to case) and stays so: later children go to
    // their sorted place, and one whose name is taken is not listed. Code that relies on the order of
    // creation must not call it on that node.
    TGraphParent* FindChild(const QString& name);

    // The owning document root, walking up from the parent; nullptr outside documents.
    TDocumentRoot* GetDocument() const;
    // This node as a document root; nullptr for every other node. The climb to the document asks each
    // node this in place of a cross-cast, which costs a string compare per level.
    virtual TDocumentRoot* AsDocumentRoot() { return nullptr; }
    // This node as a value; nullptr for every other node. For walks over whole documents.
    virtual TValue* AsValue() { return nullptr; }
    // The owning goods item, walking up from the parent; nullptr outside goods items.
    TGraphParent* GetAddition() const;
    // The form the owning document is bound to.
    QObject* GetForm() const;
    bool IsDescendantOf(const TGraphParent* node) const;

    // Positions from the ancestor down to this node (a row by its 1-based place in its table, any other
    // node by its index in its parent's list); nullptr when a position is missing or the walk reaches a
    // root that is not the ancestor. With no ancestor the path runs from the root.
    std::unique_ptr<TIntList> GetIndexPath(const TGraphParent* ancestor) const;
    // The node at the path from depth on, below this node; nullptr when the path leads nowhere.
    TGraphParent* ResolveIndexPath(const TIntList& path, int depth) const;

    TArrGraphParent ChildrenExcept(const TArrGraphParent& excluded) const;
    void LoadChildren(const TArrGraphParent& nodes, int16_t workArea, int16_t descWorkArea, int mode);
    void SaveChildren(const TArrGraphParent& nodes, int16_t workArea);
    void LoadChildrenExcept(const TArrGraphParent& excluded, int16_t workArea, int16_t descWorkArea,
                            int mode);
    void SaveChildrenExcept(const TArrGraphParent& excluded, int16_t workArea);

  private:
    struct Entry {
        QString name;
        TGraphParent* node;
    };
    // False when a sorted list refused the child's name.
    bool registerChild(TGraphParent* child);
    // False when the child is not listed (it was refused).
    bool unregisterChild(TGraphParent* child);
    // Index of the first listed child whose name sorts at or after name (sorted list only).
    size_t lowerBound(const QString& name) const;

    QString name_;
    TGraphParent* parent_ = nullptr;
    int archiveIndex_ = 0;
    std::vector<Entry> children_;
    bool sorted_ = false;
    // Children made under this node whose name a sorted list refused: not listed, still destroyed with
    // their parent.
    std::vector<TGraphParent*> refused_;
};

// The first of the nodes whose own search finds the key; nullptr when none does. For the models that
// keep their values in a list rather than among their children.
TGraphMain* FindValueAmong(const std::vector<TGraphParent*>& nodes, const QString& key, int kind);
