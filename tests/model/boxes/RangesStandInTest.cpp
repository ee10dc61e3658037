/*
 * Checks the store of rates and measures that a goods item can choose from. Rates are kept in one
 * list per kind and measures in one list per tab, each with the index of its chosen entry. A
 * filler function fills the lists on refresh, and the choice has to outlast that. Chosen entries
 * can also be written to a table record and read back, or copied to another object; either way the
 * new object holds only the chosen entries and is marked as having stored choices.
 */
#include "model/boxes/RangesStandIn.h"

#include "platform/xbase/Sx.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<TBaseItem> rate(double main, const QString& sign = u"%"_s, const QString& pref = {}) {
    auto item = std::make_unique<TTaxItemInfo>();
    item->Rate = main;
    item->RateSign.Code = sign;
    item->PreferenceCode = pref;
    return item;
}

// The new item goes to the end of the list. Without the last argument the chosen index is not
// touched, so the entry is merely on offer.
void addRate(TRangesStandIn& r, int kind, std::unique_ptr<TBaseItem> item, bool choose = false) {
    TRateList& l = r.Rates(kind);
    l.Items.push_back(std::move(item));
    if (choose)
        l.Chosen = int(l.Items.size()) - 1;
}

// The tab's measure items, one per description, required where the description says "!".
TPermissionItems standInMeasures(int tab, const QStringList& descriptions) {
    // The tab decides the class of the items made, which the tests check later: tab 1 gives
    // TLcnItemInfo and tab 3 TCodesItemInfo.
    TPermissionItems items;
    for (const QString& d : descriptions) {
        std::unique_ptr<TPermissionItem> item = NewPermissionItem(tab);
        item->Description = d;
        item->Required = d.endsWith(u'!');
        items.push_back(std::move(item));
    }
    return items;
}

// A trailing R stands for required, so an item that lost its description but kept the mark reads
// as "R".
QStringList standInDescriptions(const TMeasureList& list) {
    QStringList out;
    for (const auto& item : list.Items)
        out << item->Description + (item->Required ? u"R"_s : QString());
    return out;
}

class RangesStandInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The table has a field for each kind from 2 up, and one more for the preference codes of
        // all kinds. Both records start without choices.
        std::vector<xbase::FieldSpec> fields{{"FV33", 'C', 10, 0}};
        for (int k = 2; k < RatesKindCount; ++k)
            fields.push_back({TRangesStandIn::StoredFieldOf(k).toStdString(), 'C', 120, 0});
        fields.push_back({"FV47KP", 'C', 60, 0});
        makeTable(dir.file("ITEMS.DBF"), fields, {{u"1"_s}, {u"2"_s}});
        area = openTable(dir.file("ITEMS.DBF"));
    }
    void TearDown() override {
        // The filler is shared by all objects and may hold references to a test's local variables,
        // so it must not outlive the test. The area is selected next because sx_Close closes the
        // current one.
        TRangesStandIn::SetFiller({});
        sx_Select(area);
        sx_Close();
    }
    TempDir dir;
    int16_t area = 0;
};

TEST_F(RangesStandInTest, StoreThenLoad_KeepsEveryChosenRecordAndMeasure) {
    TRangesStandIn r(nullptr);
    // This rate is on offer but not chosen, so it must not be stored.
    addRate(r, 2, rate(5));
    auto duty = rate(10, u"%"_s, u"Т"_s);
    // The bar is there on purpose: the preference codes are stored between bars, and a description
    // with one still has to come back whole.
    duty->Description = u"пошлина | с чертой"_s;
    duty->SetFlag(nfPlus, true);
    duty->PlusRate = 0.5;
    duty->PlusSign.Code = u"A"_s;
    addRate(r, 2, std::move(duty), true);
    addRate(r, 8, rate(20), true);
    r.Measures(1).Items = standInMeasures(1, {u"Л1"_s, u"Л2!"_s});
    r.Measures(1).Chosen = 1;
    sx_Select(area);
    sx_GoTop();
    r.StoreChosenRates(area);
    // The code of kind 2 stands between the first two bars. Kinds without a preference, such as
    // the chosen rate of kind 8, leave their place empty.
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FV47KP")), u"|T|"_s + QString(7, u'|'));

    TRangesStandIn back(nullptr);
    back.LoadChosenRates(area);
    EXPECT_TRUE(back.ChoicesStored());
    ASSERT_NE(back.CurrentItem(2), nullptr);
    EXPECT_EQ(back.CurrentItem(2)->ToText(), r.CurrentItem(2)->ToText());
    EXPECT_EQ(back.CurrentItem(2)->Description, u"пошлина | с чертой"_s);
    EXPECT_TRUE(back.CurrentItem(2)->HasPlus());
    EXPECT_EQ(back.CurrentItem(8)->Rate, 20.0);
    // The kind sets the class on loading: the record stored for kind 8 was a TTaxItemInfo and
    // comes back as a TNdsItemInfo.
    EXPECT_NE(dynamic_cast<const TNdsItemInfo*>(back.CurrentItem(8)), nullptr);
    // Only the chosen measure returns, with its required mark but without its description. Tab 0
    // had none and still gets one empty item.
    EXPECT_EQ(standInDescriptions(back.Measures(1)), QStringList{u"R"_s});
    EXPECT_NE(dynamic_cast<const TLcnItemInfo*>(back.Measures(1).Items.front().get()), nullptr);
    EXPECT_EQ(standInDescriptions(back.Measures(0)), QStringList{QString()});
    // Every kind 2 to 12 holds its one record afterwards, an empty one where nothing was stored.
    EXPECT_FALSE(back.HasNoRates());
    EXPECT_TRUE(back.CurrentItem(3)->IsZero());
    EXPECT_EQ(back.CurrentItem(0), nullptr);

    // A record without stored choices leaves the flag down; work area 0 does nothing.
    sx_Select(area);
    // The second record was never stored to.
    sx_Skip(1);
    TRangesStandIn blank(nullptr);
    blank.LoadChosenRates(area);
    EXPECT_FALSE(blank.ChoicesStored());
    TRangesStandIn none(nullptr);
    none.LoadChosenRates(0);
    EXPECT_TRUE(none.HasNoRates());
}

