// A table's index file by name, and the tags of the two table catalogues (DBNAMES.DBF and INDEXES.DBF),
// which the catalogue maintenance deletes and builds again.
#pragma once

class TSouz;

// Deletes the table's index file beside it: the ".NTX" file with ntx set, the ".CDX" file otherwise.
// Nothing when there is none; true when no such file is left.
bool DeleteIndexFile(const TSouz& table, bool ntx);

// The tags of the open table catalogue in its production index: DBNAME, DBDESC, TNVED, DBEXT, DBNAMES,
// PLACE. Engine errors pass on.
void BuildCatalogueTags(TSouz& table);
// The tag DBNAME of the open index catalogue.
void BuildIndexesTags(TSouz& table);
