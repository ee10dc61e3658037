/*
 * Sets up a dialog whose caption decorator offers a help button and passes the user's choice to
 * HelpSelect. Font and date settings are applied through Loaded at every showing, so controls
 * added after construction are covered too.
 */
#include "ui/kit/HelpBtnForm.h"

#include "core/startup/ProgramCursors.h"
#include "core/ui/FormFont.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/kit/ApplicationHelp.h"
#include "ui/kit/oxForm.h"

namespace {
// Two-digit years of the forms' picture fields fall into 1960 to 2059.
constexpr int kFormDateEpoch = 1960;
// The program's cursor for picking a control for help.
constexpr int kHelpCursor = 2;
}  // namespace

THelpBtnForm::THelpBtnForm(QWidget* parent) : QDialog(parent) {
    decorator_ = new ToxForm(this);
    decorator_->SetCaptionButtons({oxbHelp});
    for (bool active : {true, false}) {
        decorator_->SetCaptionEffect(active, ox3Normal);
        decorator_->SetTextEffect(active, ox3Normal);
        decorator_->SetBorderEffect(active, ox3Normal);
    }
    decorator_->SetOptions({});
    decorator_->SetItalicWords(0);
    decorator_->SetOnTop(false);
    decorator_->SetTrayEnabled(false);
    decorator_->OnHelpSelect = [this](QObject* sender, QWidget* control, int contextId, bool& cancel) {
        HelpSelect(sender, control, contextId, cancel);
    };
    applyFormFont();
}

// Modes other than 0 and 1 are stored but leave the pointer as it was.
void THelpBtnForm::SetHelpCursorMode(int mode) {
    helpCursorMode_ = mode;
    if (mode == 0)
        unsetCursor();
    else if (mode == 1)
        setCursor(ScreenCursor(kHelpCursor));
}

// A positive topic of the control wins over the form's own; when neither is positive no help
// opens, yet cancel is set all the same.
void THelpBtnForm::HelpSelect(QObject*, QWidget*, int contextId, bool& cancel) {
    cancel = true;
    if (contextId > 0)
        ApplicationHelpContext(contextId);
    else if (helpContext_ > 0)
        ApplicationHelpContext(helpContext_);
}

void THelpBtnForm::Loaded() {
    // The search is recursive, so fields nested in panels are reached as well.
    for (vcl::PictureEdit* field : findChildren<vcl::PictureEdit*>())
        field->setEpoch(kFormDateEpoch);
    applyFormFont();
}

void THelpBtnForm::showEvent(QShowEvent* event) {
    Loaded();
    QDialog::showEvent(event);
}

void THelpBtnForm::applyFormFont() {
    ApplyAppFont(this);
}
