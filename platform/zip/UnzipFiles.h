// Unpacking files from a ZIP archive into a folder: the program's one extract. Entry names come from
// outside the program, so every one is checked here, for every caller: a name that is absolute, carries a
// drive, or climbs out with ".." is never unpacked, and no file is written through a symbolic link. Each
// file is written to a temporary name beside its target and renamed over it, so a failed unpack leaves the
// old file whole. Names stored in the OEM page (archives of the system's own machines) are read as such.
#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// What the extract does with an entry whose stored name would leave the folder: passes over it and
// unpacks the rest, or refuses the whole archive before anything is written.
enum class TZipBadEntry { Skip, Refuse };

// Unpacks each file named in list (all files when the list is empty) from zipFile into folder, always
// overwriting; with recreateFolders an entry's stored folders are made under folder, otherwise the file
// lands in folder itself. A list item names an entry by its stored path or, without a folder part, by its
// file name, without regard to case. Paths are stored or real ones. True when every file asked for
// (every file of the archive for an empty list) was unpacked; false when the archive does not open or,
// with Refuse, when one of its names would leave the folder: that name is then put in refusedName.
bool UnzipFiles(const QString& zipFile, const QString& folder, bool recreateFolders, const QStringList& list,
                TZipBadEntry badEntry = TZipBadEntry::Skip, QString* refusedName = nullptr);

// Unpacks the whole archive that lies in the open file from offset for length bytes (the body of an
// update packet) into folder, every entry under its stored path (CP866 names read as such, "\" a
// separator too), each file with the mode stored with it. The archive is refused before anything is
// written when one name would leave the folder or names a symbolic link (refusedName tells it); an
// entry whose data does not match its CRC fails the extract. True when every file was unpacked;
// unpacked counts the files that were.
bool UnzipFileSlice(QFile& file, qint64 offset, qint64 length, const QString& folder, QString* refusedName = nullptr,
                    int* unpacked = nullptr);

// An entry as stored: its name ("/" separators, a folder's ending in "/") and whether it was stored
// read-only (the DOS attribute of archives made on Windows, the owner's write bit of those made on Unix).
struct TZipEntry {
    QString name;
    bool readOnly = false;
};
// The archive's entries, folders included; empty for an archive that cannot be read.
QList<TZipEntry> ListZipEntries(const QString& zipFile);
// The names of the archive's entries as stored, folders included; empty for an archive that cannot be read.
QStringList ListZipFiles(const QString& zipFile);
