// Paths of the document base as its profiles store them: Windows folders ("\" separators, any letter
// case) joined with file names, aliased paths ("ALIAS@rest") expanded, and tested for existence through
// the path resolver.
#pragma once

#include <QString>

namespace dbpaths {

// Folder and name with one separator between them ("\" unless the folder is written with "/").
QString joinPath(const QString& folder, const QString& name);
// The folder part with its trailing separator; empty for a bare name.
QString folderOf(const QString& path);
// An aliased path through the process's alias table; any other path unchanged.
QString resolveAliased(const QString& path);
// The real path of a stored one.
QString realPath(const QString& stored);
bool fileExists(const QString& stored);
// Whether a stored file path, with its ".." parts taken, lies within the stored folder.
bool staysInside(const QString& file, const QString& folder);

}  // namespace dbpaths
