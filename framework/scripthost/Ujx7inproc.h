// The script host inside the application: one expression engine that runs the start script, later script
// files and event texts, and answers the scripts' host functions (Lord.F()) by asking the registered
// handlers in their order; the first that takes a name serves it. "Log" the host answers itself. Errors of
// a run reach the user as "Jx7:" and the message; in debug mode the debugger window shows every stop.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TQorEngine;
class TVarStack;
class TVarValue;
class TJx7Form;

// A handler that knows the function sets handled and may create the result.
using TLordFuncEvent =
    std::function<void(TQorEngine& engine, const QString& dsName, const QString& funcName, TVarStack& stack,
                       std::unique_ptr<TVarValue>& result, bool& handled)>;

class TLordFunc {
  public:
    const void* Owner = nullptr;
    TLordFuncEvent Handler;
};

class TLordFuncList {
  public:
    int Count() const { return int(items_.size()); }
    // No handler for an index out of range.
    TLordFuncEvent GetFunc(int index) const;
    void Add(const void* owner, TLordFuncEvent handler);
    void DeleteOwner(const void* owner);

  private:
    std::vector<std::unique_ptr<TLordFunc>> items_;
};

class Tjx7inproc {
  public:
    Tjx7inproc();
    virtual ~Tjx7inproc();
    Tjx7inproc(const Tjx7inproc&) = delete;
    Tjx7inproc& operator=(const Tjx7inproc&) = delete;

    // Runs the pre-script and the start script on a new engine; a failure is shown and closes the host.
    void Init(const QString& startScript, bool debug);
    // Nothing while closed or while a run is in progress (a stop, a script's dialog): the paused run
    // keeps its text and its stack.
    void Run(const QString& fileName);
    void RunEvnt(const QString& text);
    // Lets the scripts clean up (Lord.OnDestroy()) and frees the engine; nothing on a closed host. At a
    // debug stop it ends the stop as "Стоп" and closes once the stopped run has returned: the window and
    // the engine are still in use below the wait.
    void Close();
    void AddFunc(const void* owner, TLordFuncEvent handler);
    void DeleteFunc(const void* owner);
    void ShowDebug();
    void HideDebug();

    bool EDebug(const QString& msg, bool isError);
    std::unique_ptr<TVarValue> EFunction(const QString& dsName, const QString& funcName, TVarStack& stack);
    void EIdle();
    void ERun();

    TQorEngine* Engine() const { return engine_.get(); }
    bool DebugMode() const { return debug_; }
    TJx7Form* DebugForm() const { return debugForm_.get(); }
    const TLordFuncList& Funcs() const { return funcs_; }

    QString PreScript;
    // The loop passes and calls each run may make: a script of a document or a plug-in that never ends
    // (a While(1, 0)) stops with the engine's error instead of holding the window for good.
    static constexpr int64_t kDefaultStepBudget = 100'000'000;
    int64_t StepBudget = kDefaultStepBudget;

    // Called where the engine is made; a test makes it throw to see Init fail outside the scripts.
    static std::function<void()> EngineCreationHook;

  private:
    void startRun();
    void runEngine();
    std::unique_ptr<TQorEngine> engine_;
    std::unique_ptr<TJx7Form> debugForm_;
    int waiting_ = 0;  // debug stops in progress
    bool closePending_ = false;
    bool debug_ = false;
    TLordFuncList funcs_;
};
