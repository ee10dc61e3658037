// The designer's commands on a scheme: the enabling of the selection's actions, where new items go, the
// tree drops, grouping and the keys that move a block.
#include "importscheme/ui/SchemaEditing.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// t1(f1a(r1, r2), f1b(g(r3))), t2(f2a(v)); the holders after them.
struct Scheme {
    TImportSchema schema;
    // Finds items by the short names used in the cases. The pointers belong to the schema and the
    // map isn't updated when items are deleted, so after deleting t1 its name and those of its
    // fields and ranges must not be looked up again.
    std::map<QString, TSchemaItem*> items;

    // The order of creation is the order in the dumps, so changing it here means changing the
    // expected strings too. The group and the variable get zero bounds, as they cover no cells.
    Scheme() {
        TDataSetArea* t1 = table("t1");
        TFieldArea* f1a = field(t1, "f1a");
        range(f1a->Areas(), "r1", rkRange, {2, 2, 2, 5});
        range(f1a->Areas(), "r2", rkRange, {3, 2, 3, 5});
        TRange* g = range(field(t1, "f1b")->Areas(), "g", rkGroup, {});
        range(g->Areas(), "r3", rkRange, {4, 2, 4, 5});
        range(field(table("t2"), "f2a")->Areas(), "v", rkVariable, {});
        // The two holders exist in the schema from the start: U is the table for loose fields, UR
        // the field inside it that keeps loose ranges.
        items["U"] = schema.UnassignedTable();
        items["UR"] = schema.UnassignedRanges();
    }
    TDataSetArea* table(const char* name) {
        TDataSetArea* t = schema.Areas().Add();
        t->SetCaption(name);
        items[name] = t;
        return t;
    }
    TFieldArea* field(TDataSetArea* t, const char* name) {
        TFieldArea* f = t->Areas().Add();
        f->SetCaption(name);
        items[name] = f;
        return f;
    }
    TRange* range(TRangeList& list, const char* name, TRangeKind kind, const TCellRect& b) {
        TRange* r = list.Add();
        r->SetKind(kind);
        r->SetCaption(name);
        r->SetBounds(b.Left, b.Top, b.Right, b.Bottom);
        r->SetSourceDataSetName("Лист1$");
        items[name] = r;
        return r;
    }
    // An unknown name throws instead of adding a null entry, so a misspelt case fails at once.
    TSchemaItem* operator[](const QString& name) { return items.at(name); }
    std::vector<TSchemaItem*> pick(const QStringList& names) {
        std::vector<TSchemaItem*> list;
        // Keeps the order of the names, and an empty name gives a null item.
        for (const QString& n : names)
            list.push_back(n.isEmpty() ? nullptr : items.at(n));
        return list;
    }
};

QString dumpRanges(const TRangeList& list) {
    QStringList parts;
    for (int i = 0; i < list.Count(); ++i) {
        const TRange* r = list.Items(i);
        // Only a group gets brackets, and it calls the function again for its members, so nesting
        // of any depth shows, as in "g(inner(r3))".
        parts << r->GetDisplayName() +
                     (r->Kind() == rkGroup ? "(" + dumpRanges(r->Areas()) + ")" : QString());
    }
    return parts.join(",");
}

// A table without fields still prints its brackets, as in "t2()", which tells an emptied table
// from a deleted one.
QString dumpTables(const TDataSetAreaList& tables) {
    QStringList parts;
    for (int t = 0; t < tables.Count(); ++t) {
        QStringList fields;
        for (int f = 0; f < tables.Items(t)->Areas().Count(); ++f) {
            const TFieldArea* field = tables.Items(t)->Areas().Items(f);
            fields << field->GetDisplayName() + "(" + dumpRanges(field->Areas()) + ")";
        }
        parts << tables.Items(t)->GetDisplayName() + "(" + fields.join(",") + ")";
    }
    return parts.join(",");
}

// The scheme's tables, and the holder's fields other than the ranges' holder after a "|".
QString dump(const TImportSchema& schema) {
    QString text = dumpTables(schema.Areas());
    const TDataSetArea* holder = schema.UnassignedTable();
    QStringList extra;
    // Field 0 of the holder table is the ranges' holder itself, so the loose fields start at 1.
    // Moving f1a out of its table gives "|f1a|" at the end, and moving r1 to the loose ranges
    // gives "||r1".
    for (int f = 1; f < holder->Areas().Count(); ++f)
        extra << holder->Areas().Items(f)->GetDisplayName();
    const QString loose = dumpRanges(schema.UnassignedRanges()->Areas());
    return text + "|" + extra.join(",") + "|" + loose;
}

// The state a fresh Scheme dumps to. Both parts after the bars are empty, so a case can append a
// loose range to it directly.
const QString kStart = "t1(f1a(r1,r2),f1b(g(r3))),t2(f2a(v))||";

