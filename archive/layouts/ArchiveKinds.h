// The small tables of document kinds the archive browser consults: the card layout group of a kind,
// the kinds whose card shows a goods grid, and the lists of kinds it offers (each kind under its title,
// the title of its first archive slot).
#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A list of kinds as the browser shows them: the title and the kind.
using TKindList = QList<QPair<QString, int>>;

// The layout group (1 to 24) of a kind; 0 for a kind without one.
int CardLayoutIndex(int kind);
// Whether the card view shows the kind's goods under the card.
bool KindHasGoodsGrid(int kind);
// Adds every kind 0 to 216 of the set, in rising order; the index of the first item added, -1 when
// none was.
int AddKindsToList(TKindList& list, const QList<int>& kinds);
// AddKindsToList with the kinds linked to the kind; 0 for a kind without linked kinds.
int AddLinkedKinds(TKindList& list, int kind);
