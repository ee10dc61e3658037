/*
 * Gives a tree node its default behaviour: joining and leaving the parent's child list, passing
 * operations down to the children, and searching up and down the tree. Construction registers a
 * node with its parent and destruction takes it off again, so deleting a parent's children is what
 * empties its list. That list starts in creation order and becomes sorted at the first FindChild;
 * from then on a child whose name is taken goes to refused_ instead. CopyToDocuments finds its
 * counterparts by a path that GetIndexPath builds and ResolveIndexPath follows, so those two must
 * count positions alike.
 */
#include "model/tree/GraphParent.h"

#include "model/tree/Binding.h"
#include "model/tree/DocumentRoot.h"
#include "platform/rtl/TextCompare.h"

#include <algorithm>
#include <typeinfo>

TGraphParent::TGraphParent(const QString& name, TGraphParent* parent) : name_(name), parent_(parent) {
    if (parent_) {
        archiveIndex_ = parent_->GetArchiveIndex();
        // This runs before any derived constructor, so registration may rely on the child's name
        // but not on its derived type. A refused child is kept in refused_ so that the parent
        // still destroys it.
        if (!parent_->registerChild(this))
            parent_->refused_.push_back(this);
    }
}

TGraphParent::TGraphParent(const QString& name, int archiveIndex, TGraphParent* parent)
    : TGraphParent(name, parent) {
    // Set after the delegated constructor has copied the parent's index, so the given one wins. A
    // given 0 makes GetArchiveIndex look further up.
    archiveIndex_ = archiveIndex;
}

TGraphParent::~TGraphParent() {
    // The loop has no pop of its own: each child's destructor calls unregisterChild on this node,
    // and that shortens the list.
    while (!children_.empty())
        delete children_.back().node;
    while (!refused_.empty())
        delete refused_.back();
    // A listed child leaves through unregisterChild. A false answer means it was refused, so it
    // must leave refused_ instead, or the parent's loop over that list would delete it twice.
    if (parent_ && !parent_->unregisterChild(this)) {
        auto& refused = parent_->refused_;
        refused.erase(std::remove(refused.begin(), refused.end(), this), refused.end());
    }
}

// --- the fourteen operations -----------------------------------------------------------------------

QString TGraphParent::GetPath() const {
    if (!parent_)
        return name_;
    // The path is built from the root down, and an empty path above adds no dot: "a" over "b"
    // gives "a.b", while an unnamed root over "b" gives just "b".
    const QString above = parent_->GetPath();
    return above.isEmpty() ? name_ : above + u'.' + name_;
}

void TGraphParent::Assign(TGraphParent* /*source*/) {}

bool TGraphParent::MergeFrom(TGraphParent* source, bool force) {
    if (!source || typeid(*source) != typeid(*this) || source->ChildCount() != ChildCount())
        return false;
    // Children are paired by position, not by name. A pair of differing types is passed over
    // without failing the merge, while a false from a matching pair stops it with the earlier
    // children already merged.
    for (int i = 0; i < ChildCount(); ++i) {
        TGraphParent* mine = Child(i);
        TGraphParent* theirs = source->Child(i);
        if (typeid(*mine) == typeid(*theirs) && !mine->MergeFrom(theirs, force))
            return false;
    }
    return true;
}

bool TGraphParent::Exchange(TGraphParent* other) {
    if (!other || typeid(*other) != typeid(*this) || other->ChildCount() != ChildCount())
        return false;
    // Pairs are formed as in MergeFrom, and a failure part way leaves the earlier pairs exchanged.
    for (int i = 0; i < ChildCount(); ++i) {
        TGraphParent* mine = Child(i);
        TGraphParent* theirs = other->Child(i);
        if (typeid(*mine) == typeid(*theirs) && !mine->Exchange(theirs))
            return false;
    }
    return true;
}

void TGraphParent::ChildChanged(TGraphParent* /*changed*/) {}

void TGraphParent::AdjustToDocument(int /*conditionSet*/, const TDocConditions& /*conditions*/,
                                    int /*lastIndex*/) {}

bool TGraphParent::StoreInReference(int mode) {
    // The question climbs until a node kind with its own answer takes it; a root that has none
    // answers true.
    return parent_ ? parent_->StoreInReference(mode) : true;
}

int TGraphParent::Broadcast(int message, intptr_t param) {
    int answer = 0;
    // Every child gets the message, but only the last one's answer is returned; without children
    // it is 0. The loop runs over a copy, so children added meanwhile do not upset it.
    for (TGraphParent* child : ChildrenExcept({}))
        answer = child->Broadcast(message, param);
    return answer;
}

