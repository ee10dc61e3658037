/*
 * Keeps the program's one communications bar beside the maker that builds it, in a static created
 * on first use.
 */
#include "ui/docwindow/CommBar.h"

namespace {

struct CommBarHolder {
    std::function<std::unique_ptr<TCommBar>()> maker;
    std::unique_ptr<TCommBar> bar;
};

CommBarHolder& commBarHolder() {
    static CommBarHolder holder;
    return holder;
}

}  // namespace

TCommBar* GetPnlComm() {
    CommBarHolder& h = commBarHolder();
    // A maker that returned null is asked again on the next call.
    if (!h.bar && h.maker)
        h.bar = h.maker();
    return h.bar.get();
}

void SetCommBarMaker(std::function<std::unique_ptr<TCommBar>()> maker) {
    CommBarHolder& h = commBarHolder();
    // The old bar goes before its maker is replaced.
    h.bar.reset();
    h.maker = std::move(maker);
}

bool CommBarMakerInstalled() {
    return bool(commBarHolder().maker);
}
