// Archive bases: a slot's table opened straight into an engine work area for commands that touch one
// record of it from outside any document window (printing, the electronic copy, the broker's book).
// Opened bases are cached, one per slot, name kind and main-table flag, and stay open between calls until
// CloseArchBases; an open that failed is remembered too, so it is not tried again until then.
#pragma once

#include <QString>

// The file of a slot's table by name kind (anArchive, anBackup, anWorking) in the folder that goes with
// it. An item number above 0 addresses a goods row, which lies in the table of the next slot.
QString ArchBaseFileName(int slot, int nameKind, int item);

// The cached base of slot, name kind and main table (item 0) or goods table (item above 0): 1 and its work
// area, selected; 2 and work area 0 when it could not be opened, now or at an earlier call. A base not yet
// cached is opened with the open mode and driver given.
int OpenArchBase(int slot, int nameKind, int item, int openMode, int driver, int& workArea);
// Closes every cached base and empties the cache.
void CloseArchBases();
