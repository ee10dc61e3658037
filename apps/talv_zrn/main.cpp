// talv_zrn: the customs declarant's workstation. The program body lives in core/startup; this file makes
// the application object and the dialogs host and hands the body the windows of the layers above.
#include "SharedFormsStandIn.h"
#include "TestHook.h"
#include "core/base/ProgramPaths.h"
#include "core/startup/Startup.h"
#include "core/startup/SuppliedRates.h"
#include "model/boxes/GoodsBuilder.h"
#include "model/documents/ValKursRateStore.h"
#include "model/transit/TransitDocuments.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DialogsHost.h"
#include "ui/kit/frmPK888.h"
#include "ui/shell/MainFormTalvir.h"

int main(int argc, char** argv) {
    vcl::Application app(argc, argv);
    vcl::DialogsHost dialogs;
    InstallTestDialogs();
    SetExeName(QCoreApplication::applicationFilePath());
    RegisterTransitDocumentModels();
    // The user tables update merges the supplied rates into the program's rate cache.
    TValKursRateStore rateStore;
    SetRateStore(&rateStore);
    // The goods description builds its text in the builder window.
    TGoodsBuilderWindow goodsBuilder;
    SetGoodsDescriptionBuilder(&goodsBuilder);

    TProgramForms forms;
    forms.CreateForms = CreateProgramForms;
    forms.CreateLongProcess = CreateLongProcess;
    forms.InstallPrintProgram = [](QObject* mainForm) {
        if (auto* main = qobject_cast<TMainFormTalvir*>(mainForm))
            main->InstallPrintProgram();
    };
    const int code = RunApplication(app.arguments().mid(1), forms);
    SetGoodsDescriptionBuilder(nullptr);
    SetRateStore(nullptr);
    return code;
}
