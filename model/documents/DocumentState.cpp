#include "model/documents/DocumentState.h"

#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"

#include <unordered_set>

namespace {

// Every value of the subtree, in tree order; one pass, for documents of a hundred thousand values.
template <class F>
void forEachValue(TGraphParent* node, const F& f) {
    for (int i = 0; i < node->ChildCount(); ++i) {
        TGraphParent* child = node->Child(i);
        if (TValue* value = child->AsValue())
            f(value);
        forEachValue(child, f);
    }
}

}  // namespace

TDocumentState::TDocumentState(TArcDocument& document)
    : document_(document),
      modified_(document.modified_),
      headerSaved_(document.headerSaved_),
      dateStampPending_(document.dateStampPending_),
      saveComplete_(document.saveComplete_),
      untouched_(document.untouched_) {
    forEachValue(&document, [this](TValue* v) { texts_.push_back({v, v->GetText(), v->Modified()}); });
}

std::vector<TValue*> TDocumentState::Restore() {
    // Only values still in the tree are touched: a node the write dropped is gone with its text.
    std::unordered_set<TValue*> alive;
    forEachValue(&document_, [&alive](TValue* v) { alive.insert(v); });
    std::vector<TValue*> restored;
    for (const Text& t : texts_) {
        if (!alive.count(t.value) || t.value->GetText() == t.text)
            continue;
        t.value->SetTextQuietly(t.text);
        const bool locked = t.value->Locked;
        t.value->Locked = true;
        t.value->SetModified(t.modified);
        t.value->Locked = locked;
        restored.push_back(t.value);
    }
    document_.modified_ = modified_;
    document_.headerSaved_ = headerSaved_;
    document_.dateStampPending_ = dateStampPending_;
    document_.saveComplete_ = saveComplete_;
    document_.untouched_ = untouched_;
    return restored;
}
