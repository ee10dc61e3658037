// The archive counter table LOCKS.DBF in the archive folder: its first record's second field holds the
// highest archive number issued so far. The user tables update makes sure the table exists (offering to
// create the archive or to choose another archive folder when it is missing) and fills a blank counter
// with the highest number found in the kinds' archive tables. Every archive number is drawn from it, by
// one station at a time: the table is opened exclusively for each number.
#pragma once

#include <QString>

#include <functional>

class TUpdateProgress;

// What creates the archive tables in ArchiveFolderPath: the structure check of the archive tables unless
// another is installed (an empty one puts the check back).
void SetArchiveTablesCheck(std::function<void()> check);
// Whether one is installed (the program's wiring check reads it).
bool ArchiveTablesCheckInstalled();

// The counter check for the table fileName (its extension becomes ".DBF") with the supplied copy
// supplyName (likewise) in the samples folder. Raises rtl::Exception when the table cannot be created,
// opened exclusively or locked; the window (may be none) is hidden while the archive is being created.
// Another folder (stored form, trailing "") than the archive folder that lacks the table gets the
// supplied copy, its counter then set from that folder's own tables.
void CheckArchiveCounter(TUpdateProgress* window, const QString& fileName, const QString& supplyName,
                         const QString& folder = QString());

// The largest key of the kinds' main archive tables of the archive folder (or of another folder, whose
// missing tables hold no numbers), each opened exclusively and read last in its "KODARC" order; 0 when
// none. Raises rtl::Exception when a table does not open.
int MaxArchiveNumber(TUpdateProgress* window, const QString& folder = QString());

class TLTable;

// One attempt to open the table (as set up: name, mode); while it does not open, for whatever reason, the
// shared long-process window gives way to a window "Ждите..." with Cancel, and the attempts go on with a
// short pause between them, the window's events running, until the table opens or the user cancels.
// Answers the last result of TLTable::TryOpen: 1 (orDone) when the table is open.
int OpenWaitingForLock(TLTable& table);

// The next archive number: LOCKS.DBF of the folder (none given: the archive folder) opened exclusively
// (OpenWaitingForLock), the counter in the second field of the record (1 for documents) raised by one and
// written back, the table closed again, also when an error passes on. -1 when the user stopped waiting.
int NextArchiveNumber(int recordNo, const QString& folder = QString());
