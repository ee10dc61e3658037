/*
 * Checks which additional units of quantity the chosen rates ask for beside the unit of the goods.
 * Each case passes lists of rate items with one chosen index per list, and RateUnits fills three
 * strings: the goods unit, the extra unit and the power unit. The items take their signs from the
 * PRIZEURO book, so SetUp makes the books first.
 */
#include "refdata/tariff/RateUnits.h"

#include "TariffTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class RateUnitsTest : public tarifftest::TariffTest {
  protected:
    void SetUp() override {
        TariffTest::SetUp();
        makeBook("PRIZEURO");
        makeBook("ED_IZM2");
        ASSERT_TRUE(OpenNsiTable(3, false)->active());
    }
    // An item of main, plus and limit signs ("" for none: "%").
    static std::unique_ptr<TBaseItem> item(const QString& main, const QString& plus = {},
                                           const QString& limit = {}) {
        std::unique_ptr<TBaseItem> i = NewRateItem(2);
        i->RateSign = RateSignOf(main);
        i->PlusSign = RateSignOf(plus);
        i->LimitSign = RateSignOf(limit);
        return i;
    }
    static TRateItems list(std::unique_ptr<TBaseItem> a, std::unique_ptr<TBaseItem> b = {}) {
        TRateItems items;
        items.push_back(std::move(a));
        // A null second item is left out, so a list built from one item has index 0 alone.
        if (b)
            items.push_back(std::move(b));
        return items;
    }
};

TEST_F(RateUnitsTest, RateUnits_TheExtraAndPowerUnitsOfTheChosenSpecificRates) {
    // The signs: Л dollars per 10 pieces (796), Ш euro per 1000 pieces (796), М roubles per horsepower
    // (251), Е euro per kilogram (166).
    const TRateItems percent = list(item(u"%"_s));
    // Index 0 is the rate on value and index 1 the rate per piece, so the chosen index decides
    // whether pieces are asked for.
    const TRateItems pieces = list(item(u"%"_s), item(u"Л"_s));
    const TRateItems power = list(item(u"М"_s));
    const TRateItems kilos = list(item(u"Е"_s));
    // Main, plus and limit signs differ here. The limit's "Ш" gives unit 796, and the horsepower
    // of the main sign is not reported.
    const TRateItems lastSign = list(item(u"М"_s, u"%"_s, u"Ш"_s));  // the limit's sign counts
    struct Case {
        const char* what;
        std::vector<const TRateItems*> lists;
        // Runs parallel to lists. An index past the end of its list, such as 5 in a list of two,
        // counts as no choice, and so does a null list.
        std::vector<int> chosen;
        const char16_t* unitCode;
        const char16_t* extra;
        const char16_t* power;
    } cases[] = {
        {"an excise per horsepower", {&percent, &power}, {0, 0}, u"112", u"", u"251"},
        {"pieces beside litres", {&pieces, &power, &kilos}, {1, 0, 0}, u"112", u"796", u"251"},
        {"the kilogram is no extra unit", {&kilos}, {0}, u"112", u"", u""},
        {"the goods unit itself", {&pieces}, {1}, u"796", u"", u""},
        {"the goods unit's base unit", {&pieces}, {1}, u"798", u"", u""},
        {"a rate on value asks for nothing", {&pieces, &percent}, {0, 0}, u"112", u"", u""},
        {"an index outside the list or no list", {&pieces, nullptr}, {5, 0}, u"112", u"", u""},
        {"the last sign that is not %", {&lastSign}, {0}, u"112", u"796", u""},
        {"each unit once", {&pieces, &pieces, &lastSign}, {1, 1, 0}, u"112", u"796", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The strings start as "x", so an empty result shows that RateUnits cleared them and
        // didn't just leave them untouched.
        QString goods = u"x"_s, extra = u"x"_s, powerUnit = u"x"_s;
        RateUnits(c.lists, c.chosen, goods, extra, powerUnit, QString::fromUtf16(c.unitCode));
        EXPECT_EQ(goods, QString::fromUtf16(c.unitCode));
        EXPECT_EQ(extra, QString::fromUtf16(c.extra));
        EXPECT_EQ(powerUnit, QString::fromUtf16(c.power));
    }
}

}  // namespace
