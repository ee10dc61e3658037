/*
 * Checks how a scheme's tables turn raw sheets into records that can be walked like a dataset. A
 * table holds fields, a field holds ranges, and the ranges yield the field's values one after
 * another; the cells behind them come from the raw data on opening. The fixture builds small
 * schemes over one workbook, and most tests read a field back as text. The last test goes through
 * TSchemedDataBase, which fits the scheme to another workbook and opens a dataset for a table.
 */
#include "importscheme/SchemedData.h"

#include <gtest/gtest.h>

#include "Workbooks.h"

namespace {

// rows40.xls, sheet "Лист1$": row 1 a header, column A 1..39 in rows 2..40, column B a, b, c, a, ...
class SchemedData : public ::testing::Test {
  protected:
    // Only the file name is set here. Opening the dataset opens the raw data as well, so most
    // tests do not open the workbook themselves.
    SchemedData() {
        raw.SetFileName(workbook("rows40.xls"));
        dataset.SetDataSetArea(table);
        dataset.SetRawData(&raw);
    }

    TFieldArea* field(const QString& name, vcl::TFieldType type = vcl::ftString, int size = 50) {
        TFieldArea* f = table->Areas().Add();
        f->SetFieldName(name);
        f->SetFieldType(type);
        f->SetFieldSize(size);
        return f;
    }
    // The corners run left, top, right, bottom, counted from 1 and inclusive: 1, 2, 1, 4 is column
    // A, rows 2 to 4, with the values 1, 2, 3.
    static TRange* block(TRangeList& list, int left, int top, int right, int bottom,
                         const QString& sheet = "Лист1$") {
        TRange* r = list.Add();
        r->SetBounds(left, top, right, bottom);
        r->SetSourceDataSetName(sheet);
        return r;
    }
    static TRange* group(TRangeList& list, TRangeGroupType type) {
        TRange* g = list.Add();
        g->SetKind(rkGroup);
        g->SetGroupType(type);
        return g;
    }
    // Yields repeat values beginning with start, each one step further; a step of 0 repeats the
    // start text as it is.
    static TRange* variable(TRangeList& list, const QString& start, int step, int repeat) {
        TRange* v = list.Add();
        v->SetKind(rkVariable);
        v->SetStartValue(start);
        v->SetStep(step);
        v->SetRepeatCount(repeat);
        return v;
    }
    // Opens and closes the dataset around the walk, so a test can rebuild the table between two
    // calls and get the new values.
    QStringList column(int f) {
        QStringList texts;
        dataset.Open();
        for (dataset.first(); !dataset.eof(); dataset.next())
            texts << dataset.FieldText(f);
        dataset.Close();
        return texts;
    }

