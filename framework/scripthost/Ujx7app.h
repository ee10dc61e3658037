// The application's script host: the in-process host with the scripts' package loading, the progress bar,
// the plug-in buttons and menus and the document-send stub, whose host functions come before the calling
// program's own (a name one of them knows cannot be served by the program).
#pragma once

#include "framework/scripthost/Ujx7inproc.h"

#include <QString>

#include <memory>

class QProgressBar;
class QWidget;
class TQorPackList;
class TProgress;
class TPlugInManager;
class TQorRPCstb;

class Tjx7App : public Tjx7inproc {
  public:
    Tjx7App();
    ~Tjx7App() override;

    // A running host, or none when it could not be built; a failing start script still gives the host.
    static std::unique_ptr<Tjx7App> Instance(const QString& startScript, QWidget* form,
                                             QProgressBar* progressItem, bool debug, const QString& packList1,
                                             const QString& packList2, TLordFuncEvent appFunc,
                                             const QString& preScript,
                                             int64_t stepBudget = kDefaultStepBudget);

    // A plug-in's action; an error of the framework is shown with its message, and the progress closes.
    void DoAutomatedEvent(const QString& text);

    // The value a script left with Lord.SetLordResult; none at first.
    const TVarValue* GetScriptRes() const;
    void SetScriptRes(std::unique_ptr<TVarValue> value);

    TQorPackList& Packages() const { return *packages_; }
    TProgress& Progress() const { return *progress_; }
    TPlugInManager& PlugIns() const { return *plugIns_; }
    TQorRPCstb& RPC() const { return *rpc_; }

  private:
    std::unique_ptr<TQorPackList> packages_;
    std::unique_ptr<TProgress> progress_;
    std::unique_ptr<TPlugInManager> plugIns_;
    std::unique_ptr<TQorRPCstb> rpc_;
};
