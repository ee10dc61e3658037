// The template records through the editors' in-memory tables: written, read back equal, with earlier
// records dropped and the optional sub-folder fields defaulted.
#include "framework/folders/UQorDocTemplate.h"
#include "platform/vcl/MemTable.h"

#include <gtest/gtest.h>

namespace {

using namespace qor;

// Empties the structure first, so that fields from an earlier use do not mix with the listed ones.
void structure(TMemTable& t, std::initializer_list<std::pair<const char*, MemFieldType>> fields) {
    t.SetStructure({});
    for (const auto& [name, type] : fields)
        t.AddField(QString::fromUtf8(name), type);
}

using F = MemFieldType;

// The first record fills every field and the second leaves the embedding and pop-up fields empty,
// so both forms make the round trip.
TEST(TemplDataSetsTest, SubFoldersGoThroughATableAndBack) {
    TTemplSubsInfo subs;
    subs.Items.push_back({"Goods", "Товары", "GoodsT", ecvEmbedCol, "Emb", true, "Number", 200, 100});
    subs.Items.push_back({"Docs", "Документы", "DocsT", ecvGrid, "", false, "", 0, 0});
    TMemTable t;
    structure(t, {{"SubName", F::String},
                  {"SubCaption", F::String},
                  {"SubTempl", F::String},
                  {"ViewType", F::Integer},
                  {"EmColFld", F::String},
                  {"Popup", F::Boolean},
                  {"PopupField", F::String},
                  {"PopupWidth", F::Integer},
                  {"PopupHeight", F::Integer}});
    // A record already in the table, which the save has to drop: the count below is 2, not 3.
    t.Append();
    t.SetFieldText("SubName", "Old");
    t.post();

    subs.SaveToDataSet(t);
    EXPECT_EQ(t.RecordCount(), 2);
    // After saving, the table stands on its first record, so the values read next are those of
    // Goods.
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.fieldValue("Popup"), QVariant(true));
    EXPECT_EQ(t.fieldValue("ViewType"), QVariant(int(ecvEmbedCol)));

    TTemplSubsInfo back;
    // A blank entry that loading must replace, not add to; otherwise there would be three.
    back.Items.push_back({});
    back.LoadFromDataSet(t);
    // Stops here on a wrong size, because the loop indexes both lists.
    ASSERT_EQ(back.Items.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const TTemplSubInfo &a = subs.Items[i], &b = back.Items[i];
        // The ties compare nine members at once by reference. A member added to the structure has
        // to be added to both sides, or its loss would go unnoticed.
        EXPECT_EQ(std::tie(a.SubName, a.SubCaption, a.SubTempl, a.ViewType, a.EmColFld, a.Popup, a.PopupField,
                           a.PopupWidth, a.PopupHeight),
                  std::tie(b.SubName, b.SubCaption, b.SubTempl, b.ViewType, b.EmColFld, b.Popup, b.PopupField,
                           b.PopupWidth, b.PopupHeight));
    }
}

// Loading accepts a table that has none of the four pop-up fields. SubCaption and EmColFld do
// exist here but are left unset in the record.
TEST(TemplDataSetsTest, ATableWithoutThePopupFieldsReadsTheirDefaults) {
    TMemTable t;
    structure(t, {{"SubName", F::String},
                  {"SubCaption", F::String},
                  {"SubTempl", F::String},
                  {"ViewType", F::Integer},
                  {"EmColFld", F::String}});
    t.Append();
    t.setFieldValue("SubName", "Goods");
    t.setFieldValue("SubTempl", "T");
    // The view type is stored as an integer; 1 reads back as ecvGrid below.
    t.setFieldValue("ViewType", 1);
    t.post();
    TTemplSubsInfo subs;
    subs.LoadFromDataSet(t);
    ASSERT_EQ(subs.Items.size(), 1u);
    const TTemplSubInfo& s = subs.Items[0];
    EXPECT_EQ(s.SubName, "Goods");
    EXPECT_EQ(s.SubTempl, "T");
    EXPECT_EQ(s.ViewType, ecvGrid);
    EXPECT_FALSE(s.Popup);
    EXPECT_EQ(s.PopupField, QString());
    EXPECT_EQ(s.PopupWidth, 0);
    EXPECT_EQ(s.PopupHeight, 0);
}

TEST(TemplDataSetsTest, PropertiesAndGridColumnsGoThroughATableAndBack) {
    TTemplPropsInfo props;
    props.Items.push_back({"Number", typString, "Номер"});
    props.Items.push_back({"Date", typDateTime, "Дата"});
    TMemTable pt;
    // These two fields are enough for saving properties; the hints given above have no column to
    // go to.
    structure(pt, {{"PrpName", F::String}, {"PrpType", F::Integer}});
    props.SaveToDataSet(pt);
    TTemplPropsInfo propsBack;
    propsBack.LoadFromDataSet(pt);
    ASSERT_EQ(propsBack.Items.size(), 2u);
    EXPECT_EQ(propsBack.Items[1].Name, "Date");
    // The type goes through an integer column and must come back as the same enumeration value.
    EXPECT_EQ(propsBack.Items[1].VarType, typDateTime);
    EXPECT_EQ(propsBack.Items[0].Hint, QString());  // hints stay out of the table

    TTemplGridPropsInfo grid;
    grid.Items.push_back({"Code", "Код", 50});
    grid.Items.push_back({"Name", "Name", 30});
    TMemTable gt;
    structure(gt, {{"PrpName", F::String}, {"PrpCaption", F::String}, {"PrpSize", F::Integer}});
    grid.SaveToDataSet(gt);
    grid.SaveToDataSet(gt);  // a second save replaces the records
    // Two records, not four: saving twice does not append.
    EXPECT_EQ(gt.RecordCount(), 2);
    TTemplGridPropsInfo gridBack;
    gridBack.LoadFromDataSet(gt);
    ASSERT_EQ(gridBack.Items.size(), 2u);
    EXPECT_EQ(gridBack.Items[0].Caption, "Код");
    EXPECT_EQ(gridBack.Items[0].Size, 50);
    EXPECT_EQ(gridBack.Items[1].Name, "Name");
}

// The exchange of properties needs PrpType, and the table has just PrpName. Saving throws instead
// of leaving the type out, unlike the pop-up fields, which may be absent on loading.
TEST(TemplDataSetsTest, ATableLackingAFieldOfTheExchangeRefuses) {
    TMemTable t;
    structure(t, {{"PrpName", F::String}});
    TTemplPropsInfo props;
    // One entry, so that there is a record to write.
    props.Items.push_back({"Number", typString, ""});
    EXPECT_THROW(props.SaveToDataSet(t), vcl::DatabaseError);
}

}  // namespace
