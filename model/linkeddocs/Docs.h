// A job's documents by kind: one TDoc per kind with the identities chosen of it, and under it the kinds
// linked to it (a declaration's value declarations, correction form, vehicle cards) with their own.
#pragma once

#include "model/linkeddocs/Idents.h"

#include <memory>
#include <vector>

class TDoc;

class TDocs {
  public:
    int Count() const { return int(items_.size()); }
    TDoc* GetDoc(int index) const {
        return index >= 0 && index < Count() ? items_[size_t(index)].get() : nullptr;
    }
    TDoc& Add(std::unique_ptr<TDoc> doc);
    // The first entry of the slot, in list order, that holds a chosen identity; with recursive, an
    // entry's linked kinds are searched before the entries after it. None when there is none.
    TDoc* FindMarked(int slot, bool recursive) const;
    bool HasMarked(int slot, bool recursive) const { return FindMarked(slot, recursive) != nullptr; }

  private:
    std::vector<std::unique_ptr<TDoc>> items_;
};

class TDoc : public TIdentList {
  public:
    explicit TDoc(int docType = 0) : DocType(docType) {}

    // Every identity taken becomes one of the entry's type.
    void Add(TIdentPtr ident) override;
    void Insert(int index, TIdentPtr ident) override;
    // The kind of the external code (its first slot and caption); unless the entry's documents come
    // from elsewhere than the archive (FromSource), the user chooses them in the archive browser, and a
    // choice of at least one document replaces the entry's identities.
    void SelectDocuments(int extCode);
    // The entry empties and takes the identities of the list, each given the declaration key when it is
    // not empty; false when the list is empty.
    bool AssignIdents(const TIdentList& idents, const QString& declNumber);
    // The document's line in the lists and messages about it: "ГТД с номером : 000001".
    QString Line(const TIdent& ident) const;
    int LinkedCount() const { return Linked.Count(); }
    TDoc* GetLinked(int index) const { return Linked.GetDoc(index); }
    void ClearLinked() { Linked = TDocs(); }

    int DocType = 0;  // the kind's first archive slot
    int ExtCode = 0;
    bool FromSource = false;  // not taken from the archive: the task gives record 0
    bool WithLinked = true;
    QString Title;
    TDocs Linked;
};
