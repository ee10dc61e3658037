// The full-text index of a table: the SQLite FTS5 file beside it with the extension ".ia" that the
// classifier search reads too (table "ia", trigram tokens), one row per
// record, keyed by the record number, holding the record's text as stored (OEM), upper-cased. The
// document windows keep it in step with each record they save.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class TLTable;

// The text an index entry holds for a record: the raw record as the table returns it (its deleted flag
// first, which is left out), decoded from the table's code page (CP866 with OEM translation, else
// CP1251) and upper-cased.
QString FtsRecordText(const QByteArray& record, bool oem);

// Adds the record's text to the index, or replaces the text stored for it; the index file is made when
// missing. A file that cannot be made or written is reported ("Ошибка!") and nothing else changes.
void UpdateFtsRecord(uint32_t recNo, TLTable& table);
