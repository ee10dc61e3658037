// Bringing the documents of another archive folder into the archive, kind by kind: every document gets
// a new archive number and its records in the kind's seven tables are copied field by field as the
// table catalogue describes them; documents linked to a declaration follow the declaration's new number.
// The source folder is only read: its order by key and the reach from a document to its records in the
// other tables are built in memory, so another station's archive keeps its files and indexes as they
// were. The destination keeps its tags up to date while records arrive.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class TfrmCheckStructure;
class TSouz;

// The merge window's texts by number (the window's string holder).
const QStringList& ArcMergeMessages();
QString ArcMergeMessage(int number);

// Old "FKOD_ARC" values of declarations merged in this run and the numbers they were given.
using TMergeCodeMap = QHash<int, int>;

enum class TMergeSpace { Enough, Postpone, Cancel };
// Whether a kind needing `need` bytes fits on the file system of the archive folder with `freeBytes`
// of `size`; a size of 0 (unknown) asks nothing, too little space asks to postpone the kind or cancel.
TMergeSpace CheckMergeSpace(int64_t need, int64_t freeBytes, int64_t size, const QString& folder);
// The space question of a copy of a kind's open source tables into the folder, on the folder's file
// system: 1 to go on, 9001 ("&Отложить") or 2 (Cancel) to leave the kind out.
int CheckArchiveDiskSpace(const std::array<TSouz*, 7>& sources, const QString& folder);
// The free bytes and the size of the file system a folder (stored form) lies on; 0 and 0 when unknown.
void FolderSpace(const QString& folder, int64_t& freeBytes, int64_t& size);

// Whether two stored folders name the same folder: in any letter case, with or without the trailing
// "\", or as the same folder on this machine.
bool SameFolder(const QString& a, const QString& b);

// Merges the kinds (their first slots, in the order given) from the source folder into the archive
// folder, with the progress window shown while it works, and says "Перенос данных окончен."; the archive
// folder itself is refused with a message. False when the run was refused or stopped (Cancel of the space
// question, no archive number).
bool MergeArchives(const QString& sourceFolder, const QList<int>& kinds);
