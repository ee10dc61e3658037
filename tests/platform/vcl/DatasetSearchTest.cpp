/*
 * Exercises searches, bookmarks and record filters on a vcl::TableDataset over a four-record table
 * that SetUp writes afresh into a temporary folder. The scroll handlers are attached after the
 * rows are in and the cursor is back on the first one, so the log holds just the moves a test
 * makes. Expected record numbers follow the order of the add calls, from 1 to 4.
 */
#include "platform/vcl/Dataset.h"

#include "platform/rtl/DateTime.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// NAME C(12), QTY N(6,1), DAT D, OK L: four records in file order.
class DatasetSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const std::string path = dir.filePath("PARTS.DBF").toStdString();
        ASSERT_NE(sx_CreateNew(path, "", xbase::kDriverCdx, 4), 0);
        sx_CreateField("NAME", "C", 12, 0);
        sx_CreateField("QTY", "N", 6, 1);
        sx_CreateField("DAT", "D", 8, 0);
        sx_CreateField("OK", "L", 1, 0);
        ASSERT_TRUE(sx_CreateExec());
        ds.setDatabaseName(dir.path());
        ds.setTableName("PARTS.DBF");
        ds.open();
        add("Болт", 2.5, "31.01.2024", true);
        add("болт M8", 4, "01.02.2024", false);
        add("Шайба", 4, "", false);
        add("", 0, "31.01.2024", true);
        ds.first();
        ds.events().beforeScroll = [this](vcl::TableDataset&) { log << "before"; };
        ds.events().afterScroll = [this](vcl::TableDataset&) { log << "after"; };
    }
    void TearDown() override { ds.close(); }

    void add(const char* name, double qty, const char* date, bool ok) {
        ds.append();
        ds.fieldByName("NAME").setAsString(QString::fromUtf8(name));
        ds.fieldByName("QTY").setAsFloat(qty);
        // An empty string skips the assignment and leaves DAT blank, which the search for a null
        // date relies on to find record 3.
        if (*date)
            ds.fieldByName("DAT").setAsString(QString::fromUtf8(date));
        ds.fieldByName("OK").setAsBoolean(ok);
        ds.post();
    }
    // Leaves the cursor at the end of the table, so the caller's position is lost.
    std::vector<uint32_t> records() {
        std::vector<uint32_t> out;
        for (ds.first(); !ds.eof(); ds.next())
            out.push_back(ds.recNo());
        return out;
    }

    QTemporaryDir dir;
    vcl::TableDataset ds;
    QStringList log;
};

