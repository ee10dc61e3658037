/*
 * Checks the scheme tree in memory, without opening a workbook or a table: tables hold fields,
 * fields hold ranges, and a range is a block of cells, a variable or a group of further ranges.
 * The tests build a small tree, then compare counts, reading order, names and found ranges with
 * values worked out by hand. Sheet sizes come in as text such as "Лист1$=5:120", 5 columns by 120
 * rows. Where anchors matter the order of calls does too: the size in force when a range is laid
 * out is its reference, and a later size moves its edges.
 */
#include "importscheme/ImportSchema.h"

#include <gtest/gtest.h>

namespace {

// The smallest tree to work on: one schema, one table, one field. Members are initialised in the
// order they are declared, so schema has to stay above table, and table above field.
struct Scheme {
    TImportSchema schema;
    TDataSetArea* table = schema.Areas().Add();
    TFieldArea* field = table->Areas().Add();

    // Appends a block to the field, both ends included: 1, 1, 2, 3 is two columns of three rows, 6
    // cells. A test that needs a reference sheet size has to call SetDataBounds before this.
    TRange* block(int left, int top, int right, int bottom, const QString& sheet = "Лист1$") {
        TRange* r = field->Areas().Add();
        r->SetBounds(left, top, right, bottom);
        r->SetSourceDataSetName(sheet);
        return r;
    }
    // A variable reads no cells, so its repeat count alone gives its number of values.
    TRange* variable(int repeat) {
        TRange* r = field->Areas().Add();
        r->SetKind(rkVariable);
        r->SetRepeatCount(repeat);
        return r;
    }
};

// Values are the cells of one pass times the repeat count, and the cycle is one pass. A new range
// already counts as one cell, at 0, 0, so it adds 1 to the field's total below.
TEST(ImportSchema, CountsAndCyclesOfEveryKindOfSource) {
    Scheme s;
    TRange* fresh = s.field->Areas().Add();
    EXPECT_EQ(fresh->Bounds(), (TCellRect{0, 0, 0, 0}));
    EXPECT_EQ(fresh->ValueCount(), 1);
    EXPECT_EQ(fresh->CellAt(0), (TCell{0, 0}));

    // Zero repeats give no values, yet the cycle stays at the 3 cells of the block.
    TRange* none = s.block(1, 1, 1, 3);
    none->SetRepeatCount(0);
    TRange* var = s.variable(3);
    // 2 columns by 3 rows make a cycle of 6, and two passes make 12 values.
    TRange* block = s.block(1, 1, 2, 3);
    block->SetRepeatCount(2);
    TRange* emptyGroup = s.field->Areas().Add();
    emptyGroup->SetKind(rkGroup);

    struct Case {
        const char* what;
        TRange* range;
        int values;
        int cycle;
    } cases[] = {{"no repeats", none, 0, 3},
                 {"variable", var, 3, 3},
                 {"2 x 3 block twice", block, 12, 6},
                 {"empty group", emptyGroup, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.range->ValueCount(), c.values) << c.what;
        EXPECT_EQ(c.range->CycleLength(), c.cycle) << c.what;
    }
    // A field's ranges follow one another, so their counts add up in the order they were added: 16
    // in all.
    EXPECT_EQ(s.field->ValueCount(), 1 + 0 + 3 + 12 + 0);
    // With a single field the table has nothing longer to wait for, so both cycles agree.
    EXPECT_EQ(s.table->CycleLength(), s.field->CycleLength());
}

// The members have 2 and 3 cells. Side by side, the longer one sets the cycle: 3, and 6 values
// over two repeats. With gtToCol they are read one after another: 2 + 3 = 5, and 10 values over
// two repeats.
TEST(ImportSchema, GroupJoinsSideBySideOrOneAfterAnother) {
    Scheme s;
    TRange* group = s.field->Areas().Add();
    group->SetKind(rkGroup);
    group->Areas().Add()->SetBounds(1, 1, 1, 2);
    group->Areas().Add()->SetBounds(2, 1, 2, 3);
    group->SetRepeatCount(2);
    EXPECT_EQ(group->ValueCount(), 6);
    EXPECT_EQ(group->CycleLength(), 3);
    group->SetGroupType(gtToCol);
    EXPECT_EQ(group->ValueCount(), 10);
    EXPECT_EQ(group->CycleLength(), 5);
}

// The block is 3 columns by 5 rows, 15 cells, read from its bottom right corner. By rows the
// column changes first, so cell 3 is back at column 4, one row up. CellAt computes a place from
// its index and NextCell steps from the cell before; the loop holds both to the same path.
TEST(ImportSchema, ReadingOrderWalksTheBlock) {
    Scheme s;
    TRange* r = s.block(2, 5, 4, 9);
    r->SetReadOrder(rdbRows);
    r->SetHrzReadDirection(rdhRightToLeft);
    r->SetVrtReadDirection(rdvBottomToTop);
    const TCell expected[] = {{4, 9}, {3, 9}, {2, 9}, {4, 8}};
    TCell walked = r->FirstCell();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(r->CellAt(k), expected[k]) << k;
        EXPECT_EQ(walked, expected[k]) << k;
        walked = r->NextCell(walked);
    }
    EXPECT_EQ(r->LastCell(), (TCell{2, 5}));
    // Indexes start at 0, so the last of the 15 cells is 14.
    EXPECT_EQ(r->CellAt(14), (TCell{2, 5}));

