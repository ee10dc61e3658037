/*
 * Looks the holder pointer up on each call, so a reference taken before SetMyGlobal still points
 * at the earlier holder.
 */
#include "core/data/MyGlobalValues.h"

namespace {

TMyGlobalValues*& installedMyGlobal() {
    static TMyGlobalValues* holder = nullptr;
    return holder;
}

}  // namespace

TMyGlobalValues& MyGlobal() {
    static TMyGlobalValues plain;
    TMyGlobalValues* holder = installedMyGlobal();
    return holder ? *holder : plain;
}

void SetMyGlobal(TMyGlobalValues* holder) {
    installedMyGlobal() = holder;
}
