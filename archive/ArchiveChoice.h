// Documents chosen out of the archive: the browser run over one type's archive, shown for the user to
// mark documents or silent over a scope or filter, answering the identities of the documents taken.
// Also the installation of the browser's choosing and marking commands.
#pragma once

#include "model/linkeddocs/ArchivSelect.h"

#include <QString>

class TSouz;

// The title of a kind's first archive slot.
QString ArchiveSlotTitle(int kind);

// 1 documents taken (always for a silent run), 2 cancelled or an empty base shown, 9008 the browser's
// third button ("&Последний" when lastButton). Idents is emptied first; FromSource is set when another
// source than the archive was chosen, cleared by a silent run that took documents. The scope bounds are
// written back for type 91 and when ScopeLow was empty.
int SelectArchiveDocuments(TArchivSelect& request, TIdentList& idents, bool& fromSource, bool lastButton);

// The rejection table of the registered declarations: "VGTDREJ.DBF" for type 35, "STFREJ.DBF" for 154,
// no file for the others; read-only in the DBF folder.
void BindRejectTable(TSouz& table, int docType);

// The book menu, the marking menu and mouse of every browser, and the archive choice of the jobs.
void InstallArchiveChoice();
