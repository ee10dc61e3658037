// What the designer's commands do to a scheme, apart from any window: which actions an item allows,
// where a new field or range goes, which tree drops are allowed and what they move, grouping, and the
// keys that stretch or move a cell block. The window asks these and shows the result.
#pragma once

#include "importscheme/ImportSchema.h"

#include <vector>

class QKeyEvent;

bool IsHolder(const TImportSchema& schema, const TSchemaItem* item);
bool IsCellBlock(const TSchemaItem* item);
bool IsGroup(const TSchemaItem* item);

// The state of the actions that depend on the selection: `selected` the items of the selected nodes
// (the first one S), a null item for a node without one.
struct TActionStates {
    bool addDataSet = false;
    bool addField = false;
    bool editDataSet = false;
    bool editField = false;
    bool editRange = false;
    bool delArea = false;
    bool editArea = false;
    bool group = false;
    bool ungroup = false;
    bool findResult = false;
    bool editLabel = false;
};
TActionStates ActionStatesFor(const TImportSchema& schema, const std::vector<TSchemaItem*>& selected,
                              bool expertMode, bool previewVisible);

// The table a new field goes into for the selected item.
TDataSetArea* NewFieldTable(TImportSchema& schema, TSchemaItem* selected);
// The list a new range or variable is appended to for the selected item.
TRangeList* NewRangeList(TImportSchema& schema, TSchemaItem* selected);
// Appends the new table, field, range or variable with its first properties; the range takes the block
// and the sheet.
TDataSetArea* AddNewTable(TImportSchema& schema);
TFieldArea* AddNewField(TImportSchema& schema, TSchemaItem* selected);
TRange* AddNewRange(TImportSchema& schema, TSchemaItem* selected, TRangeKind kind, const TCellRect& block,
                    const QString& sheet);

// Deletes the item with everything below it.
void DeleteItem(TSchemaItem* item);

bool CanDrop(const TImportSchema& schema, const TSchemaItem* dragged, const TSchemaItem* target);
// Moves the dragged item as the drop asks; false, with nothing moved, for a refused drop.
bool Drop(TImportSchema& schema, TSchemaItem* dragged, TSchemaItem* target);

// A new group in place of the first range, holding the ranges; null when they are no ranges.
TRange* GroupRanges(TImportSchema& schema, const std::vector<TRange*>& ranges);
// The groups' children go to the parent of the first group, the groups are deleted; the first moved
// range, or null when there was none.
TRange* UngroupRanges(const std::vector<TRange*>& groups);

// Ctrl with an arrow moves the block, Ctrl+Shift stretches or shrinks it, within a grid of those counts
// (the fixed row and column counted). True when the key is one of them; `changed` says whether the bounds
// moved.
bool BlockKey(TRange& block, int key, Qt::KeyboardModifiers modifiers, int colCount, int rowCount,
              bool& changed);
