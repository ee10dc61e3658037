/*
 * Keeps at most one document manager in a function-local holder: one call only looks it up, one
 * makes it on first use, and one frees it, after which pointers handed out earlier no longer hold.
 */
#include "ui/docwindow/DocManagerStandIn.h"

#include "model/documents/ArcDocument.h"

namespace {

std::unique_ptr<TfrmDocMan>& docManagerHolder() {
    static std::unique_ptr<TfrmDocMan> manager;
    return manager;
}

}  // namespace

TfrmDocMan::~TfrmDocMan() = default;

void TfrmDocMan::SetSource(TArcDocument* document) {
    if (document != source_.get())
        source_.reset(document);
}

void TfrmDocMan::MarkDocumentMade(int archiveCode, int kind, const QString& text) {
    made_.append({archiveCode, kind, text});
}

TfrmDocMan* FindDocManager() {
    return docManagerHolder().get();
}

TfrmDocMan* DocManager() {
    if (!docManagerHolder())
        docManagerHolder() = std::make_unique<TfrmDocMan>();
    return docManagerHolder().get();
}

void FreeDocManager() {
    docManagerHolder().reset();
}