TEST_F(DatasetSearchTest, LocateByFieldValues) {
    // Several fields are joined with semicolons and take their values from a list in the same
    // order. When more than one record fits, the first in file order wins: QTY 4 is in records 2
    // and 3, and 2 is found. A null value finds a blank field.
    struct Case {
        const char* fields;
        QVariant values;
        vcl::LocateOptions options;
        uint32_t found;  // 0: not found
    } cases[] = {
        {"NAME", QStringLiteral("Болт"), 0, 1},
        {"NAME", QStringLiteral("БОЛТ"), 0, 0},
        {"NAME", QStringLiteral("БОЛТ"), vcl::loCaseInsensitive, 1},
        {"NAME", QStringLiteral("болт"), vcl::loPartialKey, 2},
        {"NAME", QStringLiteral("БОЛТ M"), vcl::loPartialKey | vcl::loCaseInsensitive, 2},
        {"NAME", QStringLiteral("Болт   "), 0, 1},
        {"name;QTY", QVariantList{QStringLiteral("Шайба"), 4}, 0, 3},
        {"NAME;QTY", QVariantList{QStringLiteral("Шайба"), 5}, 0, 0},
        {"QTY", 4, 0, 2},
        {"QTY", QStringLiteral("2.5"), 0, 1},
        {"DAT", QDate(2024, 2, 1), 0, 2},
        {"DAT;OK", QVariantList{45322.0, true}, 0, 1},  // 31.01.2024 as a date-time serial
        {"DAT", QVariant(), 0, 3},
        {"NAME", QVariant(), 0, 4},
        {"OK;QTY", QVariantList{true, 0}, 0, 4},
    };
    for (const Case& c : cases) {
        // Starting on record 4 makes a failed search show 4 with an empty log, while a hit on
        // record 4 itself must still log both events.
        ds.last();
        log.clear();
        const bool found = ds.locateFields(QString::fromUtf8(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.found != 0) << c.fields << " " << c.values.toString().toStdString();
        EXPECT_EQ(ds.recNo(), c.found ? c.found : 4u) << c.fields;
        EXPECT_EQ(log, found ? QStringList({"before", "after"}) : QStringList()) << c.fields;
    }
    EXPECT_THROW(ds.locateFields("PRICE", 1, 0), vcl::DatabaseError);
}

TEST_F(DatasetSearchTest, LocateThatFindsNothingKeepsTheEndOfTheTable) {
    ds.last();
    // Stepping past the last record sets eof; a failed search has to restore that state too, not
    // just the record number.
    ds.next();
    ASSERT_TRUE(ds.eof());
    EXPECT_FALSE(ds.locateFields("NAME", QStringLiteral("Гайка"), 0));
    EXPECT_TRUE(ds.eof());
}

TEST_F(DatasetSearchTest, BookmarksComeBackToTheirRecord) {
    ds.go(3);
    vcl::Bookmark mark = ds.getBookmark();
    EXPECT_TRUE(ds.bookmarkValid(mark));
    ds.first();
    log.clear();
    ds.gotoBookmark(mark);
    EXPECT_EQ(ds.recNo(), 3u);
    EXPECT_EQ(log, QStringList({"before", "after"}));
    // Freeing makes the caller's bookmark invalid, and going to it afterwards leaves the cursor on
    // record 3.
    ds.freeBookmark(mark);
    EXPECT_FALSE(mark.valid());
    ds.gotoBookmark(mark);
    EXPECT_EQ(ds.recNo(), 3u);
    EXPECT_FALSE(ds.bookmarkValid(vcl::Bookmark{99}));
    ds.last();
    ds.next();
    // Past the end there is no current record to mark, so the bookmark comes back invalid.
    EXPECT_FALSE(ds.getBookmark().valid());
}

TEST_F(DatasetSearchTest, RecordFilterHidesWhatTheHandlerRefuses) {
    int asked = 0;
    ds.setOnFilterRecord([&](vcl::TableDataset& d, bool& accept) {
        ++asked;
        accept = d.fieldByName("QTY").asFloat() == 4;
    });
    EXPECT_EQ(asked, 0);  // not filtered yet
    EXPECT_EQ(records().size(), 4u);
    ds.setFiltered(true);
    // The walk before left the cursor at the end; switching the filter on puts it on the first
    // accepted record.
    EXPECT_EQ(ds.recNo(), 2u);
    EXPECT_EQ(records(), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(ds.visibleCount(), 2u);
    EXPECT_FALSE(ds.locateFields("NAME", QStringLiteral("Болт"), 0));
    // The condition and the record filter both apply.
    ds.setFilter("OK");
    // The handler lets records 2 and 3 through, but both have OK false, so nothing passes both
    // filters.
    EXPECT_TRUE(ds.isEmpty());
    ds.setFilter("");
    // It survives closing and opening.
    ds.close();
    ds.open();
    EXPECT_EQ(records(), (std::vector<uint32_t>{2, 3}));
    ds.setFiltered(false);
    EXPECT_EQ(records().size(), 4u);
    EXPECT_GT(asked, 0);
}

TEST_F(DatasetSearchTest, ATableOfTypeNoneOpensWithoutItsStructuralIndex) {
    ds.close();
    // The tag is built directly through the engine while the dataset is closed, since an exclusive
    // open needs the table to itself.
    sx_Use(dir.filePath("PARTS.DBF").toStdString(), "MAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag("", "NAME", "NAME", 0, false, "");
    sx_Close();
    ds.open();
    EXPECT_EQ(ds.tagOrder("NAME"), 1);
    ds.close();
    ds.setTableType(vcl::TableType::None);
    ds.open();
    // Tag orders count from 1, so 0 says that the tag is not there.
    EXPECT_EQ(ds.tagOrder("NAME"), 0);
    EXPECT_EQ(records().size(), 4u);
}

}  // namespace
