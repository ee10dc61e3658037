/*
 * Keeps one hook for the whole program, created at first use; while it is empty, checks pass.
 */
#include "framework/engine/ScriptFiles.h"

namespace {

TScriptFileHook& hook() {
    static TScriptFileHook installed;
    return installed;
}

}  // namespace

void SetScriptFileHook(TScriptFileHook h) {
    hook() = std::move(h);
}

void CheckScriptFile(const QString& path, TScriptFileAccess access) {
    if (hook())
        hook()(path, access);
}