    // By columns the row changes first: cell 1 is one row up, and after the 5 rows of column 4,
    // cell 5 starts column 3 at the bottom.
    r->SetReadOrder(rdbColumns);
    EXPECT_EQ(r->CellAt(1), (TCell{4, 8}));
    EXPECT_EQ(r->CellAt(5), (TCell{3, 9}));
}

TEST(ImportSchema, AnchorsFollowTheSheetSize) {
    // An anchored edge keeps its distance from that side of the sheet. In "right moves" column 5
    // of 6 lies one short of the edge, so on 9 columns it becomes 8. With left anchored as well
    // only the right edge moves: 4 of 6 becomes 7 of 9 while the left stays at 2. A sheet without
    // a size on record when the block was laid out has no reference, and the block stays where it
    // was.
    struct Case {
        const char* what;
        TAnchors anchors;
        TCellRect laidOut;
        const char* boundsThen;
        const char* boundsNow;
        TCellRect expected;
    } cases[] = {
        {"bottom stretches",
         anchor(akLeft) | anchor(akTop) | anchor(akBottom),
         {1, 2, 1, 120},
         "Лист1$=5:120",
         "Лист1$=5:80",
         {1, 2, 1, 80}},
        {"right moves",
         anchor(akRight) | anchor(akTop),
         {5, 1, 5, 3},
         "Лист1$=6:10",
         "Лист1$=9:10",
         {8, 1, 8, 3}},
        {"left and right stretch",
         anchor(akLeft) | anchor(akRight) | anchor(akTop),
         {2, 1, 4, 1},
         "Лист1$=6:10",
         "Лист1$=9:10",
         {2, 1, 7, 1}},
        // centre 1 + 2 div 2 = 2, on 5 of 4 columns 2.5 rounds to 3, less 2 div 2
        {"centre keeps its place", anchor(akTop), {1, 1, 2, 1}, "Лист1$=4:10", "Лист1$=5:10", {2, 1, 3, 1}},
        {"left and top stay", kDefaultAnchors, {1, 2, 1, 120}, "Лист1$=5:120", "Лист1$=5:80", {1, 2, 1, 120}},
        {"sheet not listed",
         anchor(akLeft) | anchor(akTop) | anchor(akBottom),
         {1, 2, 1, 120},
         "Другой$=5:120",
         "Лист1$=5:80",
         {1, 2, 1, 120}},
        {"sheet names without case",
         anchor(akLeft) | anchor(akTop) | anchor(akBottom),
         {1, 2, 1, 120},
         "лист1$=5:120",
         "ЛИСТ1$=5:80",
         {1, 2, 1, 80}},
    };
    for (const Case& c : cases) {
        Scheme s;
        // The first size has to be in place before the block is laid out and anchored, since the
        // later adjustment is measured from it.
        s.schema.SetDataBounds(c.boundsThen);
        TRange* r = s.block(c.laidOut.Left, c.laidOut.Top, c.laidOut.Right, c.laidOut.Bottom);
        r->SetAnchors(c.anchors);
        s.schema.SetDataBounds(c.boundsNow);
        // A new size is applied to the ranges by this call, which works from the reference size
        // and not from the size before.
        s.schema.AdjustRanges();
        EXPECT_EQ(r->Bounds(), c.expected) << c.what;
        // the references stay: adjusting again to the first size gives the block back
        s.schema.SetDataBounds(c.boundsThen);
        s.schema.AdjustRanges();
        EXPECT_EQ(r->Bounds(), c.laidOut) << c.what;
    }
}

