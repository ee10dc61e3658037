#include "exchange/print/PrintWiring.h"

#include "core/base/ProgramPaths.h"
#include "core/text/SystemRoutines.h"
#include "exchange/print/QorPrintTask.h"
#include "exchange/print/RControl.h"
#include "ui/docwindow/DocPrint.h"
#include "ui/kit/Unwired.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QPointer>

namespace {

QPointer<TPrnDllControl>& dispatcher() {
    static QPointer<TPrnDllControl> current;
    return current;
}

// The dispatcher, or the hole reported when a command comes before it is made or after it is gone.
TPrnDllControl* dispatcherFor(const char* what) {
    TPrnDllControl* d = dispatcher();
    if (!d)
        ReportUnwired(QString::fromLatin1(what), true);
    return d;
}

}  // namespace

std::unique_ptr<TPrnDllControl> MakePrintDispatcher(QObject* mainForm) {
    auto* main = qobject_cast<TMainFormTalvir*>(mainForm);
    auto made = std::make_unique<TPrnDllControl>(nullptr, main ? &main->PrintLibrary : nullptr,
                                                 main ? &main->PrintDocTypes : nullptr);
    made->setObjectName(QStringLiteral("PrintBridge"));
    dispatcher() = made.get();
    return made;
}

TPrnDllControl* PrintDispatcher() {
    return dispatcher();
}

void RunIncompleteDeclaration() {
    try {
        QString path;
        const std::unique_ptr<win::IniFile> task = OpenQorPrintTaskFile(path);
        RunCommandAndWait(ProgramDir + QStringLiteral("qorcdoc\\qorcdoc.exe"), {path}, false);
    } catch (const std::exception&) {
        // The program reports its own troubles; the main window has nothing to add.
    }
}

void InstallPrintBridge() {
    // The window's print mode is the dispatcher's variant, its fill mode the document's subkind.
    PrintBridge().PrintDocument = [](int extCode, int record, int mode, int fillMode) {
        TPrnDllControl* d = dispatcherFor("PrintBridge().PrintDocument");
        return d && d->PrintDocument(extCode, record, fillMode, nullptr, mode) ? 1 : 0;
    };
    PrintBridge().PrintData = [] {
        QByteArray data;
        if (TPrnDllControl* d = dispatcher())
            d->GetPrintData(data);
        return data;
    };
    TShellHooks& hooks = ShellHooks();
    hooks.Commands.insert(QStringLiteral("mnuPrintSetupClick"), [](QObject*) {
        if (TPrnDllControl* d = dispatcherFor("mnuPrintSetupClick"))
            d->PrintSetup();
    });
    // The print program's set-up: no document type of its own (-1), over the work folder's tables.
    hooks.Commands.insert(QStringLiteral("PrintSetupItemClick"),
                          [](QObject*) { WriteQorPrintTask(-1, 0, true); });
    hooks.Commands.insert(QStringLiteral("mnuBrokDogReestrClick"), [](QObject*) {
        if (TPrnDllControl* d = dispatcherFor("mnuBrokDogReestrClick"))
            d->PrintRegister();
    });
    hooks.Commands.insert(QStringLiteral("mnuVCL_ZRNClick"), [](QObject*) { RunIncompleteDeclaration(); });
}
