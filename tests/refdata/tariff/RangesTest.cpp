/*
 * Tests TRanges, which keeps for one goods item a list of rates for each payment kind and a list
 * of items for each measure tab, together with the index chosen in each. Refresh fills the lists
 * from the tariff tables, FindSavedItem finds a remembered choice in a list, SaveChoices collects
 * the choices, and SaveToRecord, LoadFromRecord and AssignFrom carry them to a record and to
 * another object. RangesOwner supplies the boxes of the goods item. The tables are reached through
 * the global NsiBases, so a test writes them before it calls Refresh and checks that table and
 * work area are left as they were.
 */
#include "refdata/tariff/Ranges.h"

#include "TariffTestSupport.h"
#include "platform/vcl/Cursors.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarifftest::Row;

namespace {

// The goods item around the ranges, as the goods data tells it.
struct RangesOwner : TRateListOwner {
    // Decides whether there is a security list: 35 gives one, 0 and -1 do not.
    int Kind = 0;
    QString Box16;
    // Indexed by payment kind; a kind without rows stands for one that box 47 does not mention.
    std::array<std::vector<TBox47RateRow>, RatesKindCount> Rows;
    QChar Duty36 = u' ';
    int RateDocumentKind() const override { return Kind; }
    bool RateDocumentIsExport() const override { return false; }
    QString RateBox16Country() const override { return Box16; }
    QChar RateBox17Prefer() const override { return u' '; }
    std::vector<TBox47RateRow> RateBox47Rows(int kind) const override { return Rows[size_t(kind)]; }
    // Only the duty has a letter in box 36 here; the other kinds answer with a blank.
    QChar RateBox36Letter(int kind) const override { return kind == rkDuty ? Duty36 : u' '; }
};

const std::vector<xbase::FieldSpec> kRangeFields = {
    {"OT", 'C', 10, 0},        {"DO", 'C', 10, 0},         {"TYPE", 'C', 1, 0},
    {"COUNTRY", 'C', 40, 0},   {"STAVKA", 'N', 10, 4},     {"PRIZNAK", 'C', 1, 0},
    {"STAV_PLUS", 'N', 10, 4}, {"PRZN_PLUS", 'C', 1, 0},   {"STAVKA_ALT", 'N', 10, 4},
    {"PRIZ_ALT", 'C', 1, 0},   {"CODE", 'N', 5, 0},        {"PRF_PRIM", 'C', 4, 0},
    {"PRIM", 'C', 60, 0},      {"STAVKA_PRM", 'N', 10, 4}, {"PRIZNAK_", 'C', 1, 0},
    {"CODE_PRIM", 'N', 5, 0},  {"STAVKA_", 'N', 10, 4},    {"PLAT", 'C', 2, 0},
    {"MULT", 'L', 1, 0},       {"SPETCMAR", 'L', 1, 0},    {"DATABEGIN", 'D', 8, 0},
    {"DATAEND", 'D', 8, 0},
};

// Lies inside the range 0100000000 to 0199999999 that rangeRow writes, so those rows match it.
const QString kCode = u"0101000000"_s;

// Type and countries stay blank unless a test narrows the row. PLAT is 20 whatever the kind, so
// these rows cannot be told apart by their payment code.
Row rangeRow(double rate, const QString& type = {}, const QString& countries = {}) {
    return {{"OT", u"0100000000"_s}, {"DO", u"0199999999"_s},           {"TYPE", type},
            {"COUNTRY", countries},  {"STAVKA", QString::number(rate)}, {"PLAT", u"20"_s}};
}

std::unique_ptr<TBaseItem> rateItem(int kind, double rate, const QString& sign = u"%"_s,
                                    const QString& pref = {}) {
    // The factory picks the item class by kind; fields not set below keep the values the factory
    // gave them.
    std::unique_ptr<TBaseItem> item = NewRateItem(kind);
    item->Rate = rate;
    item->RateSign.Code = sign;
    item->PreferenceCode = pref;
    return item;
}

// Keeps the order of the list, so a comparison checks the sorting as well as the values.
std::vector<double> rates(const TBaseList& list) {
    std::vector<double> out;
    for (const auto& item : list.Items)
        out.push_back(item->Rate);
    return out;
}

class RangesTest : public tarifftest::TariffTest {
  protected:
    void SetUp() override {
        TariffTest::SetUp();
        makeBook("PRIZEURO");
        makeBook("NAMEORD", "CODE");
        makeBook("BEZ_NAME", "NOM");
        makeBook("OKSMT");
        makeBook("ED_IZM2");
        // Has to be set before a test builds its TRanges, as the security list depends on the
        // document kind.
        owner.Kind = 35;
        writeMeasureTables();
    }
    // One table a kind that gives the kind's number as rate (ten times that on export), the fees by type.
    void writeTables() {
        // The first number is the table and the second the rate: duty is 2 from the import table
        // and 20 from table 5 for export. Table 27, written without rows in SetUp, is written
        // again for the security list. That list has index 0, and a rate of 0 could not be told
        // from the zero constant item, hence the 1.
        for (auto [nsi, rate] :
             {std::pair{NsiImportDuties, 2}, {5, 20}, {7, 3}, {8, 30}, {10, 7}, {11, 70}, {12, 8}, {27, 1}})
            tariff(nsi, kRangeFields, {rangeRow(rate)});
        std::vector<Row> fees;
        // Letters and kinds pair up by position, S with 4, K with 5, D with 6 and V with 9, and so
        // on, so both must keep the same length and order.
        const QString types = u"SKDVPRL"_s;
        const int kinds[] = {4, 5, 6, 9, 10, 11, 12};
        for (int i = 0; i < types.size(); ++i)
            fees.push_back(rangeRow(kinds[i], types.mid(i, 1)));
        tariff(6, kRangeFields, fees);
    }
    // The measure tables, without rows.
    void writeMeasureTables() {
        // OT and DO are enough for tables without rows; with them Refresh finds every measure
        // table in place.
        for (int nsi : {13, 14, 15, 16, 17, 24, 25, 27, 31})
            tariff(nsi, {{"OT", 'C', 10, 0}, {"DO", 'C', 10, 0}}, {});
    }
    RangesOwner owner;
};

TEST_F(RangesTest, Create_ListsByDocumentKindWithTheirCaptions) {
    for (auto [kind, security] : {std::pair{35, true}, {0, false}, {-1, false}}) {
        // Set ahead of the constructor, which makes the lists.
        owner.Kind = kind;
        TRanges r(&owner);
        EXPECT_EQ(r.List(rkSecurity) != nullptr, security) << kind;
        // Kind 1 has no list for any document kind, so code that walks the kinds must expect a
        // null here.
        EXPECT_EQ(r.List(1), nullptr);
        // Null in each case: with no security list there is nothing to choose from, and with one
        // the list is still empty before the first Refresh.
        EXPECT_EQ(r.CurrentItem(rkSecurity), nullptr);
        for (int k = 2; k < RatesKindCount; ++k)
            EXPECT_EQ(r.List(k)->Caption, RateKindCaptions()[size_t(k)]);
    }
    EXPECT_EQ(RateKindCaptions()[5], u"Совокупный платёж"_s);
    // The blank entry holds the place of kind 1, so that captions can be looked up by the kind's
    // number.
    EXPECT_TRUE(RateKindCaptions()[1].isEmpty());
    // One string packs three parts separated by bars, and a "\r" breaks the line within a part.
    EXPECT_EQ(
        MeasureTabCaptions[0],
        u"Льготы|Преференцаильный режим\rдля товара|Преференции на пошлину\rиз развивающихся и наименее "
        u"развитых стран"_s);
    EXPECT_EQ(MeasureTabCaptions[8],
              u"Ограничения|Ограничения ввоза/вывоза товара|Ограничения ввоза/вывоза товара"_s);
}

TEST_F(RangesTest, Refresh_FillsEveryKindFromItsTableByDirection) {
    writeTables();
    TRanges r(&owner);
    struct Case {
        bool import;
        std::array<double, RatesKindCount> chosen;  // -1: no list
    } cases[] = {
        {true, {1, -1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        // Kinds without an export table get the zero constant item.
        {false, {1, -1, 20, 30, 0, 0, 0, 70, 0, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        // The same object is refreshed for import and then for export, so a rate left over from
        // the first pass would show. Duty goes from 2 to 20, while kinds 9 to 12 come from the
        // common fee table and keep their rates.
        r.Refresh(kCode, QString(), false, c.import, QString());
        for (int k = 0; k < RatesKindCount; ++k) {
            const TBaseItem* item = r.CurrentItem(k);
            // A null item is reported as -1, which none of the tables holds, so a missing list
            // differs from a zero rate.
            EXPECT_EQ(item ? item->Rate : -1, c.chosen[size_t(k)]) << "kind " << k << " import " << c.import;
        }
        EXPECT_TRUE(r.Refreshed);
        // Refreshed and Loaded are separate states: filling from the tables does not count as
        // loading from a record.
        EXPECT_FALSE(r.Loaded);
    }
    // The measure tables have no rows, yet the tab is not empty.
    EXPECT_FALSE(r.Measures[1].Items.empty());

    // A short code reads no rates but the measures.
    r.Refresh(u"01010000"_s, QString(), false, true, QString());
    EXPECT_TRUE(r.HasNoRates());
    EXPECT_FALSE(r.Measures[1].Items.empty());
}

TEST_F(RangesTest, Refresh_TheSpecialDutyTakesTheDispatchCountry) {
    owner.Box16 = u"643"_s;
    writeTables();
    // Both rows name country 276, and the three countries in play differ: 643 in box 16, 250 as
    // the second argument and 276 as the last. The special duty finds its row through the last
    // argument alone, while kind 9 does not look there and ends with the zero item.
    tariff(6, kRangeFields, {rangeRow(40, u"S"_s, u"276"_s), rangeRow(90, u"V"_s, u"276"_s)});
    TRanges r(&owner);
    r.Refresh(kCode, u"250"_s, false, true, u"276"_s);
    EXPECT_EQ(r.CurrentItem(rkSpecialDuty)->Rate, 40);
    EXPECT_EQ(r.CurrentItem(9)->Rate, 0);
}

TEST_F(RangesTest, Refresh_RestoresOrderTableAreaAndCursorAndKeepsTheUserRate) {
    writeTables();
    TRanges r(&owner);
    r.Refresh(kCode, QString(), false, true, QString());
    // The user's rate is put in front and chosen, so the refresh has both its place and its choice
    // to deal with.
    std::unique_ptr<TBaseItem> user = rateItem(rkDuty, 13);
    user->SetFlag(nfUser, true);
    r.List(rkDuty)->Items.insert(r.List(rkDuty)->Items.begin(), std::move(user));
    r.Chosen[rkDuty] = 0;
    // Table 23 must be closed beforehand, otherwise the later checks could not show that Refresh
    // closes it again after use.
    ASSERT_FALSE(NsiBases[23]->active());
    // The current work area is shared by all table calls, so it is remembered here and must be the
    // same after a refresh.
    const int area = sx_WorkArea({});

    r.Refresh(kCode, QString(), false, true, QString());
    // The table's rate 2 comes first and the user's 13 after it, and the choice moves from index 0
    // to 1 so that it still points at the same item.
    EXPECT_EQ(rates(*r.List(rkDuty)), (std::vector<double>{2, 13}));
    EXPECT_EQ(r.Chosen[rkDuty], 1);
    EXPECT_FALSE(NsiBases[23]->active());
    EXPECT_EQ(sx_WorkArea({}), area);

    // A fill that raises still gives the user rate back, chosen, and restores the rest. The last fill's
    // filter is taken off the component before it opens the new table.
    NsiBases[6]->setFilter(QString());
    // TYPE is numeric here instead of a character field, and most other columns are absent, which
    // makes the fill raise halfway.
    tariff(6,
           {{"OT", 'C', 10, 0},
            {"DO", 'C', 10, 0},
            {"TYPE", 'N', 1, 0},
            {"STAVKA", 'N', 6, 2},
            {"DATABEGIN", 'D', 8, 0},
            {"DATAEND", 'D', 8, 0}},
           {{{"OT", u"0100000000"_s}, {"DO", u"0199999999"_s}, {"TYPE", u"1"_s}, {"STAVKA", u"5"_s}}});
    EXPECT_ANY_THROW(r.Refresh(kCode, QString(), false, true, QString()));
    // Fatal, because back() on an empty list would be undefined behaviour.
    ASSERT_FALSE(r.List(rkDuty)->Items.empty());
    EXPECT_TRUE(r.List(rkDuty)->Items.back()->IsUserRate());
    // Compares addresses, so the chosen entry must be the user's own item and not merely one with
    // an equal rate.
    EXPECT_EQ(r.CurrentItem(rkDuty), r.List(rkDuty)->Items.back().get());
    EXPECT_FALSE(NsiBases[23]->active());
    EXPECT_EQ(sx_WorkArea({}), area);
    EXPECT_EQ(vcl::currentCursor(), Qt::ArrowCursor);
}

TEST_F(RangesTest, FindSavedItem_MatchesTheRememberedChoice) {
    TTaxList list(nullptr, {}, {}, {}, u"Пошлина"_s);
    // The number after each call below is the index in the list, which is what FindSavedItem
    // returns.
    const auto add = [&](double rate, const QString& sign, double limit, const QString& desc,
                         const QString& code, const QString& pref = {}) {
        std::unique_ptr<TBaseItem> item = rateItem(rkDuty, rate, sign, pref);
        item->LimitRate = limit;
        item->Description = desc;
        item->PaymentCode = code;
        list.Items.push_back(std::move(item));
    };
    add(0, u"%"_s, 0, u"a"_s, u"20"_s, u"ОО"_s);  // 0
    add(10, u" "_s, 0, u"a"_s, u"20"_s);          // 1
    add(10, u"%"_s, 5, u"b"_s, u"20"_s);          // 2
    add(10, u"%"_s, 5, u"c"_s, u"20"_s);          // 3
    add(10, u"%"_s, 5, u"c"_s, u"21"_s);          // 4
    add(0, u"%"_s, 0, u"d"_s, u"20"_s, u"Т"_s);   // 5
    add(30, u"A"_s, 0, u"e"_s, u"20"_s);          // 6
    add(25, u"%"_s, 0, u"f"_s, u"20"_s);          // 7
    add(40, u" "_s, 0, u"g"_s, u"20"_s);          // 8
    // The remembered sign is a percent in every case, and the limit sign a blank. Item 1 has a
    // blank sign and is still found for it, so a blank counts as percent.
    const auto saved = [](double rate, double limit, const QString& desc, const QString& code,
                          const QString& method = {}, QChar pref = u' ') {
        TSaveStavPriz s;
        s.Rate = rate;
        s.RateSign = u"%"_s;
        s.LimitRate = limit;
        s.LimitSign = u" "_s;
        s.Description = desc;
        s.PaymentCode = code;
        s.PaymentMethod = method;
        s.Preference = pref;
        return s;
    };
    // A deeper level wins over a shallower one. With rate 10 and limit 7 only rate and sign fit,
    // giving the first such item, 1; limit 5 leads to 2, and the description "c" to 3, or to 4
    // when the code 21 is given. The method УН ignores the remembered rate of 99 and looks for a
    // zero rate. With no match the first positive item has a percent sign, and the greatest rate
    // of that sign is 40, item 8. A negative rate goes the same way although its other fields fit
    // item 4.
    struct Case {
        const char* what;
        TSaveStavPriz remembered;
        int found;
    } cases[] = {
        {"level 1: rate and sign", saved(10, 7, u"x"_s, u"20"_s), 1},
        {"level 3: the limit too", saved(10, 5, u"x"_s, u"20"_s), 2},
        {"level 4 with the payment code", saved(10, 5, u"c"_s, u"21"_s), 4},
        {"level 4 with a blank code", saved(10, 5, u"c"_s, u""_s), 3},
        {"УН: the first zero rate of the letter", saved(99, 0, u""_s, u""_s, u"УН"_s, u'Т'), 5},
        {"УН without a letter", saved(99, 0, u""_s, u""_s, u"УН"_s), 0},
        {"no match: the greatest of the first positive item's sign", saved(77, 0, u""_s, u""_s), 8},
        {"a negative rate", saved(-1, 5, u"c"_s, u"21"_s), 8},
        {"nothing remembered", TSaveStavPriz(), 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRanges::FindSavedItem(list, c.remembered), c.found) << c.what;

    // Only zero rates: item 0. Signs of another code match by currency and unit.
    TTaxList zeros(nullptr, {}, {}, {}, u"Пошлина"_s);
    zeros.Items.push_back(rateItem(rkDuty, 0));
    zeros.Items.push_back(rateItem(rkDuty, 0));
    // With no positive rate there is no sign to take the greatest of, so the first item is the
    // answer.
    EXPECT_EQ(TRanges::FindSavedItem(zeros, TSaveStavPriz()), 0);
    TTaxList perUnit(nullptr, {}, {}, {}, u"Пошлина"_s);
    perUnit.Items.push_back(rateItem(rkDuty, 1));
    perUnit.Items.push_back(rateItem(rkDuty, 3, u"B"_s));
    perUnit.Items.back()->RateSign.Currency = u"978"_s;
    perUnit.Items.back()->RateSign.Unit = u"166"_s;
    // The sign "Q" differs from the item's "B", and only currency 978 and unit 166 agree. A failed
    // match would fall back to the greatest percent rate, item 0, so the answer 1 proves the match
    // by unit.
    TSaveStavPriz byUnit = saved(3, 0, u""_s, u""_s);
    byUnit.RateSign = u"Q"_s;
    byUnit.RateCurrency = u"978"_s;
    byUnit.RateUnit = u"166"_s;
    EXPECT_EQ(TRanges::FindSavedItem(perUnit, byUnit), 1);
}

TEST_F(RangesTest, SaveChoices_FromTheStoredItemElseFromBox47) {
    TRanges r(&owner);
    // The stored item has rate 15 and box 47 has 5, so the saved value shows which source was
    // used.
    r.List(rkDuty)->Items.push_back(rateItem(rkDuty, 15, u"%"_s));
    r.List(rkDuty)->Items.back()->Description = u"stored"_s;
    r.List(rkDuty)->Stored = true;
    const auto rate = [](double v, const QString& sign) {
        return TBox47Rate{false, v, sign, u"978"_s, u"166"_s};
    };
    owner.Rows[rkDuty] = {{u"20"_s, u"ИУ"_s, rate(5, u"%"_s), {}}};
    // The second rate of the first row becomes the limit, here 2 with sign B, and the rate of the
    // second row becomes the plus part, here 1 with sign C.
    owner.Rows[rkExcise] = {{u"27"_s, u"ИУ"_s, rate(5, u"%"_s), rate(2, u"B"_s)},
                            {u"27"_s, {}, rate(1, u"C"_s), {}}};
    // The percent rate stands second in this row and is still saved as the main rate, 7, while the
    // 2 per unit becomes the limit.
    owner.Rows[3] = {{u"30"_s, u"УН"_s, rate(2, u"B"_s), rate(7, u"%"_s)}};
    owner.Rows[rkVat] = {{u"50"_s, {}, rate(20, u"%"_s), {}}};
    owner.Duty36 = u'Т';
    std::array<TSaveStavPriz, RatesKindCount> saved{};
    r.SaveChoices(saved);
    EXPECT_EQ(saved[rkDuty].Rate, 15);
    EXPECT_EQ(saved[rkDuty].Description, u"stored"_s);
    // Box 36 holds Т, but a stored list takes no letter from it.
    EXPECT_EQ(saved[rkDuty].Preference, u' ');
    EXPECT_EQ(saved[rkExcise].Rate, 5);
    EXPECT_EQ(saved[rkExcise].LimitRate, 2);
    EXPECT_EQ(saved[rkExcise].LimitSign, u"B"_s);
    EXPECT_EQ(saved[rkExcise].PlusRate, 1);
    EXPECT_EQ(saved[rkExcise].PlusSign, u"C"_s);
    EXPECT_EQ(saved[3].Rate, 7);
    EXPECT_EQ(saved[3].LimitRate, 2);
    EXPECT_EQ(saved[3].PaymentMethod, u"УН"_s);
    EXPECT_EQ(saved[rkVat].Rate, 20);
    EXPECT_EQ(saved[rkVat].LimitSign, u" "_s);
    EXPECT_EQ(saved[rkVat].RateCurrency, u"978"_s);
    // A kind without a stored list and without rows in box 47 keeps the default entry.
    EXPECT_EQ(saved[4], TSaveStavPriz());

    // Without a stored list the duty comes from box 47 with box 36's letter.
    r.List(rkDuty)->Stored = false;
    // The array is used again, so the duty entry of the first call must be fully overwritten.
    r.SaveChoices(saved);
    EXPECT_EQ(saved[rkDuty].Rate, 5);
    EXPECT_EQ(saved[rkDuty].PaymentCode, u"20"_s);
    EXPECT_EQ(saved[rkDuty].Preference, u'Т');
}

TEST_F(RangesTest, SaveToRecordLoadFromRecordAndAssignFrom) {
    std::vector<xbase::FieldSpec> fields;
    // Starts at 2, since the kinds below have no stored field in this record.
    for (int k = 2; k < RatesKindCount; ++k)
        fields.push_back({TRanges::StoredFieldOf(k).toStdString(), 'C', 250, 0});
    fields.push_back({"FV47KP", 'C', 40, 0});
    const std::string path = dir.file("GOODS.DBF");
    treetest::makeTable(path, fields, {QStringList()});
    const int area = sx_Use(path, "GOODS", xbase::kOpenShared, xbase::kDriverCdx);
    // Saving and loading work on the current record of the area, so the cursor has to stand on
    // one.
    sx_Go(1);

    TRanges blank(&owner);
    blank.LoadFromRecord(area);
    // A blank record does not count as loaded, but each list from kind 2 on and each measure tab
    // still gets one item, so there is something to choose.
    EXPECT_FALSE(blank.Loaded);
    EXPECT_FALSE(blank.HasNoRates());
    for (int k = 2; k < RatesKindCount; ++k)
        EXPECT_EQ(blank.List(k)->Items.size(), 1u);
    for (int t = 0; t < MeasureTabCount; ++t)
        EXPECT_EQ(blank.Measures[size_t(t)].Items.size(), 1u);

    TRanges r(&owner);
    r.List(rkDuty)->Items.push_back(rateItem(rkDuty, 5));
    r.List(rkDuty)->Items.push_back(rateItem(rkDuty, 15));
    r.Chosen[rkDuty] = 1;
    // The second item is both required and chosen; the first is neither, which matters for the
    // failed save at the end.
    r.Measures[3].Items.push_back(NewPermissionItem(3));
    r.Measures[3].Items.push_back(NewPermissionItem(3));
    r.Measures[3].Items.back()->Required = true;
    r.MeasureChosen[3] = 1;
    r.Loaded = true;
    r.SaveToRecord(area);
    // Saving clears the flag that was set just before.
    EXPECT_FALSE(r.Loaded);
    // Three bars stand before the T, so it belongs to tab 3, whose chosen measure is required; the
    // other tabs stay blank.
    EXPECT_EQ(QString::fromStdString(sx_GetString("FV47KP")).trimmed(), u"|||T||||||"_s);

    TRanges back(&owner);
    back.LoadFromRecord(area);
    EXPECT_TRUE(back.Loaded);
    EXPECT_TRUE(back.List(rkDuty)->Stored);
    // The VAT list was empty when saved, so nothing marks it as stored on the way back.
    EXPECT_FALSE(back.List(rkVat)->Stored);
    EXPECT_EQ(back.CurrentItem(rkDuty)->ToText(), r.CurrentItem(rkDuty)->ToText());
    EXPECT_TRUE(back.CurrentMeasure(3)->Required);
    EXPECT_NE(dynamic_cast<TCodesItemInfo*>(back.CurrentMeasure(3)), nullptr);

    r.Refreshed = true;
    TRanges copy(&owner);
    copy.AssignFrom(r);
    // True although the save above cleared the flag in r, so the copy does not simply take over
    // the source's value.
    EXPECT_TRUE(copy.Loaded);
    EXPECT_TRUE(copy.Refreshed);
    EXPECT_EQ(copy.CurrentItem(rkDuty)->ToText(), r.CurrentItem(rkDuty)->ToText());
    // The source list is empty, and the copy gets one item in its place, just as after loading a
    // blank record.
    EXPECT_EQ(copy.List(rkVat)->Items.size(), 1u);
    EXPECT_TRUE(copy.CurrentMeasure(3)->Required);

    // A choice outside its list stops the save before anything is written.
    r.Chosen[rkDuty] = 5;
    // This measure is not required, so a save that wrote the measures before checking the duty
    // choice would replace the T checked below.
    r.MeasureChosen[3] = 0;
    EXPECT_THROW(r.SaveToRecord(area), std::out_of_range);
    EXPECT_EQ(QString::fromStdString(sx_GetString("FV47KP")).trimmed(), u"|||T||||||"_s);
    sx_Close();
}

TEST_F(RangesTest, PreferenceLettersFollowTheChosenRates) {
    TRanges r(&owner);
    // The lists own their items, so the vectors are moved in; chosen must be a valid index into
    // the one given.
    const auto choose = [&](int kind, std::vector<std::unique_ptr<TBaseItem>> items, int chosen) {
        r.List(kind)->Items = std::move(items);
        r.Chosen[size_t(kind)] = chosen;
    };
    std::vector<std::unique_ptr<TBaseItem>> duty, excise, vat, dop;
    duty.push_back(rateItem(rkDuty, 5));
    duty.push_back(rateItem(rkDuty, 10));
    choose(rkDuty, std::move(duty), 0);
    excise.push_back(rateItem(rkExcise, 5));
    excise.push_back(rateItem(rkExcise, 10, u"B"_s));
    choose(rkExcise, std::move(excise), 0);
    vat.push_back(rateItem(rkVat, 10));
    choose(rkVat, std::move(vat), 0);
    dop.push_back(rateItem(3, 0, u"%"_s, u"Т1"_s));
    choose(3, std::move(dop), 0);
    std::array<QChar, RatesKindCount> letters{};
    r.PreferenceLetters(letters);
    // Duty 5 is below the 10 of the same sign in its list, hence С. The excise of 10 has another
    // sign and does not count as greater, so its letter is О. VAT at 10 gives З with nothing to
    // compare it to, and kind 3 takes the first letter of its preference code "Т1". An empty list
    // and a kind without a list both give О.
    EXPECT_EQ(letters[rkDuty], u'С');
    EXPECT_EQ(letters[rkExcise], u'О');
    EXPECT_EQ(letters[rkVat], u'З');
    EXPECT_EQ(letters[3], u'Т');
    EXPECT_EQ(letters[4], u'О');
    EXPECT_EQ(letters[1], u'О');
}

TEST_F(RangesTest, DualUseOnlyWhenAskedWithTheAdditionalCode) {
    writeTables();
    // The range now runs over code and additional code together: 0101000000 with 01 to 05, so 03
    // lies inside and 07 outside.
    tariff(28, {{"OT", 'C', 10, 0}, {"DO", 'C', 10, 0}, {"OT_ADD", 'C', 2, 0}, {"DO_ADD", 'C', 2, 0}},
           {{{"OT", u"0101000000"_s}, {"DO", u"0101000000"_s}, {"OT_ADD", u"01"_s}, {"DO_ADD", u"05"_s}}},
           "DO+DO_ADD");
    TRanges r(&owner);
    // Without an additional code the goods code alone is enough for a match, and with the check
    // off the answer is false even for 03. The same object serves all the cases, so the fourth
    // also shows that a true left by the third is cleared.
    struct Case {
        const char16_t* addCode;  // none: the plain refresh
        bool check;
        bool dualUse;
    } cases[] = {{nullptr, false, false},
                 {nullptr, true, true},
                 {u"03", true, true},
                 {u"07", true, false},
                 {u"03", false, false}};
    for (const Case& c : cases) {
        if (c.addCode)
            r.RefreshWithAddCodes(kCode, QString::fromUtf16(c.addCode), c.check, true, QString(), QString());
        else
            r.Refresh(kCode, QString(), c.check, true, QString());
        EXPECT_EQ(r.DualUse, c.dualUse) << (c.addCode ? "with " : "plain ") << c.check;
    }
}

}  // namespace
