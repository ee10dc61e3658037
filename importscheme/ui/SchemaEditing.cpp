/*
 * Holds the editing rules for a scheme's tree of tables, fields and ranges, apart from any window.
 * ActionStatesFor derives from the selection which commands are enabled. The AddNew functions find
 * a destination through NewFieldTable or NewRangeList, which fall back to the scheme's holders for
 * unassigned items. Drop asks CanDrop first and then moves items between collections, while
 * GroupRanges and UngroupRanges add or remove one level of nesting. BlockKey turns arrow keys into
 * new bounds for a cell block.
 */
#include "importscheme/ui/SchemaEditing.h"

#include "platform/rtl/Format.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// True when `area` is `item` or lies below it.
bool isWithin(const TSchemaItem* area, const TSchemaItem* item) {
    // The walk starts at the area itself, so an item counts as within itself. Something that is
    // not a TCustomArea gives false at once.
    for (auto* a = dynamic_cast<const TCustomArea*>(area); a; a = a->ParentArea())
        if (a == item)
            return true;
    return false;
}

// An empty list passes any test, so callers check the size themselves.
bool allOf(const std::vector<TSchemaItem*>& items, bool (*test)(const TSchemaItem*)) {
    return std::all_of(items.begin(), items.end(), test);
}

bool isRange(const TSchemaItem* item) {
    return dynamic_cast<const TRange*>(item) != nullptr;
}

// Moves the item into the list, to that place (-1: the end).
void moveInto(TSchemaItemsCollection& list, TSchemaItem* item, int index) {
    // Adopting comes first: the count read below then includes the item, and Count() - 1 is the
    // last place in the list.
    if (item->Collection() != &list)
        list.Adopt(item);
    item->SetIndex(index < 0 ? list.Count() - 1 : index);
}

}  // namespace

// The two holders collect fields and ranges that have no place of their own. They can be neither
// deleted nor dragged. The null check matters, because a scheme without a holder would otherwise
// match a null item.
bool IsHolder(const TImportSchema& schema, const TSchemaItem* item) {
    return item && (item == schema.UnassignedTable() || item == schema.UnassignedRanges());
}

bool IsCellBlock(const TSchemaItem* item) {
    const auto* range = dynamic_cast<const TRange*>(item);
    return range && range->Kind() == rkRange;
}

bool IsGroup(const TSchemaItem* item) {
    const auto* range = dynamic_cast<const TRange*>(item);
    return range && range->Kind() == rkGroup;
}

TActionStates ActionStatesFor(const TImportSchema& schema, const std::vector<TSchemaItem*>& selected,
                              bool expertMode, bool previewVisible) {
    // The first selected item decides the edit and delete states; only group and ungroup look at
    // the whole selection. Outside expert mode just ranges can be changed: two selected plain
    // ranges enable editing, deleting and grouping, but adding tables or fields stays off.
    TSchemaItem* s = selected.empty() ? nullptr : selected.front();
    const bool range = isRange(s);
    TActionStates a;
    a.addDataSet = a.addField = expertMode;
    a.editDataSet = expertMode && dynamic_cast<TDataSetArea*>(s);
    a.editField = expertMode && dynamic_cast<TFieldArea*>(s);
    a.editRange = range;
    a.delArea = s && !IsHolder(schema, s) && (expertMode || range);
    a.editArea = s && (expertMode || range);
    // Grouping takes two or more ranges of whatever kind, groups included, whereas ungrouping
    // works from a single item as long as all are groups.
    a.group = selected.size() > 1 && allOf(selected, isRange);
    a.ungroup = !selected.empty() && allOf(selected, IsGroup);
    a.findResult = previewVisible;
    a.editLabel = s && (expertMode || range);
    return a;
}

// Finds the table for a new field by climbing from the selection: a table is itself the answer, a
// field gives its parent, and a range goes through its owning field. A range without an owning
// field, or no selection, leads to the unassigned table. The result can be null.
TDataSetArea* NewFieldTable(TImportSchema& schema, TSchemaItem* selected) {
    if (auto* table = dynamic_cast<TDataSetArea*>(selected))
        return table;
    if (auto* field = dynamic_cast<TFieldArea*>(selected))
        return dynamic_cast<TDataSetArea*>(field->ParentArea());
    if (auto* range = dynamic_cast<TRange*>(selected))
        if (TFieldArea* field = range->OwnerFieldArea())
            return dynamic_cast<TDataSetArea*>(field->ParentArea());
    return schema.UnassignedTable();
}

