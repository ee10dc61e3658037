// The one gate for files that scripts name: Use and Try, the INI and string-list file commands, and the
// library's DeleteFile and ForceDirectories pass it before they read or write. Nothing is installed in a
// program; a fuzzer installs a hook that refuses every file, so no input can touch the disk.
#pragma once

#include <QString>

#include <functional>

enum class TScriptFileAccess { Read, Write };

// Throws to refuse; its error reaches the script like any error of the command.
using TScriptFileHook = std::function<void(const QString& path, TScriptFileAccess access)>;

void SetScriptFileHook(TScriptFileHook hook);
void CheckScriptFile(const QString& path, TScriptFileAccess access);
