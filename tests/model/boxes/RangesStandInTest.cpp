#include "model/boxes/RangesStandIn.h"

#include "platform/xbase/Sx.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<TBaseItem> rate(double main, const QString& sign = u"%"_s, const QString& pref = {},
                                const QString& unit = {}) {
    auto item = std::make_unique<TBaseItem>();
    item->Main.Rate = main;
    item->Main.Sign = sign;
    item->Main.Unit = unit;
    item->Preference = pref;
    return item;
}

void addRate(TRanges& r, int kind, std::unique_ptr<TBaseItem> item, bool choose = false) {
    TRateList& l = r.Rates(kind);
    l.Items.push_back(std::move(item));
    if (choose)
        l.Chosen = int(l.Items.size()) - 1;
}

class RangesStandInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<xbase::FieldSpec> fields{{"FV33", 'C', 10, 0}};
        for (int k = 2; k < RatesKindCount; ++k)
            fields.push_back({TRanges::StoredFieldOf(k).toStdString(), 'C', 120, 0});
        fields.push_back({"FV47KP", 'C', 60, 0});
        makeTable(dir.file("ITEMS.DBF"), fields, {{u"1"_s}, {u"2"_s}});
        area = openTable(dir.file("ITEMS.DBF"));
    }
    void TearDown() override {
        TRanges::SetFiller({});
        sx_Select(area);
        sx_Close();
    }
    TempDir dir;
    int16_t area = 0;
};

TEST_F(RangesStandInTest, StoreThenLoad_KeepsEveryChosenRecordAndMeasure) {
    TRanges r(nullptr);
    addRate(r, 2, rate(5));
    auto duty = rate(10, u"%"_s, u"Т"_s);
    duty->Description = u"пошлина | с чертой"_s;
    duty->HasPlus = true;
    duty->Plus = {0.5, u"A"_s, u"978"_s, u"166"_s, {}, 0, false};
    addRate(r, 2, std::move(duty), true);
    addRate(r, 8, rate(20), true);
    r.Measures(1).Items = {u"Л1"_s, u"Л2"_s};
    r.Measures(1).Chosen = 1;
    sx_Select(area);
    sx_GoTop();
    r.StoreChosenRates(area);
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FV47KP")), u"|Л2|"_s + QString(7, u'|'));

    TRanges back(nullptr);
    back.LoadChosenRates(area);
    EXPECT_TRUE(back.ChoicesStored());
    ASSERT_NE(back.CurrentItem(2), nullptr);
    EXPECT_EQ(back.CurrentItem(2)->ToText(), r.CurrentItem(2)->ToText());
    EXPECT_EQ(back.CurrentItem(2)->Description, u"пошлина | с чертой"_s);
    EXPECT_TRUE(back.CurrentItem(2)->HasThirdPart());
    EXPECT_EQ(back.CurrentItem(8)->Main.Rate, 20.0);
    EXPECT_EQ(back.Measures(1).Items, QStringList{u"Л2"_s});
    // Every kind 2 to 12 holds its one record afterwards, an empty one where nothing was stored.
    EXPECT_FALSE(back.HasNoRates());
    EXPECT_TRUE(back.CurrentItem(3)->IsZero());
    EXPECT_EQ(back.CurrentItem(0), nullptr);

    // A record without stored choices leaves the flag down; work area 0 does nothing.
    sx_Select(area);
    sx_Skip(1);
    TRanges blank(nullptr);
    blank.LoadChosenRates(area);
    EXPECT_FALSE(blank.ChoicesStored());
    TRanges none(nullptr);
    none.LoadChosenRates(0);
    EXPECT_TRUE(none.HasNoRates());
}

TEST_F(RangesStandInTest, StoreIntoTableWithoutTheFields_WritesNothingAndRaisesNothing) {
    makeTable(dir.file("OTHER.DBF"), {{"X", 'C', 1, 0}}, {{u"a"_s}});
    const int16_t other = openTable(dir.file("OTHER.DBF"));
    TRanges r(nullptr);
    addRate(r, 2, rate(5), true);
    EXPECT_NO_THROW(r.StoreChosenRates(other));
    sx_Select(other);
    sx_Close();
}

TEST_F(RangesStandInTest, Refresh_FillsThroughTheFillerAndKeepsTheChoice) {
    std::vector<TRangesQuery> asked;
    TRanges::SetFiller([&](TRanges& r, const TRangesQuery& q) {
        asked.push_back(q);
        addRate(r, 2, rate(5));
        addRate(r, 2, rate(10));
        addRate(r, 2, rate(15));
        r.Measures(0).Items = {u"a"_s, u"b"_s};
    });
    TRanges r(nullptr);
    r.Refresh(u"870321109"_s, u"276"_s, u"276"_s, u"643"_s, true, 0);
    EXPECT_EQ(r.CurrentItem(2)->Main.Rate, 5.0);  // no choice yet: the first
    r.Rates(2).Chosen = 2;
    r.Measures(0).Chosen = 1;
    r.RefreshWithAddCodes(u"870321109"_s, u"0000"_s, u"276"_s, u"276"_s, u"643"_s, false, 1);
    EXPECT_EQ(r.CurrentItem(2)->Main.Rate, 15.0);
    EXPECT_EQ(r.Rates(2).Items.size(), 3u);
    EXPECT_EQ(r.Measures(0).Chosen, 1);
    TRanges copied(nullptr);
    copied.CopyFrom(r);
    copied.Refresh(u"870321109"_s, u"276"_s, u"276"_s, u"643"_s, true, 1);
    EXPECT_FALSE(copied.ChoicesStored());
    EXPECT_EQ(copied.CurrentItem(2)->Main.Rate, 15.0);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].AddCode, u"0000"_s);
    EXPECT_FALSE(asked[1].Import);
    EXPECT_EQ(asked[1].Mode, 1);
}