TRangeList* NewRangeList(TImportSchema& schema, TSchemaItem* selected) {
    // A group receives the new range inside itself; another range gets it as a sibling in its own
    // list.
    if (auto* range = dynamic_cast<TRange*>(selected)) {
        if (range->Kind() == rkGroup)
            return &range->Areas();
        return static_cast<TRangeList*>(range->Collection());
    }
    if (auto* field = dynamic_cast<TFieldArea*>(selected))
        return &field->Areas();
    // A table cannot hold ranges directly, so its first field takes them. A table with no fields
    // falls through to the unassigned ranges, and without that holder the result is null.
    if (auto* table = dynamic_cast<TDataSetArea*>(selected); table && !table->Areas().isEmpty())
        return &table->Areas().Items(0)->Areas();
    TFieldArea* holder = schema.UnassignedRanges();
    return holder ? &holder->Areas() : nullptr;
}

TDataSetArea* AddNewTable(TImportSchema& schema) {
    TDataSetArea* table = schema.Areas().Add();
    // Captions count from 1, indexes from 0: the first table is "таблица 1".
    table->SetCaption(rtl::format(QStringLiteral("таблица %d"), {table->Index() + 1}));
    table->SetExtendedProps(QStringLiteral("TableType=ttSXFOX;Translated=TRUE"));
    return table;
}

TFieldArea* AddNewField(TImportSchema& schema, TSchemaItem* selected) {
    TDataSetArea* table = NewFieldTable(schema, selected);
    if (!table)
        return nullptr;
    TFieldArea* field = table->Areas().Add();
    // The name uses the index as it is, padded to two digits, while the caption counts from 1:
    // index 3 gives FIELD_03 and "поле 4".
    field->SetFieldName(rtl::format(QStringLiteral("FIELD_%2.2d"), {field->Index()}));
    field->SetCaption(rtl::format(QStringLiteral("поле %d"), {field->Index() + 1}));
    field->SetFieldType(vcl::ftString);
    field->SetFieldSize(50);
    return field;
}

TRange* AddNewRange(TImportSchema& schema, TSchemaItem* selected, TRangeKind kind, const TCellRect& block,
                    const QString& sheet) {
    TRangeList* list = NewRangeList(schema, selected);
    if (!list)
        return nullptr;
    TRange* range = list->Add();
    range->SetKind(kind);
    range->SetCaption(range->GetDisplayName());
    // The block and sheet are used only for a cell range. A variable gets zero bounds, step 0 and
    // start value "1" instead, and a group keeps what Add gave it.
    if (kind == rkRange) {
        range->SetReadOrder(rdbColumns);
        range->SetHrzReadDirection(rdhLeftToRight);
        range->SetVrtReadDirection(rdvTopToBottom);
        range->SetBounds(block.Left, block.Top, block.Right, block.Bottom);
        range->SetSourceDataSetName(sheet);
    } else if (kind == rkVariable) {
        range->SetBounds(0, 0, 0, 0);
        range->SetStep(0);
        range->SetStartValue(QStringLiteral("1"));
    }
    return range;
}

void DeleteItem(TSchemaItem* item) {
    // Deletion goes through the collection that holds the item; null, or an item in no collection,
    // is ignored.
    if (item && item->Collection())
        item->Collection()->Delete(item->Index());
}

bool CanDrop(const TImportSchema& schema, const TSchemaItem* dragged, const TSchemaItem* target) {
    // Refusing a target that is or lies below the dragged item keeps an area from becoming its own
    // ancestor.
    if (!dragged || !target || IsHolder(schema, dragged) || isWithin(target, dragged))
        return false;
    const auto* draggedField = dynamic_cast<const TFieldArea*>(dragged);
    if (const auto* table = dynamic_cast<const TDataSetArea*>(target)) {
        // A field may go to any table but the one it is already in; dropping it there would change
        // nothing but its order.
        if (draggedField)
            return draggedField->ParentArea() != table;
        // tables change places among the scheme's tables only
        return dynamic_cast<const TDataSetArea*>(dragged) && table->Collection() == &schema.Areas() &&
               dragged->Collection() == &schema.Areas();
    }
    if (const auto* field = dynamic_cast<const TFieldArea*>(target)) {
        if (draggedField)
            return true;
        // A range may be dropped on a field unless it already stands directly in that field's
        // list. One nested in a group of the same field is accepted and so leaves the group.
        return isRange(dragged) && dragged->Collection() != &field->Areas();
    }
    return isRange(target) && isRange(dragged);
}

bool Drop(TImportSchema& schema, TSchemaItem* dragged, TSchemaItem* target) {
    if (!CanDrop(schema, dragged, target))
        return false;
    if (auto* table = dynamic_cast<TDataSetArea*>(target)) {
        // A field dropped on a table becomes its first field, but in the unassigned table it goes
        // to the end.
        if (dynamic_cast<TFieldArea*>(dragged))
            moveInto(table->Areas(), dragged, table == schema.UnassignedTable() ? -1 : 0);
        else
            dragged->SetIndex(target->Index());
    } else if (auto* field = dynamic_cast<TFieldArea*>(target)) {
        if (dynamic_cast<TFieldArea*>(dragged)) {
            auto* into = static_cast<TDataSetArea*>(field->ParentArea());
            TSchemaItemsCollection& list = into->Areas();
            const bool toEnd = into == schema.UnassignedTable();
            if (dragged->Collection() != &list)
                list.Adopt(dragged);
            // The target's index is read after the adoption, so it is the target's place in the
            // list as it now stands.
            dragged->SetIndex(toEnd ? list.Count() - 1 : target->Index());
        } else {
            moveInto(field->Areas(), dragged, 0);
        }
    } else {
        // A range dropped on a range joins the target's list at the target's index. This holds for
        // a group too: the range lands beside it, not inside.
        TSchemaItemsCollection* list = target->Collection();
        if (dragged->Collection() != list)
            list->Adopt(dragged);
        dragged->SetIndex(target->Index());
    }
    return true;
}

