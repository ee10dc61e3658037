// The search operators on a goods table: walks leave the table where the search says, with the scroll
// handlers called once at the end; the search filter stands in for the table's own and gives it back.
#include "framework/dbmanager/UComplexSearchApollo.h"
#include "platform/rtl/FloatText.h"
#include "platform/vcl/Field.h"
#include "platform/xbase/Sx.h"
#include "support/DbfTables.h"
#include "support/TempDir.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Four goods, of which records 1 "Болт" and 3 "болт M8" match the condition "БОЛТ", since case is
// ignored and only the start of the name is compared.
class ComplexSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::makeDbfTable(dir.file("GOODS.DBF"),
                                  {{"NAME", 'C', 12}, {"QTY", 'N', 6}, {"PRICE", 'N', 8, 2}, {"DAT", 'D', 8}},
                                  {{"Болт", "5", "2.50", "20240131"},
                                   {"Шайба", "7", "1.25", "20240201"},
                                   {"болт M8", "9", "3.00", ""},
                                   {"Гайка", "4", "0.50", "20240315"}});
        ds.setDatabaseName(QString::fromStdString(dir.path()));
        ds.setTableName(QStringLiteral("GOODS.DBF"));
        ds.setTranslate(true);
        ds.open();
        ds.next();  // the searches start from the second record
        // Set after the move above, so the log holds only the scrolls a test causes.
        ds.events().beforeScroll = [this](vcl::TableDataset&) { log << "before"; };
        ds.events().afterScroll = [this](vcl::TableDataset&) { log << "after"; };
        searcher.DataSet = &ds;
        searcher.Tablo = std::make_unique<TApolloTabloDBOperator>();
        searcher.Conditions = {{QStringLiteral("NAME"), QStringLiteral("БОЛТ")}};
    }
    void TearDown() override { ds.close(); }

    QString name() const { return ds.fieldByName(QStringLiteral("NAME")).asString(); }

    testsupport::TempDir dir;
    vcl::TableDataset ds;
    TDSSearcher searcher;
    // Built before SetUp fills searcher in, and the tests change its conditions between searches,
    // so op has to work from searcher's current state. It is declared after searcher because it is
    // constructed from it.
    TApolloDBOperator op{searcher};
    QStringList log;
};

}  // namespace

TEST(TDSSearcher, ComparesTheTypedTextWithTheStartOfTheValue) {
    EXPECT_TRUE(TDSSearcher::IsEq(QStringLiteral("Болт M8"), QStringLiteral("бол")));
    EXPECT_TRUE(TDSSearcher::IsEq(QStringLiteral("x"), QString()));
    EXPECT_FALSE(TDSSearcher::IsEq(QStringLiteral("M8 болт"), QStringLiteral("болт")));
    // A typed text longer than the value never matches, even when the value is its beginning.
    EXPECT_FALSE(TDSSearcher::IsEq(QStringLiteral("бо"), QStringLiteral("болт")));
}

TEST_F(ComplexSearch, ValueTextsByFieldKind) {
    ds.first();
    EXPECT_EQ(ApolloFieldText(ds.fieldByName(QStringLiteral("QTY"))), QStringLiteral("5"));
    EXPECT_EQ(ApolloFieldText(ds.fieldByName(QStringLiteral("PRICE"))), rtl::floatToStr(2.5));
    EXPECT_EQ(ApolloFieldText(ds.fieldByName(QStringLiteral("NAME"))), QStringLiteral("Болт"));
    // Only checked for being present, because the exact text depends on the engine's date
    // settings, which the next test covers.
    EXPECT_FALSE(ApolloFieldText(ds.fieldByName(QStringLiteral("DAT"))).isEmpty());
}

