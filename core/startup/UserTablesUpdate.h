// The update of the user's reference books from the copies the program supplies in its samples folder,
// and the refresh of the print forms folder from the samples. A supplied table and its ".CRC" file travel
// together: equal ".CRC" files say the supplied table has not changed since the last update, so each
// change is merged once; the user's ".CRC" is brought up to date only after the merge went through, so
// an update that could not open a table is tried again next time.
#pragma once

#include <QString>
#include <QStringList>

// Whether two ".CRC" files say the same: their first 257 bytes, Latin letters compared without case.
// False when either cannot be read.
bool CrcFilesEqual(const QString& first, const QString& second);

// The merge mode for a user book (0 none, 1 replace, 2 update): its file name in upper case, whether
// the user's table is empty, whether digests are compared, the read-only medium mode.
int UserBookMergeMode(const QString& fileName, bool userTableEmpty, bool compareCrc, bool cdMode);

// Brings the user books up to date: those of the descriptor lines (one a non-blank line), then those the
// table catalogue names a supplied copy for. CompareCrc merges by the ".CRC" files, asking before a
// changed supplied table replaces the user's; OnlyFile (not empty) limits the tables to that file name;
// ForceReplace refills the tables from the supplied copies. The rates are merged, and today's offered,
// once in every case.
// Raises rtl::Exception when the archive counter table cannot be created, opened or locked.
void UpdateUserTables(const QStringList& descriptors, bool compareCrc, const QString& onlyFile,
                      bool forceReplace);

// Copies the files of every ".CRC" file of the source folder whose copy in the target folder differs or
// is missing: all files of the same base name, the ".CRC" file last. Raises rtl::Exception "Не могу
// создать каталог ..." when the target folder cannot be made; a file that cannot be copied is left for
// the next time.
void SyncByCrcFiles(const QString& sourceFolder, const QString& targetFolder);

// The program's own list of user books, "USERBOOK.LST" in the program folder (Windows-1251, one
// descriptor line a line); empty when it cannot be read.
QStringList UserBookDescriptorLines();
// What the main window runs at its first showing after a version change: the user books of the
// program's list and of the catalogue compared by their ".CRC" files, then the print forms refreshed.
void UpdateUserTablesAfterVersionChange();