    // The order of these members matters: table is initialised from schema, and dataset, declared
    // last, is destroyed before the raw data and the scheme it works on.
    TImportSchema schema;
    TDataSetArea* table = schema.Areas().Add();
    TRawData raw;
    TSchemedDataSet dataset;
};

TEST_F(SchemedData, OnlyAnAutoFilledFieldGivesNoRecords) {
    field("N")->SetAutoFill(true);
    // An auto-filled field follows the record count and does not add to it, so even 65535 repeats
    // give no record when no other field has values.
    variable(table->Areas().Items(0)->Areas(), "1", 1, 65535);
    dataset.Open();
    EXPECT_EQ(dataset.RecordCount(), 0);
    EXPECT_TRUE(dataset.isEmpty());
    EXPECT_TRUE(dataset.eof());
    EXPECT_EQ(dataset.RecNo(), 0);
}

TEST_F(SchemedData, CellsAndAnAutoFilledNumber) {
    block(field("A")->Areas(), 1, 2, 1, 11);
    TFieldArea* n = field("N");
    n->SetAutoFill(true);
    // The ten cells of the first field set the number of records, and the numbering stops at 10,
    // well short of its repeat count.
    variable(n->Areas(), "1", 1, 65535);
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(column(1), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST_F(SchemedData, ValuesOfRangesGroupsAndRepeats) {
    // Cells outside the data still yield values: rows 39 to 42 give 38, 39 and two empty texts,
    // and a missing column or sheet gives as many empty texts as the range has rows. In the
    // countdown the start "x" is no number and counts as 0, hence 0, -2, -4.
    struct Case {
        const char* what;
        std::function<void(TFieldArea*)> build;
        QStringList values;
    } cases[] = {
        {"blocks of 3 and 2 one after another",
         [](TFieldArea* f) {
             block(f->Areas(), 1, 2, 1, 4);
             block(f->Areas(), 2, 2, 2, 3);
         },
         {"1", "2", "3", "a", "b"}},
        {"a block repeated",
         [](TFieldArea* f) { block(f->Areas(), 2, 2, 2, 4)->SetRepeatCount(2); },
         {"a", "b", "c", "a", "b", "c"}},
        {"a row group joins pair-wise after the first range",
         [](TFieldArea* f) {
             // Rows 5 and 6 of column B hold a and b again, since the letters repeat every three
             // rows. The group then adds its own three values, each joined from one row: 1 with a,
             // 2 with b, 3 with c.
             block(f->Areas(), 2, 5, 2, 6);
             TRange* g = group(f->Areas(), gtToRow);
             block(g->Areas(), 1, 2, 1, 4);
             block(g->Areas(), 2, 2, 2, 4);
         },
         {"a", "b", "1a", "2b", "3c"}},
        {"a column group lists its children",
         [](TFieldArea* f) {
             // The children may differ in length here, as they follow each other: two values from
             // column A, then three from column B.
             TRange* g = group(f->Areas(), gtToCol);
             block(g->Areas(), 1, 2, 1, 3);
             block(g->Areas(), 2, 2, 2, 4);
         },
         {"1", "2", "a", "b", "c"}},
        {"cells past the sheet",
         [](TFieldArea* f) { block(f->Areas(), 1, 39, 1, 42); },
         {"38", "39", "", ""}},
        {"a column past the sheet", [](TFieldArea* f) { block(f->Areas(), 3, 2, 3, 3); }, {"", ""}},
        {"a sheet the workbook lacks",
         [](TFieldArea* f) { block(f->Areas(), 1, 2, 1, 4, "Нет$"); },
         {"", "", ""}},
        {"a group's rules after its children's",
         [](TFieldArea* f) {
             // The child first makes <1 and <2, then the group cuts one character from the left,
             // leaving 1 and 2. In the opposite order the digit would be cut and only < would
             // remain.
             TRange* g = group(f->Areas(), gtToRow);
             g->PreprocessRules().CutLeft = 1;
             block(g->Areas(), 1, 2, 1, 3)->PreprocessRules().Prefix = "<";
         },
         {"1", "2"}},
        {"a variable counts down",
         [](TFieldArea* f) { variable(f->Areas(), "x", -2, 3); },
         {"0", "-2", "-4"}},
        {"a constant", [](TFieldArea* f) { variable(f->Areas(), "const", 0, 2); }, {"const", "const"}},
    };
    for (const Case& c : cases) {
        // Drops the field of the previous case, so that the new one is field 0 again, the one
        // column(0) reads.
        table->Areas().Clear();
        c.build(field("F"));
        EXPECT_EQ(column(0), c.values) << c.what;
    }
}

TEST_F(SchemedData, FieldsHoldTheirSize) {
    variable(field("S", vcl::ftString, 5)->Areas(), "123456789", 0, 1);
    variable(field("I", vcl::ftInteger, 5)->Areas(), "123456789", 0, 1);
    TFieldArea* f = field("F", vcl::ftFloat, 5);
    f->SetFieldPrecision(2);
    variable(f->Areas(), "123456789", 0, 1);
    dataset.Open();
    // The same nine digits are cut to 5 characters for the string, to 6 for the integer, one more
    // than its size, and to 8 for the float, one more than size 5 plus precision 2.
    EXPECT_EQ(dataset.FieldText(0), "12345");
    EXPECT_EQ(dataset.FieldText(1), "123456");
    EXPECT_EQ(dataset.FieldText(2), "12345678");
    EXPECT_EQ(dataset.fieldValue("s").toString(), "12345");
    EXPECT_EQ(dataset.DisplayLabel(0), "S");
}

TEST_F(SchemedData, Navigation) {
    block(field("A")->Areas(), 1, 2, 1, 6);
    dataset.Open();
    EXPECT_EQ(dataset.RecNo(), 1);
    EXPECT_EQ(dataset.FieldText(0), "1");
    dataset.SetRecNo(5);
    EXPECT_EQ(dataset.FieldText(0), "5");
    // Numbers outside 1 to 5 are ignored without an error, and the position stays at 5.
    dataset.SetRecNo(0);
    dataset.SetRecNo(6);
    EXPECT_EQ(dataset.RecNo(), 5);
    // Stepping past the end sets eof but stays on the last record, so its text can still be read.
    // Stepping back from the first record works alike with bof.
    dataset.next();
    EXPECT_TRUE(dataset.eof());
    EXPECT_EQ(dataset.FieldText(0), "5");
    dataset.first();
    EXPECT_FALSE(dataset.eof());
    dataset.prior();
    EXPECT_TRUE(dataset.bof());
    EXPECT_EQ(dataset.RecNo(), 1);
    dataset.last();
    EXPECT_EQ(dataset.FieldText(0), "5");
    dataset.prior();
    EXPECT_EQ(dataset.FieldText(0), "4");
    // Bookmarks count from 0 and record numbers from 1: record 4 has bookmark 3, and bookmark 1
    // leads to record 2.
    EXPECT_EQ(dataset.GetBookmark(), 3);
    dataset.GotoBookmark(1);
    EXPECT_EQ(dataset.FieldText(0), "2");
    // The nearest values outside the valid bookmarks 0 to 4. A failed jump must also leave the
    // position on record 2, which the checks further down rely on.
    for (int outside : {-1, 5}) {
        try {
            dataset.GotoBookmark(outside);
            ADD_FAILURE() << outside;
        } catch (const vcl::DatabaseError& e) {
            EXPECT_EQ(e.message(), "Bookmark not found");
        }
    }
    // The dataset is read-only in effect: the editing calls are accepted without an exception but
    // change neither the value, the number of records nor the position.
    dataset.setFieldValue("A", "x");
    dataset.edit();
    dataset.post();
    dataset.append();
    dataset.deleteRecord();
    EXPECT_EQ(dataset.FieldText(0), "2");
    EXPECT_EQ(dataset.RecordCount(), 5);
    EXPECT_EQ(dataset.sequenceCount(), 5);
    EXPECT_EQ(dataset.sequenceNo(), 2);

    // another table reopens the open dataset on it
    TDataSetArea* other = schema.Areas().Add();
    block(other->Areas().Add()->Areas(), 2, 2, 2, 3);
    dataset.SetDataSetArea(other);
    EXPECT_TRUE(dataset.Active());
    EXPECT_EQ(dataset.FieldText(0), "a");
}

TEST_F(SchemedData, PrepareLaysTheSchemeOntoALongerWorkbook) {
    raw.Open();
    std::vector<TSheetSize> sizes{{"Лист1$", 2, 40}};
    // The sheet's bounds of 2 to 40 have to be known before the anchors are set below, because
    // anchors are recorded against them.
    schema.UpdateDataBounds(sizes);
    TRange* r = block(field("A")->Areas(), 1, 2, 1, 40);
    r->SetAnchors(anchor(akLeft) | anchor(akTop) | anchor(akBottom));
    // A second, empty table makes the base hold two datasets, which the last check needs.
    schema.Areas().Add();

    TSchemedDataBase base;
    base.SetRawData(&raw);
    base.SetSchema(&schema);
    ASSERT_EQ(base.DataSets().Count(), 2);
    raw.OpenFile(workbook("rows80.xls"));
    // Prepare takes the new bounds 2:80 from the open workbook, moves the anchored bottom from 40
    // to 80 and opens the datasets. Rows 2 to 80 then make 79 records.
    base.Prepare();
    EXPECT_EQ(schema.DataBounds(), "Лист1$=2:80");
    EXPECT_EQ(r->Bottom(), 80);
    TSchemedDataSet* ds = base.DataSet(0);
    EXPECT_TRUE(ds->Active());
    EXPECT_EQ(ds->RecordCount(), 79);
    EXPECT_EQ(ds->FieldText(0), "1");
    ds->last();
    EXPECT_EQ(ds->FieldText(0), "79");

    TRawData other;
    base.SetRawData(&other);
    // Changing the raw data of the base reaches the datasets it has already made, here the one of
    // the second table.
    EXPECT_EQ(base.DataSet(1)->RawData(), &other);
}

}  // namespace