// Letters of the enabled actions: A adding tables and fields, D delete, E properties, R edit range,
// T edit table, F edit field, G group, U ungroup, L label editing.
QString letters(const TActionStates& a) {
    // The letters come out in the order of this table, so expected strings have to keep it: a
    // group gives "DERUL", with U before L. The A needs both adding actions enabled.
    QString s;
    const std::pair<bool, char> flags[] = {{a.addDataSet && a.addField, 'A'},
                                           {a.delArea, 'D'},
                                           {a.editArea, 'E'},
                                           {a.editRange, 'R'},
                                           {a.editDataSet, 'T'},
                                           {a.editField, 'F'},
                                           {a.group, 'G'},
                                           {a.ungroup, 'U'},
                                           {a.editLabel, 'L'}};
    for (auto [on, c] : flags)
        if (on)
            s += QChar(c);
    return s;
}

// In normal mode only ranges can be worked on, and selecting a table or a field enables nothing.
// Expert mode adds the A and opens tables and fields. The two holders can be edited there but lack
// the D, since they can't be deleted. Grouping takes at least two selected items, all ranges, and
// ungrouping appears for a group selected alone.
TEST(SchemaEditing, ActionsFollowTheSelectionAndTheMode) {
    struct Case {
        QStringList selected;
        QString normal, expert;
    } cases[] = {
        {{}, "", "A"},
        {{"t1"}, "", "ADETL"},
        {{"f1a"}, "", "ADEFL"},
        {{"r1"}, "DERL", "ADERL"},
        {{"v"}, "DERL", "ADERL"},
        {{"g"}, "DERUL", "ADERUL"},
        {{"U"}, "", "AETL"},
        {{"UR"}, "", "AEFL"},
        {{"r1", "r2"}, "DERGL", "ADERGL"},
        {{"r3", "g"}, "DERGL", "ADERGL"},
        {{"t1", "t2"}, "", "ADETL"},
    };
    Scheme s;
    for (const Case& c : cases) {
        // The same selection is tried in both modes, the third argument being the expert switch.
        const auto items = s.pick(c.selected);
        EXPECT_EQ(letters(ActionStatesFor(s.schema, items, false, false)), c.normal)
            << c.selected.join(",").toStdString();
        EXPECT_EQ(letters(ActionStatesFor(s.schema, items, true, false)), c.expert)
            << c.selected.join(",").toStdString();
    }
    EXPECT_TRUE(ActionStatesFor(s.schema, {}, false, true).findResult);
    EXPECT_FALSE(ActionStatesFor(s.schema, s.pick({"r1"}), true, false).findResult);
}

// A range goes to the end of the nearest list that can hold it: into a selected group, beside a
// selected range in the same group or field, into a selected field, or into the field of a
// selected table. With the holder or nothing selected it becomes a loose range. The number in its
// caption is its place counted from 1, so after r1 and r2 the new variable is number 3.
TEST(SchemaEditing, NewItemsGoWhereTheSelectionSays) {
    struct Case {
        QString selected;
        TRangeKind kind;
        QString scheme;
    } cases[] = {
        {"g", rkRange, "t1(f1a(r1,r2),f1b(g(r3,область 2))),t2(f2a(v))||"},
        {"r1", rkVariable, "t1(f1a(r1,r2,переменная 3),f1b(g(r3))),t2(f2a(v))||"},
        {"r3", rkRange, "t1(f1a(r1,r2),f1b(g(r3,область 2))),t2(f2a(v))||"},
        {"f1b", rkRange, "t1(f1a(r1,r2),f1b(g(r3),область 2)),t2(f2a(v))||"},
        {"t2", rkRange, "t1(f1a(r1,r2),f1b(g(r3))),t2(f2a(v,область 2))||"},
        {"U", rkRange, kStart + "область 1"},
        {"", rkRange, kStart + "область 1"},
    };
    for (const Case& c : cases) {
        // Adding changes the tree, so each case starts from a fresh scheme.
        Scheme s;
        TRange* r = AddNewRange(s.schema, c.selected.isEmpty() ? nullptr : s[c.selected], c.kind,
                                {2, 3, 4, 6}, "Лист1$");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(dump(s.schema), c.scheme) << c.selected.toStdString();
        if (c.kind == rkRange) {
            EXPECT_EQ(r->Bounds(), (TCellRect{2, 3, 4, 6}));
            EXPECT_EQ(r->SourceDataSetName(), "Лист1$");
            EXPECT_EQ(r->ReadOrder(), rdbColumns);
        } else {
            // A variable ignores the cells and the sheet name passed in and starts at "1" without
            // a step.
            EXPECT_EQ(r->Bounds(), (TCellRect{0, 0, 0, 0}));
            EXPECT_EQ(r->StartValue(), "1");
            EXPECT_EQ(r->Step(), 0);
            EXPECT_TRUE(r->SourceDataSetName().isEmpty());
        }
    }

    // a new field goes into the table the selection implies, a new table at the end
    for (auto [selected, table] : {std::pair{"r3", "t1"}, {"f2a", "t2"}, {"t2", "t2"}, {"UR", "U"}}) {
        Scheme s;
        TFieldArea* f = AddNewField(s.schema, s[selected]);
        EXPECT_EQ(f->ParentArea(), s[table]) << selected;
        EXPECT_EQ(f->FieldType(), vcl::ftString);
        EXPECT_EQ(f->FieldSize(), 50);
        // The name uses the index from 0 padded to two digits, the caption counts from 1. The
        // third field of t1 has index 2 and so gets FIELD_02 and the number 3.
        EXPECT_EQ(f->FieldName(), QString("FIELD_%1").arg(f->Index(), 2, 10, QChar('0')));
        EXPECT_EQ(f->Caption(), QString("поле %1").arg(f->Index() + 1));
    }
    Scheme s;
    // With nothing selected the field goes to the holder table, where index 0 is already taken.
    EXPECT_EQ(AddNewField(s.schema, nullptr)->FieldName(), "FIELD_01");  // after the ranges' holder
    TDataSetArea* t = AddNewTable(s.schema);
    // The holder table isn't counted among the tables, so after t1 and t2 the new one is number 3.
    EXPECT_EQ(t->Caption(), "таблица 3");
    EXPECT_EQ(t->ExtendedProps(), "TableType=ttSXFOX;Translated=TRUE");
}

