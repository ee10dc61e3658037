// Unpacking files from a ZIP archive into a folder. Entry names come from outside the program, so every
// one is checked here, for every caller: a name that is absolute, carries a drive, or climbs out with ".."
// is never unpacked, and no file is written through a symbolic link. Each file is written to a temporary
// name beside its target and renamed over it, so a failed unpack leaves the old file whole.
#pragma once

#include <QString>
#include <QStringList>

// Whether a stored relative path ("\" or "/" separators) stays inside the folder it is joined to: not
// empty, no leading separator, no drive, no "." or ".." component and no empty component.
bool IsInsideFolderPath(const QString& relativePath);

// Unpacks each file named in list (all files when the list is empty) from zipFile into folder, always
// overwriting; with recreateFolders an entry's stored folders are made under folder, otherwise the file
// lands in folder itself. A list item names an entry by its stored path or, without a folder part, by its
// file name, without regard to case. Paths are stored or real ones. True when every file asked for
// (every file of the archive for an empty list) was unpacked; false when the archive does not open.
bool UnzipFiles(const QString& zipFile, const QString& folder, bool recreateFolders, const QStringList& list);
// The names of the archive's entries as stored, folders included; empty for an archive that cannot be read.
QStringList ListZipFiles(const QString& zipFile);
