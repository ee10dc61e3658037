/*
 * Assembles the application's script host from the package list, the progress bar, the plug-in
 * manager and the RPC stub. Instance creates these parts, registers their LordFunc methods as
 * handlers and then runs the scripts through Init. Later plug-in clicks come back through OnPlugIn
 * to DoAutomatedEvent. The parts exist only on a host made by Instance, so the accessors must not
 * be used on one constructed directly.
 */
#include "framework/scripthost/Ujx7app.h"

#include "framework/scripthost/QorRPCstub.h"
#include "framework/scripthost/UPlugInManager.h"
#include "framework/scripthost/UProgress.h"
#include "framework/scripthost/UQorPack.h"

#include "framework/values/Uvar.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"

#include <exception>

Tjx7App::Tjx7App() = default;

Tjx7App::~Tjx7App() {
    // Closing here lets Lord.OnDestroy() still reach the handlers' objects. They are members of
    // this class and are gone by the time the base destructor runs.
    Close();
}

std::unique_ptr<Tjx7App> Tjx7App::Instance(const QString& startScript, QWidget* form,
                                           QProgressBar* progressItem, bool debug, const QString& packList1,
                                           const QString& packList2, TLordFuncEvent appFunc,
                                           const QString& preScript, int64_t stepBudget) {
    std::unique_ptr<Tjx7App> host;
    try {
        host = std::make_unique<Tjx7App>();
        host->packages_ = std::make_unique<TQorPackList>();
        host->packages_->LoadInitList(packList1);
        host->packages_->LoadInitList(packList2);
        host->packages_->Init(host->packages_->Preloaded());
        host->progress_ = std::make_unique<TProgress>(form, progressItem);
        host->plugIns_ = std::make_unique<TPlugInManager>(form);
        // Captures the plain host pointer, as the local unique_ptr is moved out on return. The
        // host owns the manager, so the pointer outlives the callback's holder.
        host->plugIns_->OnPlugIn = [h = host.get()](const QString& action) { h->DoAutomatedEvent(action); };
        host->rpc_ = std::make_unique<TQorRPCstb>();

        const auto bind = [](auto* object, auto method) -> TLordFuncEvent {
            return [object, method](TQorEngine& e, const QString& ds, const QString& f, TVarStack& s,
                                    std::unique_ptr<TVarValue>& r,
                                    bool& h) { (object->*method)(e, ds, f, s, r, h); };
        };
        // The order of registration is the order in which handlers are asked: the program's own
        // function comes after packages, progress and plug-ins but before the RPC stub.
        host->AddFunc(host->packages_.get(), bind(host->packages_.get(), &TQorPackList::LordFunc));
        host->AddFunc(host->progress_.get(), bind(host->progress_.get(), &TProgress::LordFunc));
        host->AddFunc(host->plugIns_.get(), bind(host->plugIns_.get(), &TPlugInManager::LordFunc));
        if (appFunc)
            host->AddFunc(form, std::move(appFunc));
        host->AddFunc(host->rpc_.get(), bind(host->rpc_.get(), &TQorRPCstb::LordFunc));

        // Both must be set before Init, which reads them for its first runs.
        host->PreScript = preScript;
        host->StepBudget = stepBudget;
        // Closes the progress on leaving the block, by an exception too, so a start script that
        // never called CloseProgress does not leave the form disabled.
        struct CloseProgress {
            TProgress& p;
            ~CloseProgress() { p.CloseProgress(); }
        } closeProgress{*host->progress_};
        host->Init(startScript, debug);
    } catch (const std::exception&) {
        return nullptr;
    }
    return host;
}

const TVarValue* Tjx7App::GetScriptRes() const {
    return plugIns_->ScriptRes();
}

void Tjx7App::SetScriptRes(std::unique_ptr<TVarValue> value) {
    plugIns_->SetScriptRes(std::move(value));
}

void Tjx7App::DoAutomatedEvent(const QString& text) {
    try {
        RunEvnt(text);
    } catch (const rtl::Exception& e) {
        rtl::ask(rtl::DlgKind::Error, QString(), e.message(), rtl::mbOK);
    }
    // Also reached after a caught error, when the script may have stopped between InitProgress and
    // CloseProgress.
    progress_->CloseProgress();
}
