// Copies of chosen documents in long-term archive folders: tables of the archive's names and structures
// in another folder, each prepared once per folder (created, brought up to the archive's structure,
// reindexed when a tag differs) and then given the documents' rows over the rows of the same key.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class TSouz;

// One document's place: its main record in source table 1 and the folder it goes to.
struct TLongTermEntry {
    QString Folder;  // stored form, without a trailing "\"
    uint32_t Record = 0;
};

// The folder of a document dated by its fields when the folders are formed automatically: the archive
// folder followed by the year and month of dateField, else of "FDATEOP", else of the zero date.
QString MonthlyArchiveFolder(const QString& archiveFolder, TSouz& mainTable, const QString& dateField);

// The key tag of a table for the kind's key field: "KODARC", else "NOM_P", each only when the table has
// the key field and the tag's key holds its name; else "F" and the kind as three digits when the table has
// both a field and a tag of that name; else empty (the table is not copied).
QString LongTermKeyTag(TSouz& table, int kind, const QString& keyField);

// Whether two xBase key expressions are the same key: blanks removed and Latin letters upper-cased
// outside quotes.
bool SameKeyExpression(const QString& a, const QString& b);

// Copies the documents of the entries (sorted by folder) from the open source tables into the long-term
// tables of their folders; true when a main record was written. Errors raise rtl::Exception with the
// system's messages; the rows written before stay. The source tables' orders, scopes and records, and
// the rows this call locked, are as before on every way out.
bool CopyToLongTermArchive(const std::array<TSouz*, 7>& sources, int kind,
                           std::vector<TLongTermEntry> entries);