TEST_F(RangesStandInTest, StoreIntoTableWithoutTheFields_WritesNothingAndRaisesNothing) {
    makeTable(dir.file("OTHER.DBF"), {{"X", 'C', 1, 0}}, {{u"a"_s}});
    const int16_t other = openTable(dir.file("OTHER.DBF"));
    TRangesStandIn r(nullptr);
    addRate(r, 2, rate(5), true);
    EXPECT_NO_THROW(r.StoreChosenRates(other));
    sx_Select(other);
    sx_Close();
}

TEST_F(RangesStandInTest, Refresh_FillsThroughTheFillerAndKeepsTheChoice) {
    std::vector<TRangesQuery> asked;
    // The filler only appends. Three rates after the second refresh therefore show that Refresh
    // empties the lists before calling it.
    TRangesStandIn::SetFiller([&](TRangesStandIn& r, const TRangesQuery& q) {
        asked.push_back(q);
        addRate(r, 2, rate(5));
        addRate(r, 2, rate(10));
        addRate(r, 2, rate(15));
        r.Measures(0).Items = standInMeasures(0, {u"a"_s, u"b"_s});
    });
    TRangesStandIn r(nullptr);
    r.Refresh(u"870321109"_s, u"276"_s, u"276"_s, u"643"_s, true, 0);
    EXPECT_EQ(r.CurrentItem(2)->Rate, 5.0);  // no choice yet: the first
    r.Rates(2).Chosen = 2;
    r.Measures(0).Chosen = 1;
    r.RefreshWithAddCodes(u"870321109"_s, u"0000"_s, u"276"_s, u"276"_s, u"643"_s, false, 1);
    EXPECT_EQ(r.CurrentItem(2)->Rate, 15.0);
    EXPECT_EQ(r.Rates(2).Items.size(), 3u);
    EXPECT_EQ(r.Measures(0).Chosen, 1);
    TRangesStandIn copied(nullptr);
    copied.CopyFrom(r);
    // The copy holds one rate, 15, at index 0, while the refilled list has 5 at that index.
    // Getting 15 again shows that the choice is found by its record and not by its position. The
    // refresh also takes the stored mark down.
    copied.Refresh(u"870321109"_s, u"276"_s, u"276"_s, u"643"_s, true, 1);
    EXPECT_FALSE(copied.ChoicesStored());
    EXPECT_EQ(copied.CurrentItem(2)->Rate, 15.0);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].AddCode, u"0000"_s);
    EXPECT_FALSE(asked[1].Import);
    EXPECT_EQ(asked[1].Mode, 1);
}

TEST_F(RangesStandInTest, CopyFrom_TakesTheOtherChosenEntriesAndMarksThemStored) {
    TRangesStandIn source(nullptr);
    addRate(source, 2, rate(5));
    addRate(source, 2, rate(7), true);
    source.Measures(3).Items = standInMeasures(3, {u"x!"_s, u"y"_s});
    source.Measures(3).Chosen = 0;
    TRangesStandIn copy(nullptr);
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.ChoicesStored());
    // Only the chosen rate of 7 comes over; the 5 beside it is left behind.
    EXPECT_EQ(copy.Rates(2).Items.size(), 1u);
    EXPECT_EQ(copy.CurrentItem(2)->Rate, 7.0);
    EXPECT_TRUE(copy.CurrentItem(4)->IsZero());
    EXPECT_EQ(standInDescriptions(copy.Measures(3)), QStringList{u"R"_s});
    EXPECT_NE(dynamic_cast<const TCodesItemInfo*>(copy.Measures(3).Items.front().get()), nullptr);
}

TEST(RangesStandIn, RequiredPreferences_FollowTheChosenRates) {
    TRangesStandIn r(nullptr);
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
    // One letter for each kind, counted from 0. Kind 2 has 5 chosen where 10 is on offer, which
    // gives С. In kind 3 the 10 has another sign and is not compared, so О stays. Kind 8 gives З
    // without any preference code, and kind 9 passes on its own code. The blank code of kind 7
    // counts as none, and kind 10 has nothing chosen, so both give О.
    const QString expected = u"ООСОООООЗТООО"_s;
    for (int k = 0; k < RatesKindCount; ++k)
        EXPECT_EQ(letters[size_t(k)], expected[k]) << "kind " << k;
}

}  // namespace
