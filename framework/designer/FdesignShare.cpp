// The designer window on a document another object keeps: the window shows and edits it in place of its
// own, listens to it for freed pages, and goes back to its own document when the other one is freed.
#include "framework/designer/Fdesign.h"

#include "framework/multidoc/PPUMulDoc.h"
#include "framework/render/page/Udetool.h"

void TDesignForm::ShareDoc(qor::TPPUMulDoc* Shared) {
    qor::TPPUMulDoc* next = Shared ? Shared : ownDoc_.get();
    if (next == doc_)
        return;
    // The page view's field editor and the tool hold pages of the document that goes.
    Preview->CancelEdit();
    tool_->Stop();
    Preview->SetDoc(nullptr);
    if (doc_ != ownDoc_.get())
        doc_->RemoveListener(this);
    doc_ = next;
    doc_->AddListener(this);
    doc_->SetPageHeight(Preview->Printer->height());
    fileName_.clear();
    fetched_ = false;
    Modified = false;
    MultiChange();
    SelectDoc(doc_->cmdHDPS() >= 0 ? doc_->cmdHDPS() : 0);
}

void TDesignForm::SourceFreed(qor::TPageSource* Source) {
    if (Source != doc_ || doc_ == ownDoc_.get())
        return;
    // The shared document is being destroyed: nothing of it may be touched any more.
    tool_->Stop();
    Preview->SetDoc(nullptr);
    doc_ = ownDoc_.get();
    MultiChange();
    UpdateDoc();
}
