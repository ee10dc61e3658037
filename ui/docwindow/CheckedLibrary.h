// An outside program's library bound late by its file: loaded from that one path (never another spelling
// of the name, never a file of the same name on the library search path), its entries looked up by name.
// The entries are C functions; the application's window, when they take it, comes as an integer.
#pragma once

#include <QLibrary>
#include <QString>

#include <cstdint>

// The application's window as the outside libraries' entries take it; 0 when none is active.
using TAppWindowHandle = uintptr_t;
TAppWindowHandle AppWindowHandle();

// Loads the file itself into library. Raises rtl::Exception "Библиотека %s не найдена." (the path) when
// there is no such file or it does not load.
void LoadLibraryChecked(QLibrary& library, const QString& path);

// The entry of the loaded library. Raises rtl::Exception "Функция %s не найдена в библиотеке." (the name)
// when it has none.
template <typename Entry>
Entry GetProcChecked(QLibrary& library, const char* name);

void RaiseEntryMissing(const char* name);

template <typename Entry>
Entry GetProcChecked(QLibrary& library, const char* name) {
    auto found = reinterpret_cast<Entry>(library.resolve(name));
    if (!found)
        RaiseEntryMissing(name);
    return found;
}
