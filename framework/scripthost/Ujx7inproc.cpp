/*
 * Owns the script engine and, in debug mode, its window, and controls when scripts run and when
 * both are freed. Init makes the engine, connects its callbacks and runs the pre-script and the
 * start script; Run and RunEvnt later run files and texts on the same engine. During a run the
 * engine calls back into EFunction for host functions and EDebug for stops and errors. A stop
 * waits in a nested event loop, so Close may arrive in the middle of a run; waiting_ and
 * closePending_ put it off until the run has returned.
 */
#include "framework/scripthost/Ujx7inproc.h"

#include "framework/scripthost/Fdebug.h"
#include "framework/scripthost/fjx7.h"

#include "framework/engine/uqoreng.h"

#include "framework/values/CompareNames.h"
#include "framework/values/Uvarstck.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

#include <exception>

std::function<void()> Tjx7inproc::EngineCreationHook;

namespace {

void showMessage(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}

}  // namespace

// ---- TLordFuncList

TLordFuncEvent TLordFuncList::GetFunc(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[size_t(index)]->Handler;
}

void TLordFuncList::Add(const void* owner, TLordFuncEvent handler) {
    auto f = std::make_unique<TLordFunc>();
    f->Owner = owner;
    f->Handler = std::move(handler);
    items_.push_back(std::move(f));
}

void TLordFuncList::DeleteOwner(const void* owner) {
    // Removes all entries of the owner. The pointer is only compared, never followed.
    std::erase_if(items_, [owner](const std::unique_ptr<TLordFunc>& f) { return f->Owner == owner; });
}

// ---- Tjx7inproc

Tjx7inproc::Tjx7inproc() = default;

// Runs no script: a derived class whose members serve as handlers has to call Close in its own
// destructor.
Tjx7inproc::~Tjx7inproc() = default;

void Tjx7inproc::Init(const QString& startScript, bool debug) {
    try {
        Close();
        debug_ = debug;
        if (EngineCreationHook)
            EngineCreationHook();
        engine_ = std::make_unique<TQorEngine>();
        if (debug_) {
            engine_->setDebug(true);
            engine_->SetTrace(true);
            engine_->SetGoDown(true);
            engine_->SetStopOnError(true);
            debugForm_ = std::make_unique<TJx7Form>();
            // The window is tied to this engine's parser, so a new engine gets a new window.
            debugForm_->initialize(engine_->Parser.get());
            debugForm_->show();
        }
        // Connected before the first run, because the pre-script may already call host functions
        // or stop in the debugger.
        engine_->SetOnDebug([this](const QString& msg, bool isError) { return EDebug(msg, isError); });
        engine_->OnFunction = [this](const QString& ds, const QString& name, TVarStack& stack) {
            return EFunction(ds, name, stack);
        };
        if (!PreScript.isEmpty()) {
            engine_->SetSourceFile(PreScript);
            runEngine();
        }
        // runEngine frees the engine when a close was asked for during the pre-script; the start
        // script is then skipped.
        if (!engine_)
            return;
        engine_->SetSourceFile(startScript);
        runEngine();
        if (!engine_)
            return;
        engine_->OnIdle = [this](TQorEngine&) { EIdle(); };
        engine_->OnRun = [this](TQorEngine&) { ERun(); };
        HideDebug();
    } catch (const std::exception&) {
        showMessage(QStringLiteral("Ошибка инициализации скриптов"));
        Close();
    }
}

// Each run starts with the whole budget.
void Tjx7inproc::startRun() {
    engine_->Parser->Budget = StepBudget;
    engine_->Run();
}

// A close asked for during the run is done once it has returned.
void Tjx7inproc::runEngine() {
    startRun();
    if (closePending_ && !engine_->GetActive()) {
        // Cleared before Close, which calls RunEvnt: with the flag still set, RunEvnt would call
        // Close again and Lord.OnDestroy() would run twice.
        closePending_ = false;
        Close();
    }
}

void Tjx7inproc::Run(const QString& fileName) {
    if (!engine_ || engine_->GetActive())
        return;
    engine_->SetSourceFile(fileName);
    runEngine();
    HideDebug();
}