TEST_F(ComplexSearch, ADateReadsInTheEnginesDateFormat) {
    const struct {
        int format;
        bool century;
        const char* text;
        const char* blank;
    } cases[] = {
        {4, true, "31.01.2024", "  .  .    "}, {2, true, "31/01/2024", "  /  /    "},
        {0, false, "01/31/24", "  /  /  "},    {1, true, "2024.01.31", "    .  .  "},
        {5, false, "31-01-24", "  -  -  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // These settings belong to the engine, not to the table, so the open table's field must
        // follow them on its next read. A blank date keeps the separators and the width: with
        // format 0 and no century, eight characters with two slashes.
        sx_SetDateFormat(c.format);
        sx_SetCentury(c.century);
        ds.first();
        EXPECT_EQ(ApolloFieldText(ds.fieldByName(QStringLiteral("DAT"))), QLatin1String(c.text));
        ds.go(3);  // no date
        EXPECT_EQ(ApolloFieldText(ds.fieldByName(QStringLiteral("DAT"))), QLatin1String(c.blank));
    }
    // Without this the last case's format would carry over into later tests. The loop uses only
    // EXPECT checks, which go on after a failure, so a mismatch doesn't skip the reset.
    sx_SetDateFormat(4);  // the engine's own
    sx_SetCentury(true);
}

TEST_F(ComplexSearch, FoundRecordsAreKeptAndAFailedSearchGoesBackToTheStart) {
    op.BeginSearch();
    // The search began on record 2, yet the first match is record 1: FindFirst looks from the top
    // of the table, not from the current record.
    ASSERT_TRUE(op.FindFirst());
    EXPECT_EQ(ds.recNo(), 1u);
    ASSERT_TRUE(op.FindNext());
    EXPECT_EQ(ds.recNo(), 3u);
    // Two moves so far and no handler called; they are held back until EndSearch.
    EXPECT_TRUE(log.isEmpty());
    op.EndSearch(true);
    EXPECT_EQ(log, (QStringList{"before", "after"}));

    log.clear();
    // The first search was ended with true and stayed on record 3, so that is the starting point
    // the second one must return to, not record 2.
    op.BeginSearch();
    ASSERT_TRUE(op.FindLast());
    EXPECT_EQ(ds.recNo(), 3u);
    ASSERT_TRUE(op.FindPrior());
    EXPECT_EQ(ds.recNo(), 1u);
    op.EndSearch(false);
    EXPECT_EQ(ds.recNo(), 3u);  // where the search began
    EXPECT_EQ(log, (QStringList{"before", "after"}));

    // No name starts with this text, so each walk fails and EndSearch(false) has to bring the
    // table back to record 3.
    searcher.Conditions = {{QStringLiteral("NAME"), QStringLiteral("нет")}};
    op.BeginSearch();
    EXPECT_FALSE(op.FindLast());
    EXPECT_FALSE(op.FindFirst());
    EXPECT_FALSE(op.FindNext());
    op.EndSearch(false);
    EXPECT_EQ(ds.recNo(), 3u);
}

TEST_F(ComplexSearch, TotalCountsTheAcceptedRecordsStepByStep) {
    QList<int> steps;
    searcher.OnStep = [&](int n) { steps << n; };
    op.BeginSearch();
    EXPECT_EQ(op.Total(), 2);
    op.EndSearch(false);
    // The step handler gets the running number of every record visited, matching or not: four
    // steps for a total of two.
    EXPECT_EQ(steps, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(ds.recNo(), 2u);
}

TEST_F(ComplexSearch, TheSearchFilterStandsInForTheTablesOwnAndGivesItBack) {
    int ownCalls = 0;
    ds.setOnFilterRecord([&](vcl::TableDataset& d, bool& accept) {
        ++ownCalls;
        // Refuses only "болт M8" with its quantity of 9, which the search condition alone would
        // accept.
        accept = d.fieldByName(QStringLiteral("QTY")).asInteger() < 9;
    });
    ds.setFiltered(true);
    searcher.FilterDown = true;
    op.Filter();
    EXPECT_EQ(ds.visibleCount(), 1u);  // "Болт": "болт M8" is refused by the table's own filter
    EXPECT_EQ(name(), QStringLiteral("Болт"));
    EXPECT_EQ(log, (QStringList{"before", "after"}));

    log.clear();
    // Changed while the filter is on; RefreshFilter takes the new condition up and moves to the
    // one match, "Гайка", without calling the scroll handlers that Filter called.
    searcher.Conditions = {{QStringLiteral("NAME"), QStringLiteral("г")}};
    op.RefreshFilter();
    EXPECT_EQ(ds.visibleCount(), 1u);
    EXPECT_EQ(name(), QStringLiteral("Гайка"));
    EXPECT_TRUE(log.isEmpty());

    searcher.FilterDown = false;
    op.Filter();
    // With the search filter off, the table's own still applies: quantities 5, 7 and 4 pass and 9
    // is refused, leaving three of the four records.
    EXPECT_EQ(ds.visibleCount(), 3u);
    EXPECT_GT(ownCalls, 0);
}
