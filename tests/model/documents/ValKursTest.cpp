#include "model/documents/ValKurs.h"

#include "support/RatesTable.h"
#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/settings/SetGroupsHooks.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using ratestest::day;
using ratestest::RateRow;

// VALUTA.DBF with its NTX index in a folder of its own, made the common-files folder for the test.
class RatesFolder {
  public:
    explicit RatesFolder(const std::vector<RateRow>& rows) : saved_(SharedFolderPath) {
        SharedFolderPath = QString::fromStdString(dir_.path()) + u'/';
        ratestest::makeRatesTable(dir_.path() + "/", rows);
    }
    ~RatesFolder() { SharedFolderPath = saved_; }
    std::string file(const char* name) const { return dir_.file(name); }

  private:
    testsupport::TempDir dir_;
    QString saved_;
};

const std::vector<RateRow> kRates = {
    {"036", 1, 20.0, "20200110"},
    {"840", 1, 70.0, "20200105"},
    {"840", 1, 72.5, "20200201"},
    {"978", 10, 25.5, "20200101"},
};

double perUnit(TValKurs& rates, const char* code, rtl::DateTime date) {
    const std::optional<TKurs> k = rates.GetKurs(QString::fromLatin1(code), date);
    return k ? k->RatePerUnit : -1;
}

