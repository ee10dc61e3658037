/*
 * Returns by reference one hook shared by the whole program, created on first use.
 */
#include "exchange/docs/ArchivSelect.h"

TSelectArchiveDocuments& SelectArchiveDocumentsHook() {
    static TSelectArchiveDocuments hook;
    return hook;
}
