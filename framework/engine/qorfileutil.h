// Copy, move and delete of the file lists scripts name, free-space and size queries, and the folder
// picker. Paths are stored ones (Windows style); a list item is a folder (taken whole, recursively) or a
// file mask. Links are copied and deleted as links, never followed. Failures on single items are shown
// to the user once per operation; the routines return nothing.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The real path of a stored one.
QString qOrRealPath(const QString& stored);

// Free bytes of the folder a drive letter is mapped to; -1 when it is unmapped or cannot be read.
int64_t qOrGetDriveFreeSpace(QChar drive);
// Free bytes of the file system holding the path: a drive-letter path through its drive, a real
// absolute path itself; -1 for a UNC or unreachable path and for what cannot be read.
int64_t qOrGetPathFreeSpace(const QString& path);
// Sum of the sizes of the ordinary files matching the mask ("C:\Data\*.dbf").
int64_t qOrGetMaskFilesSize(const QString& mask);
// Sum of the sizes of the files under the folder; 0 when it does not exist.
int64_t qOrGetDirSize(const QString& folder);

// Copies the listed items into target after checking the target's free space ("Не достаточно свободного
// места диске " and the drive when it is short; then nothing is copied).
void qOrCopyFiles(const QStringList& list, const QString& target, bool flag);
// Moves the listed items into target.
void qOrRenameFiles(const QStringList& list, const QString& target, bool flag);
void qOrDeleteFiles(const QStringList& list);

// The folder picker, modal; the chosen folder, "" when cancelled.
QString qOrSelectDirectory(const QString& caption, const QString& prompt);
