// Names of table files as the program stores them: a folder and a file name joined with "\", the index
// file that sits beside a table, and whether a stored name names a file that exists here. Stored names
// go to the engine as UTF-8; the engine resolves them to real paths.
#pragma once

#include <QString>

#include <string>

// The folder, a "\" unless the folder is empty or already ends in one, and the file name.
QString JoinNormalName(const QString& folder, const QString& fileName);
// The folder up to and including the last "\" and the rest as the file name; no "\": no folder.
void SplitNormalName(const QString& path, QString& folder, QString& fileName);

// The name with the extension ".CDX" / ".NTX" in place of its own (or added when it has none).
QString CdxFileName(const QString& fileName);
QString NtxFileName(const QString& fileName);

// The stored name as the engine takes it.
std::string EngineName(const QString& storedName);
// Whether a stored name names an existing file (not a folder).
bool TableFileExists(const QString& storedName);
