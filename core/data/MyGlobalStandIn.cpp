/*
 * Builds the holder on the first call and returns that same object afterwards.
 */
#include "core/data/MyGlobalStandIn.h"

TMyGlobal& MyGlobal() {
    static TMyGlobal global;
    return global;
}
