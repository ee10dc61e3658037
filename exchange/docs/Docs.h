// A job's documents by kind: one TDoc per kind with the identities chosen of it, and under it the kinds
// linked to it (a declaration's value declarations, correction form, vehicle cards) with their own.
#pragma once

#include "exchange/docs/Idents.h"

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

  private:
    std::vector<std::unique_ptr<TDoc>> items_;
};

class TDoc : public TIdentList {
  public:
    explicit TDoc(int docType = 0) : DocType(docType) {}

    // Every identity taken becomes one of the entry's type.
    void Add(TIdentPtr ident) override;
    int LinkedCount() const { return Linked.Count(); }
    TDoc* GetLinked(int index) const { return Linked.GetDoc(index); }
    void ClearLinked() { Linked = TDocs(); }

    int DocType = 0;
    int ExtCode = 0;
    bool FromSource = false;
    bool WithLinked = true;
    QString Title;
    TDocs Linked;
};
