/*
 * Runs a command as a chain of three steps and rewords the exception of the step that fails, which
 * ends the command before the later steps start.
 */
#include "framework/engine/GuardedCommand.h"

#include "framework/values/Uvar.h"

#include "platform/rtl/Exceptions.h"

#include <exception>

namespace {

// An rtl::Exception hands over its own QString; any other exception offers only the bytes of
// what(), read here as UTF-8.
QString messageOf(const std::exception& e) {
    if (const auto* r = dynamic_cast<const rtl::Exception*>(&e))
        return r->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

std::unique_ptr<TPPUParam> RunGuardedCommand(const QString& name, const std::function<void()>& prepare,
                                             const std::function<std::unique_ptr<TVarValue>()>& execute) {
    const auto stage = [&](const char* text, const auto& body) {
        try {
            // Returning the call also suits prepare, whose result is void, so one lambda serves
            // all three stages.
            return body();
        } catch (const std::exception& e) {
            throw rtl::Exception(QString::fromUtf8(text) + name + QStringLiteral(" \"") + messageOf(e) +
                                 u'"');
        }
    };
    stage("Ошибка подготовки команды ", prepare);
    std::unique_ptr<TVarValue> value = stage("Ошибка выполнения команды ", execute);
    // The value stays owned here and is freed after the conversion has returned.
    return stage("Ошибка завершения команды ", [&] { return VarValueToParam(value.get()); });
}

std::unique_ptr<TPPUParam> RunGuardedCommand(const QString& name,
                                             const std::function<std::unique_ptr<TVarValue>()>& execute) {
    return RunGuardedCommand(
        name, [] {}, execute);
}