TEST_F(RangesStandInTest, CopyFrom_TakesTheOtherChosenEntriesAndMarksThemStored) {
    TRanges source(nullptr);
    addRate(source, 2, rate(5));
    addRate(source, 2, rate(7), true);
    source.Measures(3).Items = {u"x"_s, u"y"_s};
    source.Measures(3).Chosen = 0;
    TRanges copy(nullptr);
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.ChoicesStored());
    EXPECT_EQ(copy.Rates(2).Items.size(), 1u);
    EXPECT_EQ(copy.CurrentItem(2)->Main.Rate, 7.0);
    EXPECT_TRUE(copy.CurrentItem(4)->IsZero());
    EXPECT_EQ(copy.Measures(3).Items, QStringList{u"x"_s});
}

TEST(RangesStandIn, RecordText_UnitExtrasRoundTripAndOlderTextsReadWithDefaults) {
    TBaseItem item;
    item.PaymentCode = u"20"_s;
    item.Main = {2, u"A"_s, u"978"_s, u"796"_s, u"166"_s, 0.25, true};
    item.HasPlus = true;
    item.Plus = {1, u"B"_s, u"840"_s, u"112"_s, u"113"_s, 1000, false};
    item.Description = u"за | штуку"_s;
    TBaseItem back;
    back.FromText(item.ToText());
    EXPECT_EQ(back.ToText(), item.ToText());
    EXPECT_EQ(back.Main.SecondUnit, u"166"_s);
    EXPECT_EQ(back.Main.UnitFactor, 0.25);
    EXPECT_TRUE(back.Main.Gross);
    EXPECT_EQ(back.Plus.UnitFactor, 1000.0);
    EXPECT_FALSE(back.Limit.Gross);
    EXPECT_EQ(back.Description, u"за | штуку"_s);

    // A record without them is written as before, and a text written before reads with the defaults.
    const QString older = u"20|Т|1|F|F|5|A|978|796|0||||0||||за | штуку"_s;
    back.FromText(older);
    EXPECT_EQ(back.ToText(), older);
    EXPECT_EQ(back.Main.Unit, u"796"_s);
    EXPECT_TRUE(back.Main.SecondUnit.isEmpty());
    EXPECT_EQ(back.Main.UnitFactor, 0.0);
    EXPECT_FALSE(back.Main.Gross);
    EXPECT_EQ(back.Preference, u"Т"_s);
    EXPECT_EQ(back.Description, u"за | штуку"_s);
}

TEST(RangesStandIn, RequiredPreferences_FollowTheChosenRates) {
    TRanges r(nullptr);
    addRate(r, 2, rate(5), true);  // a higher rate of the same sign: reduced
    addRate(r, 2, rate(10));
    addRate(r, 3, rate(5), true);  // the highest: no preference
    addRate(r, 3, rate(10, u"A"_s));
    addRate(r, 7, rate(5, u"%"_s, u"  "_s), true);
    addRate(r, 8, rate(10), true);
    addRate(r, 9, rate(1, u"%"_s, u"Т"_s), true);
    addRate(r, 10, rate(1));  // none chosen
    std::array<QChar, RatesKindCount> letters{};
    r.RequiredPreferences(letters);
    const QString expected = u"ООСОООООЗТООО"_s;
    for (int k = 0; k < RatesKindCount; ++k)
        EXPECT_EQ(letters[size_t(k)], expected[k]) << "kind " << k;
}

TEST(RangesStandIn, DeriveUnits_TakesTheSpecificUnitsOfTheChosenRecordsOnce) {
    TRateList a, b, c;
    a.Items.push_back(rate(5, u"A"_s, {}, u"796"_s));
    b.Items.push_back(rate(2, u"A"_s, {}, u"796"_s));
    b.Items.back()->Limit = {1, u"B"_s, u"978"_s, u"166"_s, {}, 0, false};
    c.Items.push_back(rate(0, u"A"_s, {}, u"112"_s));  // zero rate: no unit
    c.Items.push_back(rate(3, u"A"_s, {}, u"000"_s));
    QString main, second, third;
    TRanges::DeriveUnits({&a, &b, &c, nullptr}, {0, 0, 0, 0}, u"796"_s, main, second, third);
    EXPECT_EQ(main, u"796"_s);
    EXPECT_EQ(second, u"166"_s);
    EXPECT_EQ(third, QString());
    TRanges::DeriveUnits({&a, &b, &c, nullptr}, {-1, 5, 1, 0}, u"796"_s, main, second, third);
    EXPECT_TRUE(main.isEmpty() && second.isEmpty() && third.isEmpty());
}

}  // namespace
