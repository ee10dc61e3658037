#include "exchange/comm/CommWiring.h"

#include "core/settings/ExecuteSetCommWindow.h"
#include "exchange/comm/FtpService.h"
#include "exchange/comm/RequestQueue.h"
#include "exchange/comm/frmAutoNew.h"
#include "exchange/comm/frmCheckLs.h"
#include "exchange/comm/frmCommStatus.h"
#include "exchange/comm/frmPnlComm.h"
#include "exchange/comm/frmSetComm.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/rates/RateFilesFetch.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QAction>

void InstallCommunications() {
    TShellHooks& hooks = ShellHooks();
    hooks.LoadRequestQueue = [] {
        // The queue shows and hides the main window's item from its first load on.
        if (TMainFormTalvir* main = ProgramMainWindow())
            RequestQueue().MenuItem = main->Item(QStringLiteral("mnuRqQueue"));
        RequestQueue().Load();
        return RequestQueue().Count();
    };
    hooks.ClearRequestQueue = [] { RequestQueue().ClearAll(); };
    hooks.SaveRequestQueue = [] {
        RequestQueue().Save();
        // The run ends: answered requests that were not kept go with their folders.
        RequestQueue().Clear();
        RequestQueue().MenuItem = nullptr;
    };
    hooks.Commands.insert(QStringLiteral("mnuRqQueueClick"), [](QObject*) { RequestQueue().ShowQueue(); });
    // "Настройки коммуникации" for the settings window, the main menu and the settings' own check.
    ExecuteSetCommWindow = [] {
        TfrmSetComm window(ProgramMainWindow());
        return window.Execute();
    };
    // The currency book's download of rate files, its abort, and the choice of the connection alone.
    RateFilesFetch().Download = DownloadCurrencyFiles;
    RateFilesFetch().Abort = [] {
        if (TdtmFTPService* service = TdtmFTPService::Running())
            service->Cancel();
    };
    hooks.Commands.insert(QStringLiteral("mnuSetINETClick"), [](QObject*) { RunFtpServiceUpdate(); });
    // "Авто обновление" and the auto-update timer; the communications bar of the main window's
    // "Телекоммуникации" and the document windows' communications button.
    hooks.StartAutoUpdate = RunAutoUpdate;
    InstallCommBar();
    // "Запрос лицевого счета" and the queue's answers of kind 2.
    InstallAccountCheck();
    hooks.CommSessionRunning = [] { return FindCommStatusForm() != nullptr; };
    hooks.StopCommSession = [] {
        if (TfrmCommStatus* form = FindCommStatusForm())
            form->StopTimer();
    };
}
