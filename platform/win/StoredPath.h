// Paths in the form the system stores them ("\" separators, as on the machines the files come from) and
// back to paths of this machine through the path resolver; and the check that keeps a name that comes
// from outside (a ZIP entry, a packet, a task file) inside the folder it is joined to.
#pragma once

#include <QString>

// A path of this machine in the stored form ("/" becomes "\"), and back through the path resolver.
QString StoredPath(const QString& nativePath);
QString RealPath(const QString& storedPath);
// A folder of this machine in the stored form with its trailing "\".
QString StoredFolder(const QString& nativeFolder);

// Whether a stored relative path ("\" or "/" separators) stays inside the folder it is joined to: not
// empty, no leading separator, no drive, no "." or ".." component and no empty component.
bool IsInsideFolderPath(const QString& relativePath);
