// How the engine opens its files: stored names (any case, "\" separators) go through the path resolver
// once, and the operating system's failures become engine errors that name the file.
#pragma once

#include "platform/win/FileLock.h"
#include "platform/xbase/dbf/DbfFormat.h"

#include <string>
#include <string_view>

namespace xbase {

// The real path of a stored file name (what the path resolver makes of it).
std::string resolveFilePath(std::string_view storedPath);

// Throws EngineError: kErrFileBusy for a sharing violation, kErrOpen otherwise.
win::LockedFile openEngineFile(const std::string& path, win::ShareMode mode);
win::LockedFile createEngineFile(const std::string& path);

// Positioned I/O whose failures become EngineError(kErrRead / kErrWrite).
size_t readFile(const win::LockedFile& file, uint64_t offset, void* buffer, size_t size);
void writeFile(win::LockedFile& file, uint64_t offset, const void* data, size_t size);
uint64_t fileSize(const win::LockedFile& file);
void truncateFile(win::LockedFile& file, uint64_t size);

bool fileExists(const std::string& path);

// The memo file of a table: its name with the extension ".FPT" or ".DBT".
std::string memoPathOf(std::string_view tablePath, MemoKind kind);

// The file's name without its folder, for messages.
std::string baseName(std::string_view path);
// `path` with its extension replaced by `ext` (".FPT"), in the letter case of the old extension.
std::string withExtension(std::string_view path, std::string_view ext);

}  // namespace xbase