void Tjx7inproc::RunEvnt(const QString& text) {
    if (!engine_ || engine_->GetActive())
        return;
    engine_->SetSource(text);
    // Uses startRun rather than runEngine, since a pending close must wait until the pop below has
    // used the engine.
    startRun();
    engine_->Segment->cmdDSByIndex(0)->Stack()->cmdPop();
    HideDebug();
    if (closePending_) {
        closePending_ = false;
        Close();
    }
}

void Tjx7inproc::Close() {
    if (!engine_)
        return;
    // A debug stop is waiting further down the call stack. Setting Stop ends its loop, and
    // runEngine or RunEvnt does the close afterwards.
    if (waiting_ > 0) {
        closePending_ = true;
        if (debugForm_)
            debugForm_->Debugger()->Stop = true;
        return;
    }
    try {
        ShowDebug();
        // An error in the scripts' clean-up is swallowed so that the window and the engine are
        // still freed.
        RunEvnt(QStringLiteral("Lord.OnDestroy()"));
        HideDebug();
    } catch (const std::exception&) {
    }
    try {
        // The window goes before the engine, because its debugger was given the engine's parser.
        debugForm_.reset();
    } catch (...) {
    }
    try {
        engine_.reset();
    } catch (...) {
    }
}

void Tjx7inproc::AddFunc(const void* owner, TLordFuncEvent handler) {
    funcs_.Add(owner, std::move(handler));
}

void Tjx7inproc::DeleteFunc(const void* owner) {
    funcs_.DeleteOwner(owner);
}

void Tjx7inproc::ShowDebug() {
    if (debug_ && debugForm_)
        debugForm_->show();
}

void Tjx7inproc::HideDebug() {
    if (debug_ && debugForm_)
        debugForm_->hide();
}

// Returns true when the run is to end. With the debug window it waits for the user's choice;
// without it an error is shown and ends the run, and other stops go on.
bool Tjx7inproc::EDebug(const QString& msg, bool isError) {
    if (debug_ && debugForm_) {
        // Once a close is pending, further stops end at once instead of waiting again.
        if (closePending_)
            return true;
        TDebugForm& d = *debugForm_->Debugger();
        d.Run();
        ShowDebug();
        d.SetUp(msg);
        d.Waiting = true;
        d.Stop = false;
        // Other commands of the application go on meanwhile; a run they ask for does nothing.
        ++waiting_;
        // WaitForMoreEvents sleeps until something arrives, so the wait does not spin. Stop may be
        // set by the debugger or by Close.
        while (d.Waiting && !d.Stop)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        --waiting_;
        return d.Stop;
    }
    if (!isError)
        return false;
    showMessage(QStringLiteral("Jx7:") + msg);
    return true;
}

std::unique_ptr<TVarValue> Tjx7inproc::EFunction(const QString& dsName, const QString& funcName,
                                                 TVarStack& stack) {
    // Answered before the handlers, so none of them can take over this name. Outside debug mode
    // the text is dropped.
    if (CompareNames(funcName, QStringLiteral("Log"))) {
        if (debug_ && debugForm_ && stack.cmdParamCount() > 0)
            debugForm_->MLog->appendPlainText(stack.cmdParam(0)->RAsString());
        return nullptr;
    }
    for (int i = 0; i < funcs_.Count(); ++i) {
        // A copy of the handler, so the callable survives even if the call removes its own entry
        // from the list.
        const TLordFuncEvent handler = funcs_.GetFunc(i);
        if (!handler)
            continue;
        // Fresh for each handler, so one that declines leaves nothing for the next. A handled
        // function without a value returns null.
        std::unique_ptr<TVarValue> result;
        bool handled = false;
        handler(*engine_, dsName, funcName, stack, result, handled);
        if (handled)
            return result;
    }
    throw rtl::Exception(QStringLiteral("Неизвестная функция \"%1\"").arg(funcName));
}

void Tjx7inproc::EIdle() {
    if (debug_ && debugForm_)
        debugForm_->Debugger()->Idle();
}

void Tjx7inproc::ERun() {
    if (debug_ && debugForm_)
        debugForm_->Debugger()->Run();
}
