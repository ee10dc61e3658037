// Reading and setting the status flags of archived documents (FSTATUS, see ArchStatus.h) on a record of
// a work area, or on a document's records in its kind's tables through the archive bases. A document's
// main record is found in the order "NOM_P" by its archive number (six digits), a goods row by the
// number and the item number (three digits). A flag is set under the record's lock, held from the read to
// the write, so two workstations marking one record at once both keep their flag; a record another user
// holds is left as it was. Every call selects the work area that was selected before it again.
#pragma once

#include <QString>

#include <cstdint>

// The flags of the current record of the work area; none without a record or an FSTATUS field.
uint8_t ReadArchStatus(int workArea);
// Writes the flags into the current record, locked for the write; the set written, none when the record
// could not be locked. Flags 6 to 15 are written as "0".
uint8_t WriteArchStatus(int workArea, uint8_t status);
// Adds one flag to the current record, locked from the read to the write; the set written, none when the
// record could not be locked.
uint8_t SetArchStatusFlag(int workArea, int flag);

// By document in the table of slot Slot by name kind: item 0 is the main record, item n goods item n
// (in the next slot's table). None when the table cannot be opened or the record is not there; the
// writes then write nothing.
uint8_t ReadDocStatus(int slot, int nameKind, const QString& number, int item);
uint8_t WriteDocStatus(int slot, int nameKind, const QString& number, uint8_t status, int item);
uint8_t SetDocStatusFlag(int slot, int nameKind, const QString& number, int item, int flag);
// Sets the flag on the document's main record and on every row of its goods table.
void SetDocStatusFlagAll(int slot, int nameKind, const QString& number, int flag);
