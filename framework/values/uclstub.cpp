/*
 * Carries a script's command to a stub and its result back as a value. RunStubCommand packs the
 * arguments, Call passes them to the derived class's RunName, and the record it makes stays with
 * the stub, so it has to be converted before the next Call.
 */
#include "framework/values/uclstub.h"

#include "framework/values/Uvarstck.h"

#include "platform/vcl/classes/ClassRegistry.h"

namespace {

const vcl::ClassRegistration<TQorClassStub> registration;

// After the three operations of the persistent base (AssignTo, DefineProperties, Assign) and Create.
const rtl::AbstractClass kStubMethods{"TQorClassStub", "uclstub", {{"TQorClassStub", 4}}};

}  // namespace

TQorClassStub::~TQorClassStub() = default;

const TPPUParam* TQorClassStub::Call(const QString& name, const TPPUParams& params) {
    // Dropped before the command runs, so a RunName that raises leaves no stale result behind;
    // pointers from the previous call are dead even then.
    result_.reset();
    result_ = RunName(name, params);
    return result_.get();
}

void TQorClassStub::RunEvent(const QString& event) {
    if (OnRunEvent)
        OnRunEvent(event);
}

std::unique_ptr<TPPUParam> TQorClassStub::RunName(const QString&, const TPPUParams&) {
    rtl::abstractError(AbstractMethods());
}

// Virtual, so the abstract-call report uses the table of the object's own class.
const rtl::AbstractClass& TQorClassStub::AbstractMethods() const {
    return kStubMethods;
}

std::unique_ptr<TVarValue> RunStubCommand(TQorClassStub& stub, const QString& name, const TVarStack& stack) {
    std::unique_ptr<TPPUParams> block;
    try {
        block = StackParamsToParams(stack);
    } catch (const EParamTooLong&) {
        throw rtl::Exception(QStringLiteral("Параметр команды \"%1\" длиннее 65534 байт").arg(name));
    }
    const TPPUParam* result = nullptr;
    // A second try block, because the same exception means a long argument above and a long result
    // here.
    try {
        result = stub.Call(name, *block);
    } catch (const EParamTooLong&) {
        throw rtl::Exception(QStringLiteral("Результат команды \"%1\" длиннее 65534 байт").arg(name));
    }
    return ParamToVarValue(result);
}