TRange* GroupRanges(TImportSchema& schema, const std::vector<TRange*>& ranges) {
    if (ranges.empty())
        return nullptr;
    TRange* first = ranges.front();
    auto* parent = dynamic_cast<TSchemaItem*>(first->ParentArea());
    // The group is created in the list of the first range's parent, whether a field or an outer
    // group. A null parent leads to the unassigned ranges.
    TRangeList* list = NewRangeList(schema, parent);
    if (!list)
        return nullptr;
    TRange* group = list->Add();
    group->SetKind(rkGroup);
    // The group takes the first range's place, which must happen before the ranges move into it
    // and that index is lost.
    if (first->Collection() == list)
        group->SetIndex(first->Index());
    // from the last to the first, each in front of the ones before it: the group keeps their order
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
        (*r)->MoveTo(group);
        (*r)->SetIndex(0);
    }
    return group;
}

TRange* UngroupRanges(const std::vector<TRange*>& groups) {
    if (groups.empty())
        return nullptr;
    // The children of all the groups go to the parent of the first one, even when another group
    // stood elsewhere.
    TCustomArea* parent = groups.front()->ParentArea();
    TRange* firstMoved = nullptr;
    for (TRange* group : groups) {
        while (!group->Areas().isEmpty()) {
            // Adopting takes the child out of the group, so item 0 is the next child on each pass.
            // If the parent is neither a field nor a range, the break leaves the children where
            // they are.
            TRange* child = group->Areas().Items(0);
            if (auto* field = dynamic_cast<TFieldArea*>(parent))
                field->Areas().Adopt(child);
            else if (auto* outer = dynamic_cast<TRange*>(parent))
                outer->Areas().Adopt(child);
            else
                break;
            if (!firstMoved)
                firstMoved = child;
        }
    }
    // Only emptied groups are deleted, so children that found no new parent are not lost with
    // theirs. The result is the first child moved, or null if there was none.
    for (TRange* group : groups)
        if (group->Areas().isEmpty())
            DeleteItem(group);
    return firstMoved;
}

// Ctrl with an arrow moves the block, and Ctrl+Shift moves its right or bottom edge. The return
// value says the key was handled, even at a limit where nothing moves; changed says whether the
// bounds differ.
bool BlockKey(TRange& block, int key, Qt::KeyboardModifiers modifiers, int colCount, int rowCount,
              bool& changed) {
    changed = false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (!ctrl || (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    TCellRect b = block.Bounds();
    const int lastCol = colCount - 1;
    const int lastRow = rowCount - 1;
    if (shift) {
        switch (key) {
            case Qt::Key_Left:
                // Shrinking stops at one column: with Left and Right both 3, 2 >= 3 fails and the
                // edge stays. Rows work the same way.
                if (b.Right - 1 >= b.Left)
                    --b.Right;
                break;
            case Qt::Key_Up:
                if (b.Bottom - 1 >= b.Top)
                    --b.Bottom;
                break;
            case Qt::Key_Right:
                if (b.Right < lastCol)
                    ++b.Right;
                break;
            case Qt::Key_Down:
                if (b.Bottom < lastRow)
                    ++b.Bottom;
                break;
        }
    } else {
        // Both edges shift together, so the size is kept: columns 2 to 4 become 3 to 5.
        auto shiftCols = [&b](int d) { b.Left += d, b.Right += d; };
        auto shiftRows = [&b](int d) { b.Top += d, b.Bottom += d; };
        switch (key) {
            case Qt::Key_Left:
                // Index 0 is out of bounds for a move, so the block stops at column 1 and row 1.
                // At the other end the limit is the last index: 9 for a count of 10.
                if (b.Left > 1)
                    shiftCols(-1);
                break;
            case Qt::Key_Up:
                if (b.Top > 1)
                    shiftRows(-1);
                break;
            case Qt::Key_Right:
                if (b.Right < lastCol)
                    shiftCols(1);
                break;
            case Qt::Key_Down:
                if (b.Bottom < lastRow)
                    shiftRows(1);
                break;
        }
    }
    // Bounds are written only when they differ, so a key pressed at a limit does not report a
    // change.
    if (!(b == block.Bounds())) {
        block.SetBounds(b.Left, b.Top, b.Right, b.Bottom);
        changed = true;
    }
    return true;
}
