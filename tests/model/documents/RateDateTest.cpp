/*
 * Checks the chosen rate date, the effective date derived from it and the rates looked up by date,
 * against a small table in a temporary folder. The functions work on a global folder path and one
 * shared cache reached through ValKurs(), so the fixture sets both up before a test and resets
 * them after it. Code normalization needs neither and is tested without the fixture.
 */
#include "model/documents/RateDate.h"

#include "core/base/ProgramPaths.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "support/RatesTable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using ratestest::day;

// The rates table in the common-files folder of the test; the cache's date unset.
class RateDateFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = SharedFolderPath;
        SharedFolderPath = QString::fromStdString(dir_.path()) + u'/';
        // Two rows are special cases: 978 is quoted for 10 units, so one unit costs 805 / 10 =
        // 80.5, and 392 has 0 units, for which the expected rate is 1.0.
        ratestest::makeRatesTable(dir_.path() + "/", {{"840", 1, 70.0, "20200101"},
                                                      {"840", 1, 72.5, "20200215"},
                                                      {"978", 10, 805.0, "20200101"},
                                                      {"392", 0, 5.0, "20200101"}});
        ValKurs().ClearCache();
        // 0 means unset; RateDate() then answers today.
        ValKurs().RateDate = 0;
    }
    void TearDown() override {
        ValKurs().ClearCache();
        ValKurs().RateDate = 0;
        SharedFolderPath = saved_;
    }
    testsupport::TempDir dir_;
    QString saved_;
};

}  // namespace

TEST_F(RateDateFolder, RateDateIsTodayUntilSetAndEffectiveDateIsTheEarlierOne) {
    EXPECT_EQ(RateDate(), rtl::currentDate());
    EXPECT_EQ(SetRateDate(day(2020, 3, 1)), day(2020, 3, 1));
    EXPECT_EQ(RateDate(), day(2020, 3, 1));
    // The newest dollar row is of 15 February, so a rate date of 1 March falls back to it, while 1
    // February is earlier and stands.
    EXPECT_EQ(LatestUsdRateDate(), day(2020, 2, 15));
    EXPECT_EQ(EffectiveRateDate(), day(2020, 2, 15));
    AssignRateDate(day(2020, 2, 1));
    EXPECT_EQ(RateDate(), day(2020, 2, 1));
    EXPECT_EQ(EffectiveRateDate(), day(2020, 2, 1));
    EXPECT_TRUE(LoadRatesForDate(day(2020, 5, 1)));
    // Loading the rates of another date leaves the chosen date alone.
    EXPECT_EQ(RateDate(), day(2020, 2, 1));
}

TEST_F(RateDateFolder, EffectiveDateWithoutAnyDollarRateIsTheRateDate) {
    ratestest::makeRatesTable(dir_.path() + "/", {{"978", 1, 80.0, "20200101"}});
    // The table was replaced under the shared cache, which must not answer from the former rows.
    ValKurs().ClearCache();
    SetRateDate(day(2020, 3, 1));
    // 0 means no dollar rate was found. It must not win as the earlier date, so the rate date
    // itself is used.
    EXPECT_EQ(LatestUsdRateDate(), 0);
    EXPECT_EQ(EffectiveRateDate(), day(2020, 3, 1));
}

TEST_F(RateDateFolder, RateOnDateIsTheRateOfOneUnitInForce) {
    struct Case {
        const char16_t* code;
        rtl::DateTime date;
        double rate;
    } cases[] = {
        {u"840", day(2020, 1, 1), 70.0},  {u"840", day(2020, 2, 14), 70.0}, {u"840", day(2020, 2, 15), 72.5},
        {u"840", day(2019, 12, 31), 1.0}, {u"978", day(2020, 6, 1), 80.5},  {u"000", day(2020, 6, 1), 1.0},
        {u"124", day(2020, 6, 1), 1.0},   {u"392", day(2020, 6, 1), 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RateOnDate(QString::fromUtf16(c.code), c.date), c.rate)
            << QString::fromUtf16(c.code).toStdString() << " " << c.date;
}

TEST(NormalizeCurrencyCode, CutsToThreeAndMapsTheRubleCodesWithoutTheSetting) {
    // Longer codes are cut and shorter ones are not padded: "8905" gives "890", "97" stays "97".
    // 891 becomes 890, which itself stays.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"8905", u"890"}, {u"891", u"890"}, {u"890", u"890"}, {u"8401", u"840"}, {u"97", u"97"}, {u"", u""}};
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(NormalizeCurrencyCode(QString::fromUtf16(code), false), QString::fromUtf16(expected));
}