void TGraphParent::BindControls(QObject* form) {
    if (!form)
        return;
    const TBindingPass pass(form);
    for (TGraphParent* child : ChildrenExcept({}))
        child->BindControls(form);
}

void TGraphParent::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    LoadChildrenExcept({}, workArea, descWorkArea, mode);
}

void TGraphParent::SaveToArchive(int16_t workArea) {
    SaveChildrenExcept({}, workArea);
}

void TGraphParent::Clear() {
    // Over the list in place, not a copy of it: a calculation clears lines over and over, and a copy of
    // every child list it passes would cost more than the clearing.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i].node->Clear();
}

void TGraphParent::CopyToDocuments(const QList<TGraphParent*>& documents, const TIntList* indexes) {
    if (documents.isEmpty() || !indexes || indexes->Count() == 0)
        return;
    // The path starts at the nearest goods item, or at the document root outside one. The entries
    // of documents must therefore be nodes of that same level, since each is resolved from its own
    // position.
    const TGraphParent* base = GetAddition();
    if (!base)
        base = dynamic_cast<const TGraphParent*>(GetDocument());
    const std::unique_ptr<TIntList> path = GetIndexPath(base);
    if (!path || path->Count() == 0)
        throw TCorrectDocumErr(QString());
    for (int i = 0; i < indexes->Count(); ++i) {
        const int at = indexes->GetItem(i);
        // Indexes outside the list and null entries are passed over, so one bad choice does not
        // stop the other copies.
        if (at < 0 || at >= documents.size() || !documents[at])
            continue;
        TGraphParent* found = documents[at]->ResolveIndexPath(*path, 0);
        // The same position in another tree may hold another kind of node, so the exact type is
        // checked before Assign.
        if (found && typeid(*found) == typeid(*this))
            found->Assign(this);
    }
}

TGraphMain* TGraphParent::FindValue(const QString& key, int kind) {
    // Depth first in list order: a hit deep in an earlier child comes before a later child itself.
    for (TGraphParent* child : ChildrenExcept({}))
        if (TGraphMain* found = child->FindValue(key, kind))
            return found;
    return nullptr;
}

// --- place in the tree ------------------------------------------------------------------------------

int TGraphParent::GetArchiveIndex() const {
    for (const TGraphParent* n = this; n; n = n->parent_)
        if (n->archiveIndex_ != 0)
            return n->archiveIndex_;
    return 0;
}

TGraphParent* TGraphParent::Child(int index) const {
    if (index < 0 || index >= ChildCount())
        rtl::throwListIndexError(index);
    return children_[size_t(index)].node;
}

int TGraphParent::IndexOfChild(const TGraphParent* node) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].node == node)
            return int(i);
    return -1;
}

size_t TGraphParent::lowerBound(const QString& name) const {
    // Uses the same comparison as the sort in FindChild. If the two differed, the binary search
    // could miss names that are listed.
    const auto it = std::lower_bound(
        children_.begin(), children_.end(), name,
        [](const Entry& e, const QString& n) { return rtl::ansiCompareText(e.name, n) < 0; });
    return size_t(it - children_.begin());
}

TGraphParent* TGraphParent::FindChild(const QString& name) {
    if (!sorted_) {
        // The sort is stable, so among names that were equal before sorting, the first created
        // stays in front and is the one found.
        std::stable_sort(children_.begin(), children_.end(), [](const Entry& a, const Entry& b) {
            return rtl::ansiCompareText(a.name, b.name) < 0;
        });
        sorted_ = true;
    }
    const size_t at = lowerBound(name);
    if (at < children_.size() && rtl::ansiCompareText(children_[at].name, name) == 0)
        return children_[at].node;
    return nullptr;
}

bool TGraphParent::registerChild(TGraphParent* child) {
    // Most nodes with children have a few: room for eight at once spares them the list's first regrowths.
    if (children_.capacity() == 0)
        children_.reserve(8);
    // While unsorted, the list takes duplicate names and keeps creation order.
    if (!sorted_) {
        children_.push_back({child->name_, child});
        return true;
    }
    const size_t at = lowerBound(child->name_);
    if (at < children_.size() && rtl::ansiCompareText(children_[at].name, child->name_) == 0)
        return false;
    // Later children move up one place here, so an index taken earlier may now point to another
    // child.
    children_.insert(children_.begin() + std::ptrdiff_t(at), Entry{child->name_, child});
    return true;
}

