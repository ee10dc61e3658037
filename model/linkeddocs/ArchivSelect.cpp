/*
 * Keeps one shared hook, built on first call, returned by reference.
 */
#include "model/linkeddocs/ArchivSelect.h"

TSelectArchiveDocuments& SelectArchiveDocumentsHook() {
    static TSelectArchiveDocuments hook;
    return hook;
}
