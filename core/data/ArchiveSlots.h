// The archive slot routines that touch tables: binding a table component to a kind's working tables in
// the work folder, and reading a document's date and number from its main table.
#pragma once

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "platform/rtl/DateTime.h"

// Point the table at the working table of slot Slot (Slot + 1, Slot + 2, Slot + 3) in the work folder:
// FoxPro type, read-write, exclusive, not created when missing. Nothing is opened.
void PrepareArchiveTable(TSouz& table, int slot);
void PrepareArchiveTable2(TSouz& table, int slot);
void PrepareArchiveTable3(TSouz& table, int slot);
void PrepareArchiveTable4(TSouz& table, int slot);

// The document's date on the current record: for kind 14 FV7_2, or FV54A when that is empty; for other
// kinds the kind's rate-date field; 0 when there is none.
rtl::DateTime DocDateFromTable(TLTable& table, int kind);
// The trimmed FV7 of the current record; empty when suppressed or blank.
QString DocNumberFromTable(TLTable& table, bool suppress);