bool TGraphParent::unregisterChild(TGraphParent* child) {
    // From the end: a parent going away destroys its children from the last one.
    for (size_t i = children_.size(); i-- > 0;)
        if (children_[i].node == child) {
            children_.erase(children_.begin() + std::ptrdiff_t(i));
            return true;
        }
    return false;
}

TDocumentRoot* TGraphParent::GetDocument() const {
    for (TGraphParent* n = parent_; n; n = n->parent_)
        if (TDocumentRoot* doc = n->AsDocumentRoot())
            return doc;
    return nullptr;
}

TGraphParent* TGraphParent::GetAddition() const {
    for (TGraphParent* n = parent_; n; n = n->parent_)
        if (dynamic_cast<TAdditionNode*>(n))
            return n;
    return nullptr;
}

QObject* TGraphParent::GetForm() const {
    const TDocumentRoot* doc = GetDocument();
    return doc ? doc->GetBoundForm() : nullptr;
}

bool TGraphParent::IsDescendantOf(const TGraphParent* node) const {
    for (const TGraphParent* n = this; n; n = n->parent_)
        if (n == node)
            return true;
    return false;
}

std::unique_ptr<TIntList> TGraphParent::GetIndexPath(const TGraphParent* ancestor) const {
    auto path = std::make_unique<TIntList>();
    // Each step puts its position in front, so the path reads downwards: a node at index 1 in a
    // box at index 3 of the root inserts 1, then 3, giving 3, 1. Asked for itself as ancestor, a
    // node gives an empty path.
    for (const TGraphParent* n = this; n != ancestor; n = n->parent_) {
        const TGraphParent* up = n->parent_;
        if (!up)
            return ancestor ? nullptr : std::move(path);
        const auto* rows = dynamic_cast<const TRowHolder*>(up);
        const int position = rows ? rows->RowPosition(n) : up->IndexOfChild(n);
        // A refused child is in no list, so IndexOfChild gives -1 and neither it nor its subtree
        // has a path.
        if (position < 0)
            return nullptr;
        path->Insert(0, position);
    }
    return path;
}

TGraphParent* TGraphParent::ResolveIndexPath(const TIntList& path, int depth) const {
    if (path.Count() == 0 || depth < 0)
        return nullptr;
    const TGraphParent* node = this;
    for (;; ++depth) {
        const int position = path.GetItem(depth);
        TGraphParent* child = nullptr;
        // A row is found by its place among the table's rows, as GetIndexPath counted it.
        if (const auto* rows = dynamic_cast<const TRowHolder*>(node))
            child = rows->RowAtPosition(position);
        else if (position >= 0 && position < node->ChildCount())
            child = node->Child(position);
        // The walk ends at the last position or at the first one that finds nothing. With the path
        // 3, 1 from depth 0, child 3 becomes the node and its child 1 is returned.
        if (!child || depth >= path.Count() - 1)
            return child;
        node = child;
    }
}

TArrGraphParent TGraphParent::ChildrenExcept(const TArrGraphParent& excluded) const {
    // The result is a separate list, which lets callers load, save or bind children while the
    // node's own list grows.
    TArrGraphParent kept;
    kept.reserve(children_.size());
    for (const Entry& e : children_)
        if (std::find(excluded.begin(), excluded.end(), e.node) == excluded.end())
            kept.push_back(e.node);
    return kept;
}

void TGraphParent::LoadChildren(const TArrGraphParent& nodes, int16_t workArea, int16_t descWorkArea,
                                int mode) {
    for (TGraphParent* n : nodes)
        n->LoadFromArchive(workArea, descWorkArea, mode);
}

void TGraphParent::SaveChildren(const TArrGraphParent& nodes, int16_t workArea) {
    for (TGraphParent* n : nodes)
        n->SaveToArchive(workArea);
}

void TGraphParent::LoadChildrenExcept(const TArrGraphParent& excluded, int16_t workArea, int16_t descWorkArea,
                                      int mode) {
    LoadChildren(ChildrenExcept(excluded), workArea, descWorkArea, mode);
}

void TGraphParent::SaveChildrenExcept(const TArrGraphParent& excluded, int16_t workArea) {
    SaveChildren(ChildrenExcept(excluded), workArea);
}

TGraphMain* FindValueAmong(const std::vector<TGraphParent*>& nodes, const QString& key, int kind) {
    // Null entries in the list are passed over.
    for (TGraphParent* node : nodes)
        if (TGraphMain* found = node ? node->FindValue(key, kind) : nullptr)
            return found;
    return nullptr;
}