// Refused are drops on itself, of a group into its own member, of a holder, on the present parent,
// and on a target of an unsuitable level, such as a range on a table. A drop on an item of the
// same level puts the dragged one before it, so r2 on r3 gives "g(r2,r3)". A drop on a new parent
// puts it first, so f1a on t2 gives "t2(f1a(r1,r2),f2a(v))". The ranges' holder is the exception:
// a field dropped on it lands after it and it stays first.
TEST(SchemaEditing, DropsMoveWhatTheRulesAllow) {
    struct Case {
        const char* dragged;
        const char* target;
        QString scheme;  // empty: refused
    } cases[] = {
        {"r1", "r1", ""},
        {"g", "r3", ""},
        {"U", "t1", ""},
        {"UR", "f1a", ""},
        {"f1a", "t1", ""},
        {"r1", "f1a", ""},
        {"t1", "f2a", ""},
        {"r1", "t2", ""},
        {"t2", "U", ""},
        {"f1a", "t2", "t1(f1b(g(r3))),t2(f1a(r1,r2),f2a(v))||"},
        {"r1", "f2a", "t1(f1a(r2),f1b(g(r3))),t2(f2a(r1,v))||"},
        {"f1b", "f2a", "t1(f1a(r1,r2)),t2(f1b(g(r3)),f2a(v))||"},
        {"f1b", "f1a", "t1(f1b(g(r3)),f1a(r1,r2)),t2(f2a(v))||"},
        {"t2", "t1", "t2(f2a(v)),t1(f1a(r1,r2),f1b(g(r3)))||"},
        {"r2", "r3", "t1(f1a(r1),f1b(g(r2,r3))),t2(f2a(v))||"},
        {"r1", "v", "t1(f1a(r2),f1b(g(r3))),t2(f2a(r1,v))||"},
        {"f1a", "U", "t1(f1b(g(r3))),t2(f2a(v))|f1a|"},
        {"f2a", "UR", "t1(f1a(r1,r2),f1b(g(r3))),t2()|f2a|"},
        {"r1", "UR", "t1(f1a(r2),f1b(g(r3))),t2(f2a(v))||r1"},
    };
    for (const Case& c : cases) {
        Scheme s;
        // The check must leave the scheme alone and agree with the drop that follows, and a
        // refused drop has to leave the tree in its starting state.
        const bool allowed = CanDrop(s.schema, s[c.dragged], s[c.target]);
        EXPECT_EQ(allowed, !c.scheme.isEmpty()) << c.dragged << " on " << c.target;
        EXPECT_EQ(Drop(s.schema, s[c.dragged], s[c.target]), allowed);
        EXPECT_EQ(dump(s.schema), c.scheme.isEmpty() ? kStart : c.scheme) << c.dragged << " on " << c.target;
    }
}

