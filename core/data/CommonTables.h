// Shared routines on table components: a reopen that says clearly why a table did not open, the short
// name of a unit of measure, a field filled only when empty, and the list of back-side fields that can
// be printed, read once from PRTBACK.DBF of the printer folder.
#pragma once

#include "core/data/Souz.h"

// Closes the table when open, sets its exclusive flag and opens it once. A failure raises TEOpenTable
// and leaves the table closed.
void ReopenTable(TSouz& table, bool exclusive);

// SOKR_NAME of the record of the units table whose key (in its current order) is Code; empty for an
// empty code or one the table lacks.
QString UnitShortName(TSouz& unitsTable, const QString& code);

// Writes Text into the field of the current record (which is being edited) when the table has the
// field, Text is not blank, and Force is set or the field is empty.
void FillFieldIfEmpty(TSouz& table, const QString& fieldName, const QString& text, bool force);

// "|" and, for every back-side field of box 44 marked for printing, in index order,
// FIELDNAME|FIELDLABEL|FIELDTYPE|. Empty until LoadBackPrintFields, and when PRTBACK.DBF does not open.
extern QString BackPrintFields;
void LoadBackPrintFields();
