// The designer window's document files, printing and history. Loading, saving and clearing are the
// document's own and refresh the window; the file dialogs, the save question, printing and the history's
// moves come with the designer's file functions.
#include "framework/designer/Fdesign.h"

#include "framework/document/Uunibut.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/values/Uresour.h"

bool TDesignForm::AutoSave() {
    return true;
}

void TDesignForm::cmdLoad(const QString& Name) {
    if (!AutoSave())
        return;
    const QString name = GetResource(Name);
    doc_->cmdLoad(name);
    fileName_ = name;
    fetched_ = false;
    MultiChange();
    UpdateDoc();
    Modified = false;
}

void TDesignForm::cmdSilentLoad(const QString& Name) {
    if (!AutoSave())
        return;
    doc_->cmdLoad(Name);
    fileName_ = Name;
    fetched_ = false;
    Modified = false;
}

void TDesignForm::cmdSave(const QString& Name) {
    doc_->cmdSave(Name);
    fileName_ = Name;
    SelectDoc(doc_->cmdHDPS());
    Modified = false;
}

void TDesignForm::cmdClear() {
    if (!AutoSave())
        return;
    doc_->cmdClear();
    fileName_.clear();
    fetched_ = false;
    MultiChange();
    UpdateDoc();
    Modified = false;
}

void TDesignForm::cmdUpdate() {
    MultiChange();
    UpdateDoc();
}

void TDesignForm::cmdRefresh() {
    Preview->Printer->Preview();
}

void TDesignForm::NewDoc() {
    cmdClear();
}

void TDesignForm::OpenDoc() {}

void TDesignForm::SaveDoc() {}

void TDesignForm::UpdateFile() {}

void TDesignForm::PrinterSetUp() {}

void TDesignForm::PrintDoc() {}

void TDesignForm::PrintPage() {}

void TDesignForm::AnalyzeHistory() {
    btnPrev->setEnabled(HistoryIndex > 0);
    btnNext->setEnabled(HistoryIndex + 1 < History.size());
}
