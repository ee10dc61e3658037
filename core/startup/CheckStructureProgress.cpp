#include "core/startup/CheckStructureProgress.h"

#include "core/data/frmCheckStructure.h"
#include "core/ui/ProgressKey.h"

TCheckStructureProgress::TCheckStructureProgress() : form_(std::make_unique<TfrmCheckStructure>()) {}

TCheckStructureProgress::~TCheckStructureProgress() = default;

void TCheckStructureProgress::Start(const QString& caption, const QString& fileCaption,
                                    const QString& totalCaption, int totalMax) {
    form_->setWindowTitle(caption);
    form_->SetCurrentFile(fileCaption);
    form_->SetTotalCaption(totalCaption);
    form_->SetTotalMax(totalMax);
    form_->SetCurrentMax(CurrentMax);
    // As during the structure check, the user stays out of the other windows while the books update.
    form_->setWindowModality(Qt::ApplicationModal);
    TUpdateProgress::Start(caption, fileCaption, totalCaption, totalMax);
}

void TCheckStructureProgress::SetTotalProgress(int value) {
    TUpdateProgress::SetTotalProgress(value);
    form_->SetTotalProgress(TotalProgress());
}

void TCheckStructureProgress::SetCurrent(const QString& description) {
    form_->SetCurrentFileDesc(description);
    TUpdateProgress::SetCurrent(description);
    // The window is repainted between the books, while the update keeps the window thread.
    ProcessPendingEvents();
}

void TCheckStructureProgress::SetCurrentProgress(int value) {
    TUpdateProgress::SetCurrentProgress(value);
    form_->SetCurrentProgress(CurrentProgress());
}

void TCheckStructureProgress::SetVisible(bool on) {
    TUpdateProgress::SetVisible(on);
    form_->setVisible(on);
    ProcessPendingEvents();
}
