/*
 * Keeps a list of listeners with no null and no duplicates, and tells them when a page or the
 * whole source is going; both rounds walk a copy, because a callback may change the list.
 */
#include "framework/document/PageSource.h"

#include <algorithm>

namespace qor {

TPageSource::~TPageSource() {
    // A copy: a listener may remove itself while it is told.
    const std::vector<TPageListener*> listeners = listeners_;
    listeners_.clear();
    for (TPageListener* l : listeners)
        l->SourceFreed(this);
}

void TPageSource::AddListener(TPageListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TPageSource::RemoveListener(TPageListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TPageSource::NotifyPageFreed(TDoc* page) {
    const std::vector<TPageListener*> listeners = listeners_;
    // A listener that an earlier one removed during this round is skipped, and one added during it
    // is first told of the next page.
    for (TPageListener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            l->PageFreed(this, page);
}

}  // namespace qor
