// The driver factory and the drivers without commands of their own: the two of no commands and those
// that hand every name to the host.
#include "framework/engine/DSDrivers.h"

#include "framework/engine/DSSegment.h"
#include "framework/engine/DriverValues.h"

#include "framework/values/CompareNames.h"
#include "framework/values/Uvarstck.h"

#include "platform/rtl/Exceptions.h"

// The text in "what" is UTF-8 and has to fit after "для". Both arguments are filled in by one
// call, so a "%1" inside the name is left as it is.
void throwUnknownCommand(const char* what, const QString& name) {
    throw rtl::Exception(
        QStringLiteral("Неизвестная команда для %1 \"%2\"").arg(QString::fromUtf8(what), name));
}

// Only builds and wires the driver; TDS::SetDriver installs it. The data source must already have
// its Vars, Segment, CallBack and Parser, and must outlive the driver, which keeps plain pointers
// into it.
std::unique_ptr<TDSDriver> CreateDriver(int kind, TDS& ds) {
    std::unique_ptr<TDSDriver> driver;
    switch (kind) {
        case dkStack:
            driver = std::make_unique<TDSStckDriver>();
            driver->Target = ds.Vars.get();
            break;
        case dkMemory:
            driver = std::make_unique<TDSMemDriver>();
            break;
        case dkDataModule:
            driver = std::make_unique<TDSDMDriver>();
            driver->Target = ds.Segment;
            break;
        case dkHost:
            driver = std::make_unique<TDSHostDriver>();
            driver->OnCall = ds.CallBack;
            break;
        case dkProvider:
            driver = std::make_unique<TDSProvDriver>();
            driver->OnCall = ds.CallBack;
            break;
        case dkIni:
            driver = std::make_unique<TDSIniDriver>();
            break;
        case dkData:
            driver = std::make_unique<TDSDataDriver>();
            break;
        case dkClass: {
            // Built through its own type because Parser and EventHook are not members of the base
            // driver.
            auto classDriver = std::make_unique<TDSClassDriver>();
            classDriver->Parser = ds.Parser;
            // The hook holds the data source by reference, so neither the driver nor its stubs may
            // be used after the data source is gone.
            classDriver->EventHook = [&ds](const QString& event) { return ds.RunClassEvent(event); };
            driver = std::move(classDriver);
            break;
        }
        default:
            throw rtl::Exception(QStringLiteral("Неизвестный драйвер"));
    }
    return driver;
}

namespace {

const rtl::AbstractClass kMemDriverMethods{"TDSMemDriver", "DSDrivers", {{"TDSDriver", 0}}};
const rtl::AbstractClass kDataDriverMethods{"TDSDataDriver", "DSDrivers", {{"TDSDriver", 0}}};

}  // namespace

const rtl::AbstractClass& TDSMemDriver::AbstractMethods() const {
    return kMemDriverMethods;
}
const rtl::AbstractClass& TDSDataDriver::AbstractMethods() const {
    return kDataDriverMethods;
}

// Without a callback the call quietly gives no result instead of raising.
std::unique_ptr<TVarValue> TDSCallbackDriver::RunName(const QString& name) {
    return OnCall ? OnCall(ProviderName, name, *Stack) : nullptr;
}

std::unique_ptr<TVarValue> TDSHostDriver::RunName(const QString& name) {
    // The host is always called with an empty provider name.
    ProviderName.clear();
    return TDSCallbackDriver::RunName(name);
}

std::unique_ptr<TVarValue> TDSProvDriver::RunName(const QString& name) {
    // "Connect" is kept here and does not reach the host; until it is called, commands go out with
    // an empty provider name.
    if (CompareNames(name, QStringLiteral("Connect"))) {
        ProviderName = Param(0)->RAsString();
        return nullptr;
    }
    return TDSCallbackDriver::RunName(name);
}
