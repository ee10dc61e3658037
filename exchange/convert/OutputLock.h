// The lock of an electronic copy's output folder: a file "ok.ok" in the folder says that a writer is
// converting into it, so two workstations sharing the folder do not write one copy at once. A writer
// also refuses a folder whose copy tables another program holds open.
#pragma once

#include "exchange/convert/CopyTables.h"

#include <QString>

// Waits in the archive's wait window while another writer's lock stands (taking it over once it has
// stood still for its countdown), makes the lock, and checks the copy's tables; false, with the reason
// told, when the user gave up, the lock cannot be made or a table is held (the lock is removed again).
bool LockOutputFolder(const QString& folder);
// The first copy table of the folder that exists and cannot be opened for reading and writing alone
// ("DCLHEAD.DBF"); empty when none.
QString FindBusyCopyTable(const QString& folder);
// Removes the lock when it is there.
void UnlockOutputFolder(const QString& folder);