// 2.5 goes to 3 and -2.5 to -3, whichever factor carries the sign, while 7 / 3 goes down to 2. In
// the last line the product is 6000000000, more than 32 bits hold, so it has to be formed in a
// wider type before the division.
TEST(ImportSchema, MulDivRoundsHalvesAwayFromZero) {
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(5, -1, 2), -3);
    EXPECT_EQ(MulDiv(7, 1, 3), 2);
    EXPECT_EQ(MulDiv(2000000000, 3, 4), 1500000000);
}

// Two ways for a new size to reach a range: setting its sheet name, even to the same name, and
// AdjustRanges. The second passes over ranges held as unassigned.
TEST(ImportSchema, NewSheetNameAppliesAnchorsAndHoldersAreNotAdjusted) {
    Scheme s;
    s.schema.SetDataBounds("Лист1$=5:120;Лист2$=5:80");
    TRange* r = s.block(1, 2, 1, 120);
    r->SetAnchors(anchor(akLeft) | anchor(akTop) | anchor(akBottom));
    s.schema.SetDataBounds("Лист1$=5:80;Лист2$=5:80");
    // The block ended on the last of 120 rows; the sheet now has 80, so its bottom follows to 80
    // without a call to AdjustRanges.
    r->SetSourceDataSetName("Лист1$");
    EXPECT_EQ(r->Bottom(), 80);

    TRange* loose = s.schema.UnassignedRanges()->Areas().Add();
    loose->SetBounds(1, 2, 1, 80);
    loose->SetSourceDataSetName("Лист1$");
    loose->SetAnchors(anchor(akLeft) | anchor(akTop) | anchor(akBottom));
    // The update replaces the whole list, so Лист2$ is gone from the text. An entry with a space
    // in its name is quoted as a whole, size included.
    s.schema.UpdateDataBounds({{"Лист1$", 5, 40}, {"Лист 2$", 3, 7}});
    EXPECT_EQ(s.schema.DataBounds(), "Лист1$=5:40;\"Лист 2$=3:7\"");
    s.schema.AdjustRanges();
    EXPECT_EQ(r->Bottom(), 40);
    // The loose range has the same anchors and sheet as r and would also end at 40 if the holder
    // were adjusted.
    EXPECT_EQ(loose->Bottom(), 80);
    // Sheet sizes are looked up without regard to case.
    EXPECT_EQ(s.schema.SheetSize("лист 2$"), (TCell{3, 7}));
}

