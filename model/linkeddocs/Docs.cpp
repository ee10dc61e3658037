/*
 * Keeps a job's documents as a tree: each entry holds the identities chosen of its kind and a set
 * of linked entries beneath it. Identities arrive through SelectDocuments, which asks the archive
 * hook, or AssignIdents, which takes a ready list; both empty the entry before filling it and go
 * through Add, which stamps the entry's type. FindMarked later walks the tree for ticked
 * identities.
 */
#include "model/linkeddocs/Docs.h"

#include "core/base/ArchList.h"
#include "model/linkeddocs/ArchivSelect.h"

namespace {

bool holdsChosen(const TDoc& doc) {
    for (int i = 0; i < doc.Count(); ++i)
        if (doc.GetIdent(i)->Ticked)
            return true;
    return false;
}

}  // namespace

TDoc& TDocs::Add(std::unique_ptr<TDoc> doc) {
    items_.push_back(std::move(doc));
    return *items_.back();
}

QString TDoc::Line(const TIdent& ident) const {
    return Title + QStringLiteral(" с номером : ") + ident.ArchNumber;
}

void TDoc::Add(TIdentPtr ident) {
    if (!ident)
        return;
    // The identity may be shared with other lists, and they see the new type too.
    ident->DocType = DocType;
    TIdentList::Add(std::move(ident));
}

void TDoc::Insert(int index, TIdentPtr ident) {
    if (!ident)
        return;
    ident->DocType = DocType;
    TIdentList::Insert(index, std::move(ident));
}

TDoc* TDocs::FindMarked(int slot, bool recursive) const {
    for (const auto& doc : items_) {
        if (doc->DocType == slot && holdsChosen(*doc))
            return doc.get();
        if (recursive)
            if (TDoc* linked = doc->Linked.FindMarked(slot, true))
                return linked;
    }
    return nullptr;
}

void TDoc::SelectDocuments(int extCode) {
    ExtCode = extCode;
    DocType = ArchiveSlotByExtCode(extCode);
    TArchSlot slot;
    ArchiveSlots().GetSlot(DocType, slot);
    Title = slot.Title;
    if (FromSource || !SelectArchiveDocumentsHook())
        return;
    TArchivSelect request;
    request.DocType = DocType;
    request.Interactive = true;
    TIdentList chosen;
    // The answer goes to a separate list, so a cancelled or empty choice leaves the entry's
    // identities as they were.
    if (SelectArchiveDocumentsHook()(request, chosen, FromSource, false) == asTaken && !chosen.IsEmpty()) {
        ClearIdents();
        for (int i = 0; i < chosen.Count(); ++i)
            Add(chosen.Item(i));
    }
}

bool TDoc::AssignIdents(const TIdentList& idents, const QString& declNumber) {
    // Emptying comes before reading, so the list passed must not be this entry itself.
    ClearIdents();
    for (int i = 0; i < idents.Count(); ++i) {
        const TIdentPtr ident = idents.Item(i);
        if (!declNumber.isEmpty())
            ident->DeclNumber = declNumber;
        Add(ident);
    }
    return !idents.IsEmpty();
}
