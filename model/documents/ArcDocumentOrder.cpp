// The goods items of a document put in another order.
#include "model/documents/ArcDocument.h"

#include "model/documents/ArcAddition.h"

#include <algorithm>

// On entry order[k] is the old 1-based number of the item that is to stand at place k + 1. The map
// goes from old number to new, with 0 kept at 0: order {3, 1, 2} gives {0, 2, 3, 1}.
bool TArcDocument::ReorderItems(const QList<int>& order, QList<int>& map) {
    const int count = ItemCount();
    map.clear();
    for (int i = 0; i <= count; ++i)
        map << i;
    // A repeated or foreign number is refused here, before a pointer moves, and the map then stays
    // the identity.
    QList<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < count; ++i)
        if (sorted.size() != count || sorted[i] != i + 1)
            return false;
    std::vector<TArcAddition*> reordered;
    reordered.reserve(size_t(count));
    bool changed = false;
    for (int i = 1; i <= count; ++i) {
        const int old = order[i - 1];
        reordered.push_back(items_[size_t(old - 1)]);
        map[old] = i;
        changed = changed || old != i;
    }
    items_ = std::move(reordered);
    if (changed)
        renumberItems();
    return changed;
}