TEST(ImportSchema, SettersAndTheirEffects) {
    Scheme s;
    s.schema.SetDataBounds("Лист1$=5:120");
    TRange* r = s.block(1, 2, 1, 120);
    r->SetAnchors(anchor(akLeft) | anchor(akTop) | anchor(akBottom));
    // equal bounds record nothing: the references of 120 rows stay
    s.schema.SetDataBounds("Лист1$=5:80");
    // Had this call taken 80 rows as the new reference, the adjustment below would find no change
    // in size and leave the bottom at 120.
    r->SetBounds(1, 2, 1, 120);
    s.schema.AdjustRanges();
    EXPECT_EQ(r->Bottom(), 80);

    // Turning a block into a variable drops its cells and its sheet name, so nothing of the old
    // source is left behind.
    r->SetKind(rkVariable);
    EXPECT_EQ(r->Bounds(), (TCellRect{}));
    EXPECT_TRUE(r->SourceDataSetName().isEmpty());

    TPreprocessRules rules;
    rules.CutLeft = 2;
    rules.Prefix = "x";
    r->SetPreprocessRules(rules);
    // The range keeps its own copy of the rules; changing the local ones afterwards does not reach
    // it.
    rules.CutLeft = 5;
    EXPECT_EQ(r->PreprocessRules().CutLeft, 2);

    TRange* group = s.field->Areas().Add();
    group->SetKind(rkGroup);
    group->Areas().Add()->SetCaption("child");
    TRange* copy = s.field->Areas().Add();
    // Assign copies the members too: the copy gets a child of its own with the same caption, not a
    // pointer to the group's child.
    copy->Assign(*group);
    EXPECT_EQ(copy->Areas().Count(), 1);
    EXPECT_EQ(copy->Areas().Items(0)->Caption(), "child");
    EXPECT_NE(copy->Areas().Items(0), group->Areas().Items(0));
}

// A range without a caption is named by its kind and its place among its siblings, counted from 1
// over all kinds together: the variable is 2 and the group 3, though each is the first of its
// kind. A full name puts the group's name before the member's.
TEST(ImportSchema, DisplayNamesAndDescriptions) {
    Scheme s;
    TRange* block = s.block(1, 2, 3, 4);
    TRange* var = s.variable(1);
    var->SetStartValue("7");
    var->SetStep(2);
    TRange* group = s.field->Areas().Add();
    group->SetKind(rkGroup);
    TRange* inner = group->Areas().Add();
    s.field->SetFieldSize(50);
    s.field->SetFieldType(vcl::ftString);

    EXPECT_EQ(block->GetDisplayName(), "область 1");
    EXPECT_EQ(var->GetDisplayName(), "переменная 2");
    EXPECT_EQ(group->GetDisplayName(), "группа 3");
    EXPECT_EQ(inner->FullName(), "группа 3.область 1");
    EXPECT_EQ(s.field->GetDisplayName(), "поле 1)");
    EXPECT_EQ(s.table->GetDisplayName(), "таблица 1");
    EXPECT_EQ(block->Describe(), "Область \"область 1\" (1:2 X 3:4  №:1)");
    EXPECT_EQ(var->Describe(), "Переменная \"переменная 2\" (V:7 S:2 №:2)");
    EXPECT_EQ(group->Describe(), "Группа \"группа 3\" (R:1 №:3)");
    // A field name takes the place of the numbered default, in the description as well.
    s.field->SetFieldName("FV32");
    EXPECT_EQ(s.field->GetDisplayName(), "FV32");
    EXPECT_EQ(s.field->Describe(), "Поле \"FV32\" (FV32 I:0 T:String S:50 P:0)");
    s.table->SetDataSetName("C:\\IMPORT\\GOODS.DBF");
    EXPECT_EQ(s.table->Describe(), "Таблица \"C:\\IMPORT\\GOODS.DBF\" (C:\\IMPORT\\GOODS.DBF)");
    // The caption goes before the dataset name, which was the display name until now.
    s.table->SetCaption("товары");
    EXPECT_EQ(s.table->GetDisplayName(), "товары");
}