TEST(ValKursTest, GetKurs_TheNewestRateOnOrBeforeTheDateAndOneBeforeTheFirst) {
    RatesFolder folder(kRates);
    TValKurs rates;
    struct Case {
        const char* code;
        rtl::DateTime date;
        double perUnit;
    } cases[] = {
        {"840", day(2020, 1, 5), 70.0},
        {"840", day(2020, 1, 31), 70.0},
        {"840", day(2020, 2, 1), 72.5},
        {"840", day(2021, 1, 1), 72.5},
        {"978", day(2020, 3, 1), 2.55},
        // Before the first rate of a currency: the step back lands on another currency, or on nothing at
        // the table's first record.
        {"840", day(2020, 1, 1), 1.0},
        {"036", day(2020, 1, 1), 1.0},
        {"124", day(2020, 1, 1), 1.0},
        {"000", day(2020, 1, 1), 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(perUnit(rates, c.code, c.date), c.perUnit) << c.code << ' ' << c.date;
    // Found and missed rates alike are cached; the national one is not.
    EXPECT_EQ(rates.CachedCount(), 8);
    EXPECT_EQ(rates.GetUsdDate(day(2020, 1, 20)), day(2020, 1, 5));
    EXPECT_EQ(rates.GetLatestUsdDate(), day(2020, 2, 1));
}

TEST(ValKursTest, Convert_ThroughTheRatesPerUnit) {
    RatesFolder folder(kRates);
    TValKurs rates;
    const rtl::DateTime d = day(2020, 3, 1);
    EXPECT_DOUBLE_EQ(rates.Convert(u"978"_s, u"000"_s, 100, d), 255.0);
    EXPECT_DOUBLE_EQ(rates.Convert(u"978"_s, QString(), 100, d), 255.0);
    EXPECT_DOUBLE_EQ(rates.Convert(u"000"_s, u"840"_s, 145, d), 2.0);
    EXPECT_DOUBLE_EQ(rates.Convert(u"840"_s, u"840"_s, 7, d), 7.0);
    EXPECT_DOUBLE_EQ(rates.Convert(u"840"_s, u"978"_s, 0, d), 0.0);
}

TEST(ValKursTest, NoRatesTable_AnswersNoRate) {
    testsupport::TempDir empty;
    const QString saved = SharedFolderPath;
    SharedFolderPath = QString::fromStdString(empty.path()) + u'/';
    TValKurs rates;
    EXPECT_FALSE(rates.GetKurs(u"840"_s, day(2020, 1, 1)).has_value());
    EXPECT_DOUBLE_EQ(rates.Convert(u"840"_s, u"000"_s, 10, day(2020, 1, 1)), 0.0);
    EXPECT_EQ(rates.GetUsdDate(day(2020, 1, 1)), 0);
    EXPECT_TRUE(rates.GetKurs(u"000"_s, day(2020, 1, 1)).has_value());
    SharedFolderPath = saved;
}

TEST(ValKursTest, SetKurs_IsSeenByLaterDatesAndStoresTheRateForItsUnits) {
    RatesFolder folder(kRates);
    TValKurs rates;
    // Cached first: January's rate is in force on 20 January.
    ASSERT_DOUBLE_EQ(perUnit(rates, "840", day(2020, 1, 20)), 70.0);
    ASSERT_TRUE(rates.SetKurs(u"840"_s, 1, day(2020, 1, 15), 71.0));
    EXPECT_DOUBLE_EQ(perUnit(rates, "840", day(2020, 1, 20)), 71.0);
    EXPECT_DOUBLE_EQ(perUnit(rates, "840", day(2020, 1, 14)), 70.0);

    // 100 units at 25.53 mean 0.2553 a unit; an existing record keeps its count when 0 units are given.
    ASSERT_TRUE(rates.SetKurs(u"392"_s, 100, day(2020, 1, 1), 25.53));
    EXPECT_DOUBLE_EQ(perUnit(rates, "392", day(2020, 1, 2)), 0.2553);
    ASSERT_TRUE(rates.SetKurs(u"392"_s, 0, day(2020, 1, 1), 30.0));
    const std::optional<TKurs> k = rates.GetKurs(u"392"_s, day(2020, 1, 2));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->Units, 100);
    EXPECT_DOUBLE_EQ(k->Rate, 30.0);
    // The write does not make the next check empty the cache: the table's own time is known.
    const int cached = rates.CachedCount();
    rates.CheckCache(true);
    EXPECT_EQ(rates.CachedCount(), cached);
}

TEST(ValKursTest, CheckCache_EmptiesTheCacheWhenTheTableChanged) {
    RatesFolder folder(kRates);
    TValKurs rates;
    rates.CheckCache(true);
    perUnit(rates, "840", day(2020, 1, 20));
    ASSERT_EQ(rates.CachedCount(), 1);
    // Within ten seconds the file is not looked at.
    QFile file(QString::fromStdString(folder.file("VALUTA.DBF")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    file.close();
    rates.CheckCache(false);
    EXPECT_EQ(rates.CachedCount(), 1);
    rates.CheckCache(true);
    EXPECT_EQ(rates.CachedCount(), 0);
}

TEST(ValKursTest, DeleteDate_RemovesTheRatesOfThatDateOnly) {
    RatesFolder folder(kRates);
    TValKurs rates;
    EXPECT_FALSE(rates.DeleteDate(u"31.02.2020"_s));
    EXPECT_FALSE(rates.DeleteDate(u"05.01.20\") .or. (.t."_s));
    ASSERT_TRUE(rates.DeleteDate(u"05.01.2020"_s));
    EXPECT_DOUBLE_EQ(perUnit(rates, "840", day(2020, 1, 20)), 1.0);
    EXPECT_DOUBLE_EQ(perUnit(rates, "840", day(2020, 2, 20)), 72.5);
    EXPECT_DOUBLE_EQ(perUnit(rates, "036", day(2020, 2, 20)), 20.0);
}

TEST(ValKursTest, TheProgramsCacheIsEmptiedThroughTheSettingsHook) {
    RatesFolder folder(kRates);
    TValKurs& rates = ValKurs();
    rates.ClearCache();
    perUnit(rates, "840", day(2020, 1, 20));
    ASSERT_EQ(rates.CachedCount(), 1);
    ASSERT_TRUE(ClearRateCache);
    ClearRateCache();  // what the settings do when the common-files folder changes
    EXPECT_EQ(rates.CachedCount(), 0);
}

}  // namespace
