// An order a routine needs on a table that may not have it: the supplied tables of the samples folder
// and the catalogues of the program's DBF folder come without their index when the program runs from a
// read-only medium, where no index file can be written beside them. There the order is built as a
// temporary index that lasts while the table is open.
#pragma once

#include <QString>

class TSouz;

// Makes the tag the open table's order, on its first record: the tag of its index when it has it; else
// the tag built into its index file when an index can be written beside the table; else a temporary
// index on the same key (also on a table opened read-only). Answers the order's number. Engine errors
// of the build pass on.
int SelectOrBuildOrder(TSouz& table, const QString& tag, const QString& key, const QString& condition = {});
// Whether an index file can be written beside the open table: not from a read-only medium, the table
// not opened read-only and its folder writable.
bool CanWriteIndexBeside(const TSouz& table);
