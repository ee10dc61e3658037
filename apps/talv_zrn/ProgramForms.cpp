/*
 * Builds the program's long-lived windows and data modules and hands their ownership to the
 * caller. The order is part of the contract: RunProgram takes the first entry for the main window
 * and inserts the print dispatcher right after it.
 */
#include "ProgramForms.h"

#include "archive/Spy.h"
#include "archive/dmArchiv32.h"
#include "core/base/ProgramPaths.h"
#include "ui/shell/MainFormTalvir.h"
#include "core/ui/DrawGridEvents.h"
#include "core/ui/LongProcessForm.h"
#include "core/ui/ValueDialogs.h"
#include "core/ui/frmGetP.h"
#include "exchange/ecopy/dmStalvek.h"
#include "ui/declaration/FormDclViewGoods.h"
#include "ui/dialogs/Discount.h"
#include "ui/dialogs/GetNumTov.h"
#include "ui/kit/VerInf.h"

#include <QPointer>

namespace {

// The declaration window's client import reaches the goods import of the data module, for its life.
std::unique_ptr<QObject> clientGoodsModule() {
    auto module = std::make_unique<TdmStalvek>();
    // The hook can outlive the module, so it holds a QPointer, which turns null when the module is
    // destroyed. An unknown tag or a source base that does not open gives an empty function.
    ClientGoodsLoader() = [dm = QPointer<TdmStalvek>(module.get())](int tag) -> TClientGoodsLoad {
        if (!dm || (tag != 1 && tag != 2) || !dm->OpenSourceBase(tag))
            return {};
        // Runs later than the check above, so the module is tested again. Tag 1 loads the
        // specification, tag 2 the goods.
        return [dm, tag](TDclMainInternal& declaration) {
            if (!dm)
                return;
            if (tag == 1)
                dm->LoadSpecification(declaration);
            else
                dm->LoadGoods(declaration);
        };
    };
    return module;
}

// The operations journal kept in order for the main window's life.
class TSpyHolder : public QObject {
  public:
    explicit TSpyHolder(QObject* window) : QObject(window), Spy(WorkDir) { setObjectName(QStringLiteral("Spy")); }
    TSpy Spy;
};

}  // namespace

std::vector<std::unique_ptr<QObject>> CreateProgramForms() {
    std::vector<std::unique_ptr<QObject>> forms;
    auto main = std::make_unique<TMainFormTalvir>();
    // After the window's slot list; freed with the window.
    new TSpyHolder(main.get());
    // The move leaves main empty, so the journal holder has to be attached before it.
    forms.push_back(std::move(main));
    forms.push_back(clientGoodsModule());
    forms.push_back(std::make_unique<TdmArchiv32>());
    forms.push_back(std::make_unique<TdmDrawGridEvents>());
    forms.push_back(std::make_unique<TFVerInf>());
    forms.push_back(std::make_unique<TFrmSetPrinter>());
    forms.push_back(std::make_unique<TfrmForVal>());
    forms.push_back(std::make_unique<TfrmGetP>());
    forms.push_back(std::make_unique<TfrmDiscount>());
    forms.push_back(std::make_unique<TfrmGetNumTov>());
    return forms;
}

std::unique_ptr<QObject> CreateLongProcess() {
    auto w = std::make_unique<TLongProcessForm>();
    // Registers the bare pointer; ownership goes to the caller with the return.
    SetLongProcess(w.get());
    return w;
}
