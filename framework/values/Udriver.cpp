#include "framework/values/Udriver.h"

#include "framework/values/Uvarstck.h"

namespace {

const rtl::AbstractClass kDriverMethods{"TDSDriver", "Udriver", {{"TDSDriver", 0}}};

}  // namespace

TDSDriver::~TDSDriver() = default;

std::unique_ptr<TVarValue> TDSDriver::Run(const QString& name, TVarStack& stack) {
    Stack = &stack;
    return RunName(name);
}

TVarValue* TDSDriver::Param(int n) const {
    if (!Stack)
        throwNoVariable();
    return Stack->cmdParam(n);
}

std::unique_ptr<TVarValue> TDSDriver::RunName(const QString&) {
    rtl::abstractError(AbstractMethods());
}

const rtl::AbstractClass& TDSDriver::AbstractMethods() const {
    return kDriverMethods;
}
