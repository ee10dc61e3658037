// The "Сервис" menu's customs value split: the dialog over the cargo declaration, correction form or
// value declaration open in its editor window.
#include "CostSplitCommand.h"

#include "model/customsvalue/DtsMainInternal.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/KtsMainInternal.h"
#include "platform/rtl/Questions.h"
#include "ui/dialogs/frmRaschet.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/shell/ShellHooks.h"

namespace {

// Asks the shell for an open window of each kind in turn and chooses the split by the document's
// dynamic type, not by the kind number. A missing hook, window or document becomes null and moves
// the search on; the first match ends it, and the message appears only when no kind matched.
void splitOpenDeclaration() {
    for (int kind : {0, 14, 21, 28}) {
        QWidget* found = ShellHooks().FindDocumentWindow ? ShellHooks().FindDocumentWindow(kind) : nullptr;
        auto* window = qobject_cast<TDocShowForm*>(found);
        TArcDocument* doc = window ? window->CurrentDocument() : nullptr;
        if (auto* declaration = dynamic_cast<TDclMainInternal*>(doc)) {
            // Ends the whole command without a message; the later kinds are not tried.
            if (!declaration->CanCalcCustomsValue())
                return;
            // The split gets the address of this local view, which is valid only until the call
            // returns.
            TCostSplitDialogView view(*declaration, window);
            RunCustomsValueSplit(*declaration, &view, QString(), false);
            return;
        }
        if (auto* correction = dynamic_cast<TKtsMainInternal*>(doc)) {
            TCostSplitDialogView view(*correction, window);
            RunKtsCostSplit(*correction, &view, QString(), false);
            return;
        }
        if (auto* valueDeclaration = dynamic_cast<TDtsMainInternal*>(doc)) {
            TCostSplitDialogView view(*valueDeclaration, window);
            RunDtsCostSplit(*valueDeclaration, &view, QString(), false);
            return;
        }
    }
    rtl::ask(rtl::DlgKind::Information, QString(),
             QStringLiteral("Откройте декларацию, таможенную стоимость которой нужно разбить по товарам."), rtl::mbOK,
             rtl::mrOk);
}

}  // namespace

void InstallCostSplitCommand() {
    // Nothing is captured: the window is looked up at each click, not when the command is
    // installed.
    ShellHooks().Commands.insert(QStringLiteral("mnuCostSplitClick"), [](QObject*) { splitOpenDeclaration(); });
}
