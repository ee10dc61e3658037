// The values drivers answer with, made in one line each.
#pragma once

#include "framework/values/Uvar.h"

#include <QStringList>

#include <memory>

inline std::unique_ptr<TVarValue> stringValue(const QString& s) {
    auto v = std::make_unique<TVarValue>(typString);
    v->WAsString(s);
    return v;
}

inline std::unique_ptr<TVarValue> integerValue(int32_t i) {
    auto v = std::make_unique<TVarValue>(typInteger);
    v->WAsInteger(i);
    return v;
}

inline std::unique_ptr<TVarValue> memoValue(const QStringList& lines) {
    auto v = std::make_unique<TVarValue>(typMemo);
    v->RASMemo()->addStrings(lines);
    return v;
}

// "Неизвестная команда для <what> "name"".
[[noreturn]] void throwUnknownCommand(const char* what, const QString& name);
