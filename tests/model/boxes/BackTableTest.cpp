/*
 * Checks back tables as parts of a document: rows are lists of NAME=VALUE pairs, saved as one
 * record per row with the pairs as NAME;VALUE lines in FIELD_DATA, and loaded back by document,
 * goods number, box and letter. The file tests prepare a TestDoc, fill its tables, hand an open
 * work area to save or load, and compare columns or pairs. Others use tables without an owner for
 * comparing and copying rows, binding controls and grid cells. Sheet numbers depend on which
 * tables of the document hold rows at that moment.
 */
#include "model/boxes/BackTable.h"

#include "BackTableTestSupport.h"
#include "model/tree/MemoValue.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using backtest::BackSheetTest;
using backtest::TestDoc;

namespace {

// Only the first separator changes, so a value may hold both signs: "NOTE=a;b=c" is stored as
// "NOTE;a;b=c", and loading turns the first ";" back. Replacing more than one would corrupt such
// values.
TEST(BackLines, StoredFormOnlyMovesTheFirstSeparatorOfAPair) {
    struct Case {
        QString pair, stored, loaded;
    } cases[] = {
        {u"G442=123"_s, u"G442;123"_s, u"G442=123"_s},
        {u"NOTE=a=b"_s, u"NOTE;a=b"_s, u"NOTE=a=b"_s},
        {u"NOTE=a;b"_s, u"NOTE;a;b"_s, u"NOTE=a;b"_s},
        {u"NOTE=a;b=c"_s, u"NOTE;a;b=c"_s, u"NOTE=a;b=c"_s},
        {u"=lead"_s, u"=lead"_s, u"=lead"_s},  // no name: stays as it is
        {u"no separator"_s, u"no separator"_s, u"no separator"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackLineToStored(c.pair), c.stored) << c.pair.toStdString();
        EXPECT_EQ(BackLineFromStored(c.stored), c.loaded) << c.pair.toStdString();
    }
    // A stored line whose only separator is ";" loads as a pair; one with "=" first is left alone.
    EXPECT_EQ(BackLineFromStored(u"G19;1"_s), u"G19=1"_s);
    // The "=" comes before the ";", so the line is already a pair and the ";" belongs to its
    // value.
    EXPECT_EQ(BackLineFromStored(u"A=b;c"_s), u"A=b;c"_s);
}

TEST_F(BackSheetTest, SaveAndLoad_RowsRoundTripWithTheirKeysAndMarks) {
    const int16_t area = openBackSheet();
    TestDoc doc;
    doc.prepare(2);
    TBackTable& table = *doc.item(2)->gr44;
    backtest::fillRows(table,
                       {{u"G4401=09"_s, u"NOTE=a;b=c"_s, u"G442=N 1"_s}, {u"G4401=05"_s, u"EQ=x=y"_s}});
    table.DataItem(2)->SkipPrint = true;
    backtest::fillRows(*doc.gr29, {{u"G29=10702000"_s}});
    // The item's table is saved before the document's, so records 1 and 2 are box 44 and record 3
    // is box 29. The columns below are read in that order.
    doc.item(2)->gr44->SaveToArchive(area);
    doc.gr29->SaveToArchive(area);

    EXPECT_EQ(column(area, "PR_GR"), (QStringList{u"44"_s, u"44"_s, u"29"_s}));
    // A table that belongs to the document itself writes goods number 0.
    EXPECT_EQ(column(area, "N_TOV"), (QStringList{u"2"_s, u"2"_s, u"0"_s}));
    EXPECT_EQ(column(area, "FIELD_NAME"), (QStringList{u"---"_s, u"---"_s, u"---"_s}));
    EXPECT_EQ(column(area, "SKIP_PRT"), (QStringList{u"F"_s, u"T"_s, u"F"_s}));
    EXPECT_EQ(column(area, "FIELD_LAST"), (QStringList{u"T"_s, u"T"_s, u"T"_s}));
    EXPECT_EQ(column(area, "FKOD_ARC"), (QStringList{u"000042"_s, u"000042"_s, u"000042"_s}));
    EXPECT_EQ(column(area, "FNZ"), (QStringList{u"0"_s, u"0"_s, u"0"_s}));
    // The document's table comes first among the tables with rows, the item's second.
    EXPECT_EQ(column(area, "ADDON_NO"), (QStringList{u"2"_s, u"2"_s, u"1"_s}));
    EXPECT_EQ(column(area, "ADDON_TIT")[0], table.AddonTitle);
    EXPECT_EQ(SplitTextLines(column(area, "FIELD_DATA")[0]),
              (QStringList{u"G4401;09"_s, u"NOTE;a;b=c"_s, u"G442;N 1"_s}));

    // A second document of the same shape loads the records, so the result can come only from the
    // file and not from rows still in memory.
    TestDoc again;
    again.prepare(2);
    TBackTable& loaded = *again.item(2)->gr44;
    loaded.LoadFromArchive(area, 0, 0);
    EXPECT_EQ(backtest::pairsOf(loaded), backtest::pairsOf(table));
    EXPECT_FALSE(loaded.DataItem(1)->SkipPrint);
    EXPECT_TRUE(loaded.DataItem(2)->SkipPrint);
    // The name is found whatever its case, and the value keeps both of its separators.
    EXPECT_EQ(loaded.DataItem(1)->GetField(u"note"_s), u"a;b=c"_s);
    // Item 1 and the other tables of item 2 find nothing of box 44 of item 2.
    again.item(1)->gr44->LoadFromArchive(area, 0, 0);
    again.item(2)->gr40->LoadFromArchive(area, 0, 0);
    // The records for box 44 of goods 2 must not reach another item or another box, since both are
    // part of the lookup.
    EXPECT_EQ(again.item(1)->gr44->RowCount(), 0);
    EXPECT_EQ(again.item(2)->gr40->RowCount(), 0);

    // Saving fewer rows leaves one record per row.
    backtest::fillRows(table, {{u"G4401=01"_s}});
    // Two records of this box and item are already stored. Saving one row must not leave the
    // second behind, or the load below would bring back two rows.
    table.SaveToArchive(area);
    loaded.ClearRows();
    loaded.LoadFromArchive(area, 0, 0);
    EXPECT_EQ(backtest::pairsOf(loaded), QStringList{u"G4401=01"_s});
}

TEST_F(BackSheetTest, AcceptRecord_FilterComparesValuesReadByTheLoadRule) {
    const std::string path = dir.file("ARCH_OB.DBF");
    // The table has no FIELD_LAST or SKIP_PRT field, so loading must manage without them.
    treetest::makeTable(path,
                        {{"FKOD_ARC", 'C', 6, 0},
                         {"PR_GR", 'C', 2, 0},
                         {"D_GR", 'C', 1, 0},
                         {"N_TOV", 'N', 3, 0},
                         {"FIELD_NAME", 'C', 10, 0},
                         {"FIELD_DATA", 'M', 10, 0}},
                        {{u"000007"_s, u"44"_s, u"*"_s, u"1"_s, u"---"_s, u"KIND;A\r\nNOTE;x;y"_s},
                         {u"000007"_s, u"44"_s, u"*"_s, u"1"_s, u"---"_s, u"KIND;A\r\nNOTE;x=y"_s},
                         {u"000007"_s, u"44"_s, u"*"_s, u"1"_s, u"---"_s, u"KIND;B\r\nNOTE;x;y\r\nEXTRA;1"_s},
                         {u"000007"_s, u"44"_s, u"*"_s, u"1"_s, u"---"_s, u"KIND;A\r\nEXTRA;"_s},
                         {u"000007"_s, u"44"_s, u"*"_s, u"1"_s, u"FV44M"_s, u"KIND=A\r\nNOTE=x;y"_s}});
    // The load looks records up by this key; for goods 1 it is "000007" + "001" + "44" + "*".
    const int16_t area = treetest::openTable(path, "OBTYPE", "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR");
    TestDoc doc;
    doc.prepare(1, u"000007"_s);
    TBackTable& table = *doc.item(1)->gr44;
    // Conditions are parted by "|" and must hold together; each is split at its first "=". For
    // "KIND=A|NOTE=x;y" records 1 and 5 remain: record 5 is stored with "=" but reads as the same
    // pairs, record 2 reads as x=y, record 3 has KIND B and record 4 has no NOTE. Values mind
    // case, so "KIND=a" finds nothing.
    struct Case {
        QString filter;
        QStringList notes;  // NOTE of the rows loaded, in order
    } cases[] = {
        {QString(), {u"x;y"_s, u"x=y"_s, u"x;y"_s, QString(), u"x;y"_s}},
        {u"NOTE=x;y"_s, {u"x;y"_s, u"x;y"_s, u"x;y"_s}},
        {u"KIND=A|NOTE=x;y"_s, {u"x;y"_s, u"x;y"_s}},
        {u"KIND=A|NOTE=x=y"_s, {u"x=y"_s}},
        // An empty value matches an empty or missing pair; a condition without a name is ignored.
        {u"KIND=A|EXTRA="_s, {u"x;y"_s, u"x=y"_s, QString(), u"x;y"_s}},
        {u"=whatever|KIND=B"_s, {u"x;y"_s}},
        {u"KIND=a"_s, {}},
    };
    for (const Case& c : cases) {
        table.RecordFilter = c.filter;
        // Rows of the previous filter must go first, or they could be counted as results of this
        // one.
        table.ClearRows();
        table.LoadFromArchive(area, 0, 0);
        QStringList notes;
        for (int i = 1; i <= table.RowCount(); ++i)
            notes << table.DataItem(i)->GetField(u"NOTE"_s);
        EXPECT_EQ(notes, c.notes) << c.filter.toStdString();
    }
}

TEST_F(BackSheetTest, AddonSheetNumber_CountsTablesWithRowsDocumentFirstThenItemByItem) {
    TestDoc doc;
    doc.prepare(3);
    EXPECT_EQ(doc.gr29->AddonSheetNumber(), 0);  // no rows
    backtest::fillRows(*doc.usl, {{u"A=1"_s}});
    backtest::fillRows(*doc.item(1)->gr44, {{u"A=1"_s}});
    backtest::fillRows(*doc.item(3)->info, {{u"A=1"_s}});
    backtest::fillRows(*doc.item(3)->gr40, {{u"A=1"_s}});
    // Only tables with rows take a number: usl of the document is 1, item 1 takes 2, empty item 2
    // takes none, and item 3 goes on with 3 and 4.
    EXPECT_EQ(doc.usl->AddonSheetNumber(), 1);
    EXPECT_EQ(doc.item(1)->gr44->AddonSheetNumber(), 2);
    // Within an item the list runs in key order: "313" before "40*".
    EXPECT_EQ(doc.item(3)->info->AddonSheetNumber(), 3);
    EXPECT_EQ(doc.item(3)->gr40->AddonSheetNumber(), 4);
    EXPECT_EQ(doc.item(2)->gr44->AddonSheetNumber(), 0);

    // A table outside any document has no sheet, and a table leaves its list when it goes.
    TBackTable loose(u"loose"_s, QString(), 3, nullptr, {u"X"_s}, u"31"_s, u"*"_s);
    backtest::fillRows(loose, {{u"A=1"_s}});
    EXPECT_EQ(loose.AddonSheetNumber(), 0);
    // This list, unlike the numbering, includes tables without rows: cars and gr44 of item 3 were
    // never filled.
    EXPECT_EQ(BackSheetTables(doc.item(3)), (QList<TBackTable*>{doc.item(3)->cars, doc.item(3)->info,
                                                                doc.item(3)->gr40, doc.item(3)->gr44}));
    EXPECT_EQ(FindBackSheetTable(&doc, u"29*"_s), doc.gr29);
    delete doc.gr29;
    // The document keeps a plain pointer, which would dangle after the delete.
    doc.gr29 = nullptr;
    EXPECT_EQ(FindBackSheetTable(&doc, u"29*"_s), nullptr);
}

TEST(BackDataItem, PairOperationsFollowTheNameValueList) {
    TBackTable table(u"t"_s, QString(), 3, nullptr, {u"X"_s}, u"44"_s, u"*"_s);
    backtest::fillRows(table, {{u"N_TOV=1"_s, u"G442=A "_s, u"G443=01.02.2024"_s},
                               {u"N_TOV=2"_s, u"G442=B"_s, u"G445=x"_s}});
    TBackDataItem& first = *table.DataItem(1);
    TBackDataItem& second = *table.DataItem(2);
    // Only reading through GetField trims; the pair keeps its blank, as GetTextStr shows below.
    EXPECT_EQ(first.GetField(u"G442"_s), u"A"_s);  // trailing blanks go
    EXPECT_EQ(first.GetField(u"NONE"_s), QString());
    EXPECT_EQ(first.FieldName(1), u"G442"_s);
    // Positions count from 0, so 3 is past the last of three pairs and gives an empty name instead
    // of failing.
    EXPECT_EQ(first.FieldName(3), QString());
    EXPECT_EQ(first.GetTextStr(), u"N_TOV=1\r\nG442=A \r\nG443=01.02.2024\r\n"_s);

    // SameFields compares both ways, blanks around removed, outside the exclusion list.
    struct Same {
        QStringList a, b;
        QString excluded;
        bool same;
    } sames[] = {
        {{u"A=1"_s, u"B= 2 "_s}, {u"B=2"_s, u"A=1"_s}, QString(), true},
        {{u"A=1"_s}, {u"A=1"_s, u"B=2"_s}, QString(), false},
        {{u"A=1"_s}, {u"A=1"_s, u"B=2"_s}, u"C, B"_s, true},
        {{u"A=1"_s, u"G442=x"_s}, {u"A=1"_s, u"G442=y"_s}, u"G442"_s, true},
        {{u"A=1"_s}, {u"A=2"_s}, u"B"_s, false},
    };
    // The second case fails because B exists on one side only; excluding B makes the same rows
    // equal. The blank after the comma in "C, B" does not matter, nor does the order of the pairs.
    for (const Same& s : sames) {
        TBackDataItem a(u"a"_s, nullptr), b(u"b"_s, nullptr);
        a.SetPairs(s.a);
        b.SetPairs(s.b);
        EXPECT_EQ(a.SameFields(&b, s.excluded), s.same) << s.a.join(u',').toStdString();
    }
    EXPECT_FALSE(first.SameFields(nullptr, QString()));

    // CopyFields with kept names keeps the row's own N_TOV and takes the rest from the source.
    first.CopyFields(&second, u"N_TOV"_s);
    // G443 is gone: a pair that is neither kept by name nor present in the source does not survive
    // the copy.
    EXPECT_EQ(first.Pairs(), (QStringList{u"N_TOV=1"_s, u"G442=B"_s, u"G445=x"_s}));
    second.SkipPrint = true;
    // With no kept names the row becomes a full copy, its own N_TOV included, and the print flag
    // comes along.
    first.CopyFields(&second, QString());
    EXPECT_EQ(first.Pairs(), second.Pairs());
    EXPECT_TRUE(first.SkipPrint);
    // Here the list means the opposite of the one in CopyFields: it names the pairs that are not
    // taken from the source.
    TBackDataItem* added = table.AddRowFrom(&second, u"G445"_s);
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(added->Pairs(), (QStringList{u"N_TOV=2"_s, u"G442=B"_s}));

    // An empty value removes the pair; a row of unnamed lines only counts as empty.
    added->SetField(u"g442"_s, QString());
    added->SetField(u"N_TOV"_s, u"7"_s);
    EXPECT_EQ(added->Pairs(), QStringList{u"N_TOV=7"_s});
    // The list is an upper limit: G442 may be missing from the row, but a pair outside the list,
    // such as N_TOV in the next check, makes the answer false.
    EXPECT_TRUE(added->HasOnlyFields(u"N_TOV,G442"_s));
    EXPECT_FALSE(added->HasOnlyFields(u"G442"_s));
    TBackDataItem unnamed(u"u"_s, nullptr);
    unnamed.SetPairs({u"free text"_s, u"=x"_s});
    EXPECT_TRUE(unnamed.IsEmptyRow());
    EXPECT_FALSE(added->IsEmptyRow());
}

// A control is matched by its object name, "dbe" followed by the name of the pair. The line
// without a name has no control to go to and must not disturb the binding.
TEST(BackDataItem, BindControls_EachPairShowsInItsControl) {
    TBackTable table(u"t"_s, QString(), 3, nullptr, {u"X"_s}, u"44"_s, u"*"_s);
    backtest::fillRows(table, {{u"G442=N-1"_s, u"G443=01.02.2024"_s, u"free line"_s}});
    QWidget form;
    auto* number = new QLineEdit(&form);
    number->setObjectName(u"dbeG442"_s);
    auto* date = new QLineEdit(&form);
    date->setObjectName(u"dbeG443"_s);
    table.DataItem(1)->BindControls(&form);
    EXPECT_EQ(number->text(), u"N-1"_s);
    EXPECT_EQ(date->text(), u"01.02.2024"_s);
    // The values made for the binding are gone again; the row keeps only its pairs.
    EXPECT_EQ(table.DataItem(1)->ChildCount(), 0);
}

TEST(BackTableGrid, ColumnDescriptorsAndCells) {
    TBackTable table(u"t"_s, QString(), 3, nullptr, {u"X"_s}, u"40"_s, u"*"_s);
    // The column settings are parallel lists parted by "|", except types and alignments, which
    // take one letter per column. The bad entries in the third column are there for the error
    // checks.
    table.ColumnTitles = u"Таможня|Дата|Номер"_s;
    table.ColumnLengths = u"8|10|0"_s;
    table.ColumnTypes = u"CDx"_s;
    table.ColumnMasks = u"99999999||"_s;
    table.ColumnAlignments = u"LRZ"_s;
    table.ColumnFields = u"G40_1|G40_2|"_s;
    table.ColCount = 3;
    EXPECT_EQ(table.ColumnCount(), 3);
    EXPECT_EQ(table.FixedColumnCount(), 0);
    EXPECT_EQ(table.GetColumnTitle(1), u"Дата"_s);
    EXPECT_EQ(table.GetColumnMaxLength(1), 10);
    EXPECT_EQ(table.GetColumnDataType(0), 0);
    EXPECT_EQ(table.GetColumnDataType(1), 14);
    // An unknown type letter falls back to 0, the same as C, while a column past the end of the
    // string throws.
    EXPECT_EQ(table.GetColumnDataType(2), 0);
    EXPECT_EQ(table.GetColumnMask(0), u"99999999"_s);
    EXPECT_EQ(table.GetColumnAlignment(0), Qt::AlignLeft);
    EXPECT_EQ(table.GetColumnAlignment(1), Qt::AlignRight);
    EXPECT_THROW(table.GetColumnTitle(3), EAbstractError);
    EXPECT_THROW(table.GetColumnMaxLength(2), EAbstractError);  // not above 0
    EXPECT_THROW(table.GetColumnDataType(3), EAbstractError);
    EXPECT_THROW(table.GetColumnAlignment(2), EAbstractError);  // not L, R or C
    table.ColumnMasks.clear();
    // With the whole list empty even column 0 has no entry, and that is an error rather than an
    // empty mask.
    EXPECT_THROW(table.GetColumnMask(0), EAbstractError);
    try {
        table.CellButtonClick(0);
        // Reached only if the click returns quietly; the base class must throw, so a table with
        // cell buttons has to supply its own action.
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), u"Метод TBackTable.RunClass() должен быть перекрыт!"_s);
    }

    // The table was never filled, yet row 1 can be asked for: it is the blank row kept for entry.
    // Column 1 maps to the second name in ColumnFields, so the text is stored as the pair G40_2.
    TBackDataItem* blank = table.DataItem(1);
    blank->SetCellText(1, u"01.02.2024"_s);
    EXPECT_EQ(table.RowCount(), 1);  // the blank row took data and a new one follows
    EXPECT_TRUE(blank->New);
    EXPECT_EQ(blank->Pairs(), QStringList{u"G40_2=01.02.2024"_s});
    EXPECT_EQ(table.DataItem(1)->GetCellText(1), u"01.02.2024"_s);
    // ColumnFields ends with "|", so column 2 has an empty field name and its cell cannot be read.
    EXPECT_THROW(table.DataItem(1)->GetCellText(2), EAbstractError);
}