// Entries are joined with semicolons. One that holds a space, a semicolon or a quote is quoted,
// with inner quotes doubled. A list of one empty entry is written as two quotes, which keeps it
// apart from an empty list.
TEST(ImportSchema, DelimitedTextOfTheExtendedProperties) {
    struct Case {
        QStringList entries;
        QString text;
    } written[] = {
        {{"TableType=ttSXFOX", "Translated=TRUE"}, "TableType=ttSXFOX;Translated=TRUE"},
        {{"a b", "c;d", "e\"f"}, "\"a b\";\"c;d\";\"e\"\"f\""},
        {{""}, "\"\""},
        {{}, ""},
    };
    for (const Case& c : written) {
        Scheme s;
        // The table turns entries into text and the field turns that text back, so each case is
        // checked in both directions.
        s.table->ExtendedPropsList().addStrings(c.entries);
        EXPECT_EQ(s.table->ExtendedProps(), c.text);
        s.field->SetExtendedProps(c.text);
        EXPECT_EQ(s.field->ExtendedPropsList().toStringList(), c.entries) << c.text.toStdString();
    }
    // Reading is looser than writing: an unquoted space also separates entries, blanks around an
    // entry are dropped, and a semicolon at the end adds an empty entry.
    struct Read {
        QString text;
        QStringList entries;
    } read[] = {{"a b;c", {"a", "b", "c"}}, {"a;", {"a", ""}}, {"  a ; b", {"a", "b"}}};
    for (const Read& c : read) {
        Scheme s;
        s.table->SetExtendedProps(c.text);
        EXPECT_EQ(s.table->ExtendedPropsList().toStringList(), c.entries) << c.text.toStdString();
    }
    Scheme s;
    s.table->SetExtendedProps("TableType=ttSXFOX;Translated=TRUE");
    // Keys are found without regard to case.
    EXPECT_EQ(s.table->ExtendedPropsList().value("tabletype"), "ttSXFOX");
}

