// The class driver: "Create" makes a stub of a registered class, "GetInstance" and "SetInstance" name
// the current one by a key of the driver's own, "Destroy" frees it, and every other command goes to it.
#include "framework/engine/DSDrivers.h"

#include "framework/engine/DriverValues.h"

#include "framework/values/CompareNames.h"
#include "framework/values/Uvarstck.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/classes/ClassRegistry.h"

std::unique_ptr<TVarValue> TDSClassDriver::RunName(const QString& name) {
    const auto is = [&](const char* command) { return CompareNames(name, QLatin1String(command)); };

    if (is("GetInstance")) {
        for (const auto& [key, stub] : stubs_)
            if (stub.get() == Instance)
                return integerValue(key);
        return integerValue(0);
    }
    if (is("SetInstance")) {
        const int32_t key = Param(0)->RAsInteger();
        const auto it = stubs_.find(key);
        if (it == stubs_.end())
            throw rtl::Exception(QStringLiteral("Экземпляр класса %1 не найден").arg(key));
        Instance = it->second.get();
        return nullptr;
    }
    if (is("Create")) {
        const QString className = Param(0)->RAsString();
        const vcl::PersistentClass* cls = vcl::findClass(className);
        if (!cls || !cls->meta || !cls->meta->inherits(&TQorClassStub::staticMetaObject))
            throw rtl::Exception(QStringLiteral("Класс \"%1\" не найден\"").arg(className));
        std::unique_ptr<QObject> made = cls->create();
        auto* stub = qobject_cast<TQorClassStub*>(made.get());
        if (!stub)
            throw rtl::Exception(QStringLiteral("Класс \"%1\" не найден\"").arg(className));
        made.release();
        stub->Engine = Parser;
        stub->OnRunEvent = EventHook;
        // The stub made before stays the driver's, reachable by its key.
        stubs_[++lastKey_].reset(stub);
        Instance = stub;
        return nullptr;
    }
    if (is("Destroy")) {
        for (auto it = stubs_.begin(); it != stubs_.end(); ++it) {
            if (it->second.get() == Instance) {
                stubs_.erase(it);
                break;
            }
        }
        Instance = nullptr;
        return nullptr;
    }
    if (!Instance)
        throw rtl::Exception(QStringLiteral("Библиотека команд не определена \"%1\"").arg(name));
    return RunStubCommand(*Instance, name, *Stack);
}