TEST_F(BackSheetTest, OwnerNumber_ItemNumberOrTheFirstValueOfTheRowAbove) {
    TestDoc doc;
    doc.prepare(2);
    EXPECT_EQ(doc.gr29->OwnerNumber(), 0);
    EXPECT_EQ(doc.item(2)->gr44->OwnerNumber(), 2);
    // A table kept in a row of another table takes that row's first value.
    TBackTable& outer = *doc.item(2)->info;
    TRowObject* row = outer.Row(1);
    auto* number = new TValue(u"Num"_s, row, {u"NUM"_s});
    number->SetText(u"17"_s);
    // The owner is a row and not an item, so the number comes from the text of the first value,
    // "17". The table is declared after doc and so goes before the tree that holds its owner.
    TBackTable inner(u"inner"_s, QString(), 3, row, {u"X"_s}, u"31"_s, u"9"_s);
    EXPECT_EQ(inner.OwnerNumber(), 17);
}

TEST_F(BackSheetTest, ValueCorrectionForm_KNamesAndTheGoodsNumberPair) {
    // The argument names the field that holds the document's code on this form; it takes the place
    // of FKOD_ARC, as the NUM_KTS column below shows.
    const int16_t area = openBackSheet("NUM_KTS");
    TestDoc doc(14);
    doc.prepare(1);
    EXPECT_EQ(BackFieldName(doc.item(1)->gr44, u"G4401"_s), u"K4401"_s);
    // An empty name stays empty and does not become a lone "K".
    EXPECT_EQ(BackFieldName(doc.item(1)->gr44, QString()), QString());
    TestDoc declaration(0);
    EXPECT_EQ(BackFieldName(declaration.gr29, u"G4401"_s), u"G4401"_s);

    // The number differs from the item's position, 1, so the K32 pair shows that saving takes the
    // text of the number value. The pair is added to the stored text only.
    doc.item(1)->NumberValue()->SetText(u"5"_s);
    backtest::fillRows(*doc.item(1)->gr44, {{u"K4401=01"_s}});
    doc.item(1)->gr44->SaveToArchive(area);
    EXPECT_EQ(SplitTextLines(column(area, "FIELD_DATA")[0]), (QStringList{u"K4401;01"_s, u"K32;5"_s}));
    EXPECT_EQ(column(area, "NUM_KTS"), QStringList{u"000042"_s});
    // The row itself keeps its pairs.
    EXPECT_EQ(doc.item(1)->gr44->DataItem(1)->Pairs(), QStringList{u"K4401=01"_s});
}