TEST(ImportSchema, MovingAndTheHolders) {
    Scheme s;
    EXPECT_EQ(s.schema.UnassignedTable()->Caption(), "Неприсоединенные поля");
    EXPECT_EQ(s.schema.UnassignedRanges()->Caption(), "Неприсоединенные области");
    EXPECT_TRUE(s.schema.UnassignedTable()->ExtendedProps().isEmpty());

    TRange* a = s.block(1, 1, 1, 1);
    TRange* group = s.field->Areas().Add();
    group->SetKind(rkGroup);
    // Inside the group the range's parent is the group, while its owner field is still the field
    // above that.
    a->MoveTo(group);
    EXPECT_EQ(a->ParentArea(), group);
    EXPECT_EQ(a->OwnerFieldArea(), s.field);
    EXPECT_EQ(a->Schema(), &s.schema);
    group->MoveTo(a);  // a group does not go inside its own member
    EXPECT_EQ(group->ParentArea(), s.field);

    TImportSchema other;
    TFieldArea* otherField = other.Areas().Add()->Areas().Add();
    // The group takes its member along, so a, which was not moved itself, now answers with the
    // other schema.
    group->MoveTo(otherField);
    EXPECT_EQ(a->Schema(), &other);
    EXPECT_TRUE(s.field->Areas().isEmpty());

    // The list names both the group and its own member. Each becomes an entry of the holder, which
    // makes two, and the list comes back empty.
    std::vector<TRange*> list{a, group};
    other.MoveAllToUnassigned(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(other.UnassignedRanges()->Areas().Count(), 2);

    TFieldArea* loose = s.schema.UnassignedTable()->Areas().Add();
    loose->MoveTo(s.table);
    EXPECT_EQ(s.table->Areas().Count(), 2);
    s.table->MoveTo(s.field);  // tables stay
    EXPECT_EQ(s.schema.Areas().Count(), 1);

    // a place in the collection, ends taken for places beyond them
    TFieldArea* second = s.table->Areas().Items(1);
    second->SetIndex(0);
    EXPECT_EQ(s.table->Areas().Items(0), second);
    second->SetIndex(7);
    EXPECT_EQ(second->Index(), 1);
    second->SetIndex(-3);
    EXPECT_EQ(second->Index(), 0);
}

// Records count from 1. The first block fills records 1 to 3, so the group starts at 4, and so
// does its first member. A list without an owner field has no records to count, and the answer is
// 0.
TEST(ImportSchema, FirstRecordOfARange) {
    Scheme s;
    TRange* a = s.block(1, 1, 1, 3);
    TRange* group = s.field->Areas().Add();
    group->SetKind(rkGroup);
    TRange* inner = group->Areas().Add();
    group->Areas().Add()->SetBounds(2, 1, 2, 2);
    EXPECT_EQ(a->FirstRecordOf(), 1);
    EXPECT_EQ(group->FirstRecordOf(), 4);
    EXPECT_EQ(inner->FirstRecordOf(), 4);
    EXPECT_EQ(s.schema.UnassignedRanges()->Areas().Add()->FirstRecordOf(), 1);
    TRangeList bare(nullptr, nullptr);
    EXPECT_EQ(bare.Add()->FirstRecordOf(), 0);
}

// Only ranges on the asked sheet count: otherSheet also covers cell 2, 2 but is not found. Sheet
// names are compared without case, and for a group it is the member that is returned.
TEST(ImportSchema, FindingRangesAtACell) {
    Scheme s;
    TRange* a = s.block(1, 1, 2, 2);
    TRange* group = s.field->Areas().Add();
    group->SetKind(rkGroup);
    TRange* inner = group->Areas().Add();
    inner->SetBounds(2, 2, 3, 3);
    inner->SetSourceDataSetName("Лист1$");
    TRange* otherSheet = s.block(1, 1, 5, 5, "Лист2$");
    TRange* loose = s.schema.UnassignedRanges()->Areas().Add();
    loose->SetBounds(2, 2, 2, 2);
    loose->SetSourceDataSetName("ЛИСТ1$");
    TDataSetArea* second = s.schema.Areas().Add();
    TRange* later = second->Areas().Add()->Areas().Add();
    later->SetBounds(2, 2, 2, 2);
    later->SetSourceDataSetName("Лист1$");

    std::vector<TRange*> hits;
    s.schema.RangesAt("лист1$", 2, 2, hits);
    // The schema's tables come first, in their order, and the unassigned ranges last, although
    // loose was added before later.
    EXPECT_EQ(hits, (std::vector<TRange*>{a, inner, later, loose}));
    EXPECT_EQ(FindRangeAt(s.table, "Лист1$", 3, 3), inner);
    // The search stays below the area it is given: a covers cell 1, 1 but lies outside the group.
    EXPECT_EQ(FindRangeAt(group, "Лист1$", 1, 1), nullptr);
    EXPECT_EQ(FindRangeAt(s.field, "Лист2$", 4, 4), otherSheet);
    EXPECT_TRUE(group->ContainsCell(3, 3));
    EXPECT_TRUE(s.table->Intersects({3, 3, 9, 9}));
    // A variable's empty bounds are 0, 0, 0, 0, which must not pass for a block covering cell 0,
    // 0.
    EXPECT_FALSE(s.variable(1)->ContainsCell(0, 0));

    s.field->SetFieldName("FV32");
    EXPECT_EQ(FieldAreaByName(s.table, "FV32"), s.field);
    // Field names are compared with case, unlike sheet names.
    EXPECT_EQ(FieldAreaByName(s.table, "fv32"), nullptr);
}

TEST(ImportSchema, ValidationLinesInTheirOrder) {
    Scheme s;
    s.block(3, 1, 1, 1);  // right of left: empty
    TRange* group = s.field->Areas().Add();
    group->SetKind(rkGroup);
    group->Areas().Add()->SetBounds(3, 1, 1, 1);  // group members are the designer's to check
    s.schema.UnassignedRanges()->Areas().Add();
    s.schema.UnassignedTable()->Areas().Add();
    QStringList lines;
    s.schema.ValidateAll(lines);
    // Unassigned items are reported once for each sort, without looking into them: the nameless
    // field in the holder gets no line of its own. Then come the table, its field and that field's
    // empty block.
    EXPECT_EQ(lines, (QStringList{"- Схема содержит неприсоединенные области.",
                                  "- Схема содержит неприсоединенные поля.",
                                  "- Не указано имя таблицы \"таблица 1\"",
                                  "- Не указано имя поля \"поле 1)\"", "- Облать \"область 1\" пуста"}));
}

}  // namespace
