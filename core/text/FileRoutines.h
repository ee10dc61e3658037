// Files and folders: temporary and random file names, sizes, block copies, emptying and deleting
// folders, and the checks that a folder can be used (its file system is there, it takes writes), with
// the retry question the user answers when it cannot. Names are stored paths; each is resolved
// (platform/win/PathResolver.h) before it is used.
#pragma once

#include <QString>

#include <cstdint>

// A new empty file "~FR" + four hex digits + ".TMP" in the system's temporary folder; its full name.
QString NewTempFileName();
// AddBackslash(folder) + eight hexadecimal digits, drawn again while such a file exists. Not created.
QString RandomFileNameIn(const QString& folder);
// The size of the first file matching path (a file mask may stand in its last part); 0 when none.
int64_t FileSizeOf(const QString& path);
// Copies source to dest in blocks of 1024 bytes: 0 after a complete copy, -1 when a file cannot be
// opened or a read or write fails; a failed copy leaves no part of dest behind.
int CopyFileBlocks(const QString& dest, const QString& source);
// Deletes the files of folder; with recursive also clears (and with removeSubfolders removes) its
// sub-folders whose names do not begin with ".". Symbolic links are deleted, never followed.
void ClearDirectory(const QString& folder, bool recursive, bool removeSubfolders);
// When folder exists: ClearDirectory(folder, recursive, true), then removes it; raises rtl::Exception
// "Ошибка удаления каталога " + folder when it cannot be removed. A link to a folder is removed itself.
void DeleteDirectory(const QString& folder, bool recursive);

// A drive is a folder here: a letter ("C", "C:") stands for its mapped folder, anything else for itself.
// Valid: the path lies on a drive that exists here (a mapped letter, no UNC path) and its file system is
// mounted.
bool CheckDriveValid(const QString& drive, bool ask);
// Ready: the folder exists and its file system answers.
bool CheckDiskReady(const QString& drive, bool ask);
// Writable: a probe file can be created, opened exclusively and deleted in it; a missing folder is
// created with its parents.
bool CheckDirWritable(const QString& folder, bool ask);
