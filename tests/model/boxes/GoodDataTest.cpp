/*
 * Tests TGoodData, the box that holds a goods item's code and its companion values, first bare,
 * then inside a small tree and against private DBF tables. The boxes are built from the same six
 * field names. The tests check which codes count as vehicles, which value reports its changes to
 * the parent, and that texts and rate choices survive saving, loading and assigning. The
 * certification cases run on the GoodsTables fixture, which opens the reference tables first; the
 * other tests set up no reference tables.
 */
#include "model/boxes/GoodData.h"

#include "GoodsTestTables.h"
#include "model/tree/Value.h"

using namespace goodstest;
using namespace treetest;

namespace {

// The box takes these names by position, and the order is not that of its children: G330 stands
// last here, but its value CommonGood is child 1.
const QStringList kFields{u"FV33"_s, u"FV330"_s, u"FV331"_s, u"FV332"_s, u"FV33I"_s, u"G330"_s};

// A goods item that records what its boxes pass up.
class Item : public TestAddition {
  public:
    using TestAddition::TestAddition;
    // Records the sender without calling TestAddition's version, so told holds one entry per
    // report, in order.
    void ChildChanged(TGraphParent* changed) override { told.push_back(changed); }
    std::vector<TGraphParent*> told;
};

// A code is matched from its first character, so 0870321109 fails although it contains 870321.
// 8716100000 passes, but under 871690 the following digits decide: 8716901000 and 8716903009 pass,
// while 8716902000, 8716900000 and the bare 871690 do not.
TEST(GoodData, IsVehicleCode_TakesThePrefixListAndOnlyTrailerPartsOf871690) {
    const struct {
        const char* code;
        bool vehicle;
    } cases[] = {
        {"8703211090", true},  {"870321", true},      {"8701", true},       {"8433590000", true},
        {"8426", true},        {"8707100000", false}, {"8708", false},      {"870", false},
        {"", false},           {"8716900000", false}, {"8716901000", true}, {"8716903009", true},
        {"8716902000", false}, {"871690", false},     {"8716100000", true}, {"0870321109", false},
    };
    TGoodData box(u"TheGood"_s, nullptr, kFields);
    for (const auto& c : cases) {
        box.Code()->SetText(QString::fromLatin1(c.code));
        EXPECT_EQ(box.IsVehicleCode(), c.vehicle) << c.code;
    }
}

TEST(GoodData, Values_TakeTheirFieldsInOrderAndOnlyTheCodeGoesUp) {
    TestDocument doc;  // the root hears every change itself
    auto* item = new Item(u"item"_s, &doc);
    auto* box = new TGoodData(u"TheGood"_s, item, kFields);
    const struct {
        TValue* value;
        const char* name;
        const char* field;
    } values[] = {
        {box->Code(), "Code", "FV33"},        {box->CommonGood(), "CommonGood", "G330"},
        {box->CodeAdd(), "CodeAdd", "FV330"}, {box->Attribute(), "Attribute", "FV331"},
        {box->Intell(), "Intell", "FV33I"},   {box->Data(), "Data", "FV332"},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(box->Child(i), values[i].value);
        EXPECT_EQ(values[i].value->Name(), QString::fromLatin1(values[i].name));
        EXPECT_EQ(values[i].value->StoredFieldName(), QString::fromLatin1(values[i].field));
    }
    // False is stored as one blank, not as an empty text. Neither change reaches the item, since
    // told is still empty after both.
    box->CommonGood()->SetAsBoolean(true);
    EXPECT_EQ(box->CommonGood()->GetText(), u"1"_s);
    box->CommonGood()->SetAsBoolean(false);
    EXPECT_EQ(box->CommonGood()->GetText(), u" "_s);
    EXPECT_TRUE(item->told.empty());
    box->Code()->SetText(u"8703211090"_s);
    EXPECT_EQ(item->told, std::vector<TGraphParent*>{box->Code()});
    box->Data()->SetText(u"x"_s);
    box->CodeAdd()->SetText(u"0000"_s);
    EXPECT_EQ(item->told.size(), 1u);
    EXPECT_EQ(box->Ranges().Owner(), box);
}

TEST(GoodData, SaveLoadAndAssign_CarryTheValuesAndTheRateChoices) {
    TempDir dir;
    std::vector<xbase::FieldSpec> fields;
    for (const QString& f : kFields)
        fields.push_back({f.toStdString(), 'C', 12, 0});
    fields.push_back({"FV47K3", 'C', 80, 0});
    fields.push_back({"FV47KP", 'C', 40, 0});
    makeTable(dir.file("ITEMS.DBF"), fields, {{}});
    const int16_t area = openTable(dir.file("ITEMS.DBF"));

    TGoodData box(u"TheGood"_s, nullptr, kFields);
    // Listed in the order of the box's children, not of kFields: the second text, 1, goes to
    // CommonGood and so into G330.
    const QStringList texts{u"8703211090"_s, u"1"_s, u"0000"_s, u"ОИ"_s, u"И"_s, u"данные"_s};
    for (int i = 0; i < 6; ++i)
        static_cast<TValue*>(box.Child(i))->SetText(texts[i]);
    std::unique_ptr<TBaseItem> rate = NewRateItem(2);
    rate->Rate = 15;
    box.Ranges().List(2)->Items.push_back(std::move(rate));
    // Chosen holds a position in the list of the same number, so 0 picks the item just added, and
    // CurrentItem(2) must give its rate of 15 after loading.
    box.Ranges().Chosen[2] = 0;
    box.SaveValues(area);

    TGoodData loaded(u"TheGood"_s, nullptr, kFields);
    loaded.LoadValues(area, 0, 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<TValue*>(loaded.Child(i))->GetText(), texts[i]) << i;
    EXPECT_TRUE(loaded.Ranges().Loaded);
    EXPECT_EQ(loaded.Ranges().CurrentItem(2)->Rate, 15.0);
    EXPECT_EQ(loaded.FindValue(u"FV332"_s, 3), loaded.Data());

    TGoodData copy(u"TheGood"_s, nullptr, kFields);
    copy.Assign(&loaded);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<TValue*>(copy.Child(i))->GetText(), texts[i]) << i;
    EXPECT_TRUE(copy.Ranges().Loaded);
    EXPECT_EQ(copy.Ranges().CurrentItem(2)->Rate, 15.0);

