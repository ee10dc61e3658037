/*
 * Loads the print library at most once, holds it for the object's life and caches its set-up
 * entry.
 */
#include "ui/shell/PrintLibrary.h"

#include "platform/win/StoredPath.h"

TPrintLibrary::~TPrintLibrary() {
    if (library_.isLoaded())
        library_.unload();
}

bool TPrintLibrary::Load(const QString& storedPath) {
    if (library_.isLoaded())
        return true;
    // An entry kept from an earlier library must not outlive it.
    entry_ = nullptr;
    library_.setFileName(RealPath(storedPath));
    return library_.load();
}

QFunctionPointer TPrintLibrary::Resolve(const char* name) {
    return library_.isLoaded() ? library_.resolve(name) : nullptr;
}

TPrintDocSetup TPrintLibrary::PrintDocSetupEntry() {
    if (!entry_)
        entry_ = reinterpret_cast<TPrintDocSetup>(Resolve("PrintDocSetup"));
    return entry_;
}
