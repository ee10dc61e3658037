/*
 * Adds entries to a job's documents: TDocs takes ownership of a TDoc, and TDoc stamps its own kind
 * on an identity before storing it.
 */
#include "exchange/docs/Docs.h"

// The pointer must not be null, as it is dereferenced here. The reference stays valid when the
// vector grows, because the TDoc itself lives on the heap.
TDoc& TDocs::Add(std::unique_ptr<TDoc> doc) {
    items_.push_back(std::move(doc));
    return *items_.back();
}

void TDoc::Add(TIdentPtr ident) {
    if (!ident)
        return;
    ident->DocType = DocType;
    TIdentList::Add(std::move(ident));
}