    // The check below trims because a cleared value may hold blanks instead of an empty text.
    copy.ClearValues();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(static_cast<TValue*>(copy.Child(i))->GetText().trimmed().isEmpty()) << i;
    // The area has to be closed before dir, declared first and so destroyed last, goes away with
    // the table's folder.
    sx_Select(area);
    sx_Close();
}

using GoodDataCertifTest = GoodsTables;

// When the code equals a bound, the additional code decides: 8711000000 is inside with 1500 but
// outside with 0500 and 2000.
TEST_F(GoodDataCertifTest, InCertifRange_ComparesCodeAndAdditionalCodeWithTheBoundsAsText) {
    const struct {
        const char* code;
        const char* add;
        bool in;
    } cases[] = {
        {"8703211090", "", true},      {"8703211090", "0001", true},  {"8703210000", "", true},
        {"8703200000", "", false},     {"8704000000", "", false},     {"8711000000", "1500", true},
        {"8711000000", "0500", false}, {"8711000000", "2000", false}, {"9999999999", "", false},
    };
    TGoodData box(u"TheGood"_s, nullptr, kFields);
    for (const auto& c : cases) {
        box.Code()->SetText(QString::fromLatin1(c.code));
        box.CodeAdd()->SetText(QString::fromLatin1(c.add));
        EXPECT_EQ(box.InCertifRange(), c.in) << c.code << " " << c.add;
    }
}

}  // namespace
