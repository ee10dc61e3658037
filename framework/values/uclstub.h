// Class stubs: objects of registered classes derived from TQorClassStub, created by class name, through
// which scripts reach the framework's components by named commands. A call packs the arguments of the
// stack's current frame into a parameter block, runs the stub's RunName and unpacks its result. The stub
// keeps the result record until its next call (or its end), so the caller never frees it; the block is
// freed after the call, also when the stub raised.
#pragma once

#include "framework/values/Uparams.h"

#include "platform/rtl/AbstractError.h"

#include <QObject>

#include <memory>

class TParser;
class TVarStack;

class TQorClassStub : public QObject {
    Q_OBJECT
  public:
    Q_INVOKABLE TQorClassStub() = default;
    ~TQorClassStub() override;

    // The parser of the engine whose class data source made the stub, set right after creation.
    TParser* Engine = nullptr;
    TRunClassEvent OnRunEvent;

    // Frees the result of the previous call, runs the command and keeps its result; nullptr for none.
    // The result stays valid until the next call.
    const TPPUParam* Call(const QString& name, const TPPUParams& params);
    // Runs an event text through OnRunEvent when it is set; its result is not used.
    void RunEvent(const QString& event);

  protected:
    // The command by name (compared with CompareNames): a new record made with VarValueToParam, or
    // nullptr for no result. Unimplemented in the base: the abstract-call error.
    virtual std::unique_ptr<TPPUParam> RunName(const QString& name, const TPPUParams& params);
    // What the object's class leaves unimplemented, for the abstract-call report; a stub class without a
    // RunName of its own declares its own table.
    virtual const rtl::AbstractClass& AbstractMethods() const;

  private:
    std::unique_ptr<TPPUParam> result_;
};

// One command of a stub for a script: the current frame's arguments in, the result out as a new value
// (nullptr for none). A text argument or result of more than 65534 bytes is refused with an error naming
// the command.
std::unique_ptr<TVarValue> RunStubCommand(TQorClassStub& stub, const QString& name, const TVarStack& stack);
