// The request for documents out of the archive: which type, in which order, within which keys or
// filter, shown to the user or taken silently. The archive's choice routine answers it; the jobs that
// need documents (payment links, conversion, print, deletion with the linked documents) reach it through
// the hook, which the program sets.
#pragma once

#include "model/linkeddocs/Idents.h"

#include <QString>

#include <functional>

struct TArchivSelect {
    int DocType = 0;
    QString OrderTag;  // blank: "KODARC" when interactive, "NOM_P" when silent
    bool UseScope = false;
    QString ScopeLow;       // written back after the run
    QString ScopeHigh;      // written back after the run
    bool UseQuery = false;  // only without the scope
    QString Query;
    bool AllowSources = false;
    bool Interactive = false;
    bool Spare = false;
};

// The answers: documents taken, cancelled (or an empty base shown), the browser's third button.
inline constexpr int asTaken = 1;
inline constexpr int asCancelled = 2;
inline constexpr int asLast = 9008;

using TSelectArchiveDocuments =
    std::function<int(TArchivSelect& request, TIdentList& idents, bool& fromSource, bool lastButton)>;
// Unset: nothing can be chosen (the answer is cancelled).
TSelectArchiveDocuments& SelectArchiveDocumentsHook();
