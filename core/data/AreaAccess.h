// Tables opened straight into the engine's work areas, past any dataset: each under an alias of its own
// made from the file name. The work-area table opens its files here; so do the viewers and the archive.
#pragma once

#include <QString>

// An alias no open area uses: the first 8 characters of the file name without folder and extension,
// with "~", "-" and blanks made "_"; while that is taken, the same prefix with "_1", "_2", ...
QString MakeAlias(const QString& fileName);

// Opens the file in a new work area (open mode 0 shared, 1 read-only, 2 exclusive) with OEM translation
// on and the first record current; the new area is left selected. 2 with workArea 0 for a missing file
// (the engine is not asked); 1 when open. Engine errors (a busy file, a damaged table) pass on.
int OpenTableArea(const QString& fileName, int openMode, int driver, int& workArea);