TEST(SchemaEditing, GroupingKeepsTheOrderAndUngroupingGivesTheRangesBack) {
    Scheme s;
    // The group takes the place of its members in their own field and keeps their order.
    TRange* group = GroupRanges(s.schema, {static_cast<TRange*>(s["r1"]), static_cast<TRange*>(s["r2"])});
    ASSERT_NE(group, nullptr);
    group->SetCaption("n");
    EXPECT_EQ(dump(s.schema), "t1(f1a(n(r1,r2)),f1b(g(r3))),t2(f2a(v))||");
    // The result is the first of the freed ranges, which gives the caller something to select once
    // the group is gone.
    EXPECT_EQ(UngroupRanges({group}), s["r1"]);
    EXPECT_EQ(dump(s.schema), kStart);

    // a group in a group; the ungrouped children go to the first group's parent, in order
    TRange* inner = GroupRanges(s.schema, {static_cast<TRange*>(s["r3"])});
    inner->SetCaption("inner");
    EXPECT_EQ(dump(s.schema), "t1(f1a(r1,r2),f1b(g(inner(r3)))),t2(f2a(v))||");
    // Only one level is taken apart: g goes, while the inner group moves up to the field with r3
    // still in it.
    EXPECT_EQ(UngroupRanges({static_cast<TRange*>(s["g"])}), inner);
    EXPECT_EQ(dump(s.schema), "t1(f1a(r1,r2),f1b(inner(r3))),t2(f2a(v))||");
    // a table goes with its fields and their ranges
    DeleteItem(s["t1"]);
    EXPECT_EQ(dump(s.schema), "t2(f2a(v))||");
}

// The bounds read left, top, right, bottom. With Shift only the right or bottom edge moves, and a
// shrinking block stops at one column or row. Without Shift both edges move together, so the size
// is kept and the whole block stops at 1 or at 5. Even-numbered cases repeat the key on the result
// of the one before, where it can go no further.
TEST(SchemaEditing, ControlArrowsMoveAndShiftStretchesWithinTheGrid) {
    // a grid of 6 columns and rows: data cells 1..5
    struct Case {
        TCellRect from;
        int key;
        bool shift;
        TCellRect to;
    } cases[] = {
        {{2, 2, 3, 3}, Qt::Key_Left, true, {2, 2, 2, 3}},
        {{2, 2, 2, 3}, Qt::Key_Left, true, {2, 2, 2, 3}},
        {{2, 2, 3, 3}, Qt::Key_Up, true, {2, 2, 3, 2}},
        {{2, 2, 3, 2}, Qt::Key_Up, true, {2, 2, 3, 2}},
        {{2, 2, 4, 3}, Qt::Key_Right, true, {2, 2, 5, 3}},
        {{2, 2, 5, 3}, Qt::Key_Right, true, {2, 2, 5, 3}},
        {{2, 2, 3, 4}, Qt::Key_Down, true, {2, 2, 3, 5}},
        {{2, 2, 3, 5}, Qt::Key_Down, true, {2, 2, 3, 5}},
        {{2, 2, 3, 3}, Qt::Key_Left, false, {1, 2, 2, 3}},
        {{1, 2, 2, 3}, Qt::Key_Left, false, {1, 2, 2, 3}},
        {{2, 2, 3, 3}, Qt::Key_Up, false, {2, 1, 3, 2}},
        {{2, 1, 3, 2}, Qt::Key_Up, false, {2, 1, 3, 2}},
        {{3, 2, 4, 3}, Qt::Key_Right, false, {4, 2, 5, 3}},
        {{4, 2, 5, 3}, Qt::Key_Right, false, {4, 2, 5, 3}},
        {{2, 3, 3, 4}, Qt::Key_Down, false, {2, 4, 3, 5}},
        {{2, 4, 3, 5}, Qt::Key_Down, false, {2, 4, 3, 5}},
    };
    for (const Case& c : cases) {
        TImportSchema schema;
        TRange* r = schema.UnassignedRanges()->Areas().Add();
        r->SetBounds(c.from.Left, c.from.Top, c.from.Right, c.from.Bottom);
        // Starts as true so that a key blocked by the edge has to write false. Such a key still
        // counts as handled, hence the true result.
        bool changed = true;
        const Qt::KeyboardModifiers mods =
            Qt::ControlModifier | (c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_TRUE(BlockKey(*r, c.key, mods, 6, 6, changed));
        // For example, 2,2,3,3 moved left gives 1,2,2,3, and the same key again changes nothing.
        EXPECT_EQ(r->Bounds(), c.to) << c.key << " shift " << c.shift << " from " << c.from.Left << ","
                                     << c.from.Top << "," << c.from.Right << "," << c.from.Bottom;
        EXPECT_EQ(changed, !(c.from == c.to));
    }
    TImportSchema schema;
    TRange* r = schema.UnassignedRanges()->Areas().Add();
    bool changed = false;
    // An arrow without Control and a Control key that isn't an arrow are both left unhandled.
    EXPECT_FALSE(BlockKey(*r, Qt::Key_Left, Qt::ShiftModifier, 6, 6, changed));
    EXPECT_FALSE(BlockKey(*r, Qt::Key_A, Qt::ControlModifier, 6, 6, changed));
}

}  // namespace
