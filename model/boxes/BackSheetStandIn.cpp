/*
 * Keeps one replaceable hook and asks it for a menu item; without a window or hook, nullptr.
 */
#include "model/boxes/BackSheetStandIn.h"

namespace {

TBoxMenuItemFinder& finder() {
    static TBoxMenuItemFinder hook;
    return hook;
}

}  // namespace

void SetBoxMenuItemFinder(TBoxMenuItemFinder hook) {
    finder() = std::move(hook);
}

QAction* BoxMenuItem(QObject* window, int tag) {
    return window && finder() ? finder()(window, tag) : nullptr;
}
