// Re-index: the index files of the program's tables are never kept as such but built from the index
// catalogue "INDEXES.DBF", one record per tag. A table held by another program cannot be rebuilt; its
// CDX is then only checked against the catalogue, tag by tag. A table that a crash tore at its end is
// offered for repair first (cut after its last whole record, the bytes cut kept beside it).
#pragma once

#include <QString>

class QObject;
class TSouz;

// How far a re-index is, for the windows that scale the engine's per-tag percentage: the tags of the
// current table and the one being built (from 0).
struct TReindexProgress {
    int TagCount = 0;
    int TagIndex = 0;
};
TReindexProgress& ReindexProgress();
// The position over all tags of the table for a tag's percentage.
int OverallReindexPercent(int tagPercent);

// Builds one tag of the open table: an NTX file named after the tag in the table's folder (deleted
// first), or a tag of the table's own CDX. The keys are built with DOS translation as asked; the table
// translates again afterwards. A tag name that is no plain name raises ECheckStrError; engine errors
// pass on.
void CreateIndexTag(TSouz& table, const QString& tag, const QString& key, const QString& condition,
                    bool unique, bool translate, bool ntx);

// Builds every tag of the table of a role of the catalogue's current record from the index catalogue
// (open, in its order DBNAME). When the table cannot be had exclusively and its CDX exists, the tags
// are compared with the catalogue instead. True also when the role is not re-indexed; a table that
// cannot be opened, a tag that fails or does not match raises ECheckStrError.
bool ReindexByCatalog(TSouz& catalogue, TSouz& indexes, int role, QObject* progressWindow);
// Builds the CDX of one table, named by its full file name, from the index catalogue of the DBF
// folder. False when the table cannot be opened exclusively; errors of the index catalogue pass on.
bool ReindexTable(const QString& fileName, QObject* progressWindow);
