/*
 * Answers fixed questions about a document kind from small built-in tables and fills lists of
 * kinds with their slot titles.
 */
#include "archive/layouts/ArchiveKinds.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"

#include <QHash>

int CardLayoutIndex(int kind) {
    static const QHash<int, int> groups = {
        {0, 1},    {35, 1},   {154, 1},  {196, 1},  {7, 15},   {14, 6},   {21, 2},   {28, 3},   {42, 4},
        {49, 5},   {56, 5},   {63, 9},   {70, 10},  {84, 7},   {91, 11},  {98, 12},  {112, 14}, {126, 16},
        {133, 16}, {140, 18}, {147, 17}, {168, 19}, {175, 20}, {182, 21}, {189, 22}, {203, 23}, {210, 24},
    };
    return groups.value(kind, 0);
}

bool KindHasGoodsGrid(int kind) {
    static const QList<int> kinds = {0, 7, 14, 35, 154, 182, 189};
    return kinds.contains(kind);
}

int AddKindsToList(TKindList& list, const QList<int>& kinds) {
    int first = -1;
    // Walking the range instead of the set gives the rising order, adds a repeated kind once and
    // drops kinds above 216: {14, 7, 7} on a list of 5 items puts 7 at index 5 and returns 5.
    for (int kind = 0; kind <= 216; ++kind) {
        if (!kinds.contains(kind))
            continue;
        if (first < 0)
            first = int(list.size());
        TArchSlot slot;
        ArchiveSlots().GetSlot(kind, slot);
        list.append({slot.Title, kind});
    }
    return first;
}

int AddLinkedKinds(TKindList& list, int kind) {
    // The range is checked before the cast, since 256 would wrap to 0 and bring in that kind's
    // links.
    const QList<int> linked = kind >= 0 && kind <= 255 ? LinkedDocTypes(uint8_t(kind)) : QList<int>();
    return linked.isEmpty() ? 0 : AddKindsToList(list, linked);
}