TEST_F(BackSheetTest, LoadFromTable_FieldsBecomePairsAndSkipPrintTheFlag) {
    const std::string path = dir.file("CARS.DBF");
    treetest::makeTable(path, {{"NTRANS", 'C', 10, 0}, {"OBEM", 'N', 6, 0}, {"SKIP_PRT", 'L', 1, 0}},
                        {{u"  А123  "_s, u"1500"_s, u"T"_s}, {u"В456"_s, u"2000"_s, u"F"_s}});
    const int16_t area = treetest::openTable(path);
    TBackTable table(u"t"_s, QString(), 3, nullptr, {u"X"_s}, u"31"_s, u"*"_s);
    // This row must be gone after the load, which replaces the rows instead of adding to them.
    backtest::fillRows(table, {{u"OLD=1"_s}});
    table.LoadFromTable(area);
    // Text values lose the blanks on both sides, and SKIP_PRT is missing from the pairs because it
    // goes into the row's flag.
    EXPECT_EQ(backtest::pairsOf(table),
              (QStringList{u"NTRANS=А123&OBEM=1500"_s, u"NTRANS=В456&OBEM=2000"_s}));
    EXPECT_TRUE(table.DataItem(1)->SkipPrint);
    EXPECT_FALSE(table.DataItem(2)->SkipPrint);
}

TEST_F(BackSheetTest, AssignCopiesRowsOfAnyBackTable) {
    TBackTable source(u"s"_s, QString(), 3, nullptr, {u"X"_s}, u"40"_s, u"*"_s);
    // The two tables are of different classes, so Assign must work through what back tables share.
    // The row C=3 has to disappear, and the print flag must travel with its row.
    TBack40Table target(u"t"_s, QString(), 3, nullptr, {u"X"_s}, u"40"_s, u"*"_s);
    backtest::fillRows(source, {{u"A=1"_s}, {u"B=2"_s}});
    source.DataItem(2)->SkipPrint = true;
    backtest::fillRows(target, {{u"C=3"_s}});
    target.Assign(&source);
    EXPECT_EQ(backtest::pairsOf(target), (QStringList{u"A=1"_s, u"B=2"_s}));
    EXPECT_TRUE(target.DataItem(2)->SkipPrint);
}

}  // namespace
