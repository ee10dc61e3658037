// The full-text index of a table: the SQLite FTS5 file beside it with the extension ".ia" that the
// classifier search reads too (table "ia", trigram tokens), one row per record, keyed by the record
// number, holding the words of the record's text, upper-cased. The document windows keep it in step
// with each record they save, and with it the number of records it covers, by which the filter knows
// whether the index is in step without counting it.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class TLTable;

// The index file of a table, from its stored name: the table's full path with the extension ".ia".
QString FtsIndexPath(const QString& storedTableName);

// The text of the current record of the work area, which index entries and the filter's checks are made
// of: the record as stored (without its deleted flag) and the texts of its memo fields after it, decoded
// from the table's code page (CP866 with OEM translation, else CP1251) and upper-cased.
QString FtsRecordText(int workArea, bool oem);

// The words of a record's text, one space between them. A word the filter looks for holds no space, so
// it occurs in these exactly where it occurs in the whole record; the padding of the fields is left out.
QString FtsRecordWords(const QString& text);

// Adds the record's words to the index, or replaces the words stored for it, and raises the number of
// records the index covers to the record's number; the index file is made when missing. A file that
// cannot be made or written is reported ("Ошибка!") and nothing else changes.
void UpdateFtsRecord(uint32_t recNo, TLTable& table);
// The same for several records of the table in one write of the index (the goods of a document): all of
// them, or none when the index cannot be written. The table is left on the last of them.
void UpdateFtsRecords(TLTable& table, const std::vector<uint32_t>& recNos);
