#include "exchange/ecopy/CopyViewerWiring.h"

#include "exchange/comm/RequestResults.h"
#include "exchange/ecopy/CnvView.h"
#include "platform/vcl/Cursors.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

void showViewer(int mode) {
    vcl::BusyCursor busy;
    TfrmCnvView* view = GetCnvView(true);
    view->SetMode(mode);
    view->show();
    view->raise();
    view->activateWindow();
}

// Closes the open viewer and frees it at once, so that the new one is the only one; false when it
// refused (a check or a send runs).
bool closeViewer() {
    QPointer<TfrmCnvView> view = GetCnvView(false);
    if (!view)
        return true;
    if (!view->close())
        return false;
    delete view.data();
    return true;
}

}  // namespace

int CopyViewerModeFor(const QString& senderName) {
    if (senderName == u"mnuRemoteControl"_s || senderName == u"btnElCopy"_s)
        return 2;
    if (senderName == u"mnuVRTN"_s)
        return 1;
    return 0;
}

void InstallCopyViewer() {
    TShellHooks& hooks = ShellHooks();
    hooks.Commands.insert(u"mnuRemoteControlClick"_s, [](QObject* sender) {
        showViewer(CopyViewerModeFor(sender ? sender->objectName() : QString()));
    });
    hooks.Commands.insert(u"btnElCopyClick"_s, [](QObject*) { showViewer(2); });
    RequestResultViewers().ShowCopyResults = [](const QString& folder) {
        if (!closeViewer())
            return;
        auto* view = new TfrmCnvView(ProgramMainWindow());
        view->ResultMode = true;
        view->SetMode(0);
        view->SetFolder(folder);
        view->show();
        view->raise();
    };
    // A document the viewer's report is bound to goes with its window: the viewer lets go of it first.
    DocumentReleaseHook() = [](TArcDocSetOrOne* document) {
        if (TfrmCnvView* view = GetCnvView(false); view && view->ReportForm() == document)
            view->SetReportForm(nullptr);
    };
}
