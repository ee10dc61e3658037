// The quick search on a goods table shown through a data source, its buttons real actions.
#include "framework/dbmanager/ULightSCApollo.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/Field.h"
#include "support/DbfTables.h"
#include "support/TempDir.h"

#include <QAction>
#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Four records, of which 1 and 3 contain болт when case is ignored, with the table left standing
// on record 2. That start lets a test tell a search from the top, a move onward and no move at all
// apart.
class QuickSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::makeDbfTable(dir.file("GOODS.DBF"), {{"NAME", 'C', 12}, {"QTY", 'N', 6}},
                                  {{"Болт", "5"}, {"Шайба", "7"}, {"болт M8", "9"}, {"Гайка", "4"}});
        ds.setDatabaseName(QString::fromStdString(dir.path()));
        ds.setTableName(QStringLiteral("GOODS.DBF"));
        ds.setTranslate(true);
        ds.open();
        source.setDataset(&ds);
        // Steps to record 2 before the scroll handlers are set, so the log starts empty.
        ds.next();
        ds.events().beforeScroll = [this](vcl::TableDataset&) { log << "before"; };
        ds.events().afterScroll = [this](vcl::TableDataset&) { log << "after"; };
        filterButton.setCheckable(true);
        ls.SetSearchEdit(&edit);
        ls.SetFilterButton(&filterButton);
        ls.SetDataSource(&source);
        ls.SetSearchField(QStringLiteral("NAME"));
    }
    void TearDown() override { ds.close(); }

    testsupport::TempDir dir;
    vcl::TableDataset ds;
    vcl::DataSource source;
    QLineEdit edit;
    QAction filterButton;
    // Declared after the source, the edit and the action whose addresses it receives, so it is
    // destroyed before them.
    TLightSearchApollo ls;
    QStringList log;
};

}  // namespace

TEST_F(QuickSearch, FirstAndNextFindTheTypedTextAndAMissLeavesTheTable) {
    edit.setText(QStringLiteral("БОЛТ"));
    ls.FirstButtonClick();
    EXPECT_EQ(ds.recNo(), 1u);
    // One pair for the whole search: the records looked at on the way raise no events of their
    // own.
    EXPECT_EQ(log, (QStringList{"before", "after"}));
    ls.NextButtonClick();
    EXPECT_EQ(ds.recNo(), 3u);
    ls.NextButtonClick();
    // Record 3 is the last match, so a further search neither wraps round to record 1 nor stops at
    // the end of the table.
    EXPECT_EQ(ds.recNo(), 3u);
    edit.setText(QStringLiteral("нет"));
    log.clear();
    ls.FirstButtonClick();
    EXPECT_EQ(ds.recNo(), 3u);
    // A miss raises the pair as well, though the table ends on the record it started from.
    EXPECT_EQ(log, (QStringList{"before", "after"}));
}

TEST_F(QuickSearch, TheFilterToggleShowsTheMatchesAndWithItTheButtonsOnlyMove) {
    edit.setText(QStringLiteral("болт"));
    // The click handler reads the checked state to decide between setting and removing the filter,
    // so the state must be set first.
    filterButton.setChecked(true);
    ls.FilterButtonClick();
    EXPECT_TRUE(ls.GetActiveFilter());
    EXPECT_EQ(filterButton.text(), QStringLiteral("Снять режим фильтрации"));
    EXPECT_EQ(ds.visibleCount(), 2u);
    EXPECT_EQ(ds.recNo(), 1u);  // the start record is hidden: the top
    // The filter shows records 1 and 3 only, so a plain step forward from 1 lands on 3.
    ls.NextButtonClick();
    EXPECT_EQ(ds.recNo(), 3u);
    ls.FirstButtonClick();
    EXPECT_EQ(ds.recNo(), 1u);
    filterButton.setChecked(false);
    ls.FilterButtonClick();
    EXPECT_FALSE(ls.GetActiveFilter());
    EXPECT_FALSE(ds.filtered());
    EXPECT_EQ(filterButton.text(), QStringLiteral("Установить режим фильтрации"));
    EXPECT_EQ(ds.visibleCount(), 4u);
    EXPECT_EQ(ds.recNo(), 1u);
}

TEST_F(QuickSearch, AFieldTheTableLacksReleasesTheFilterButtonAndDoesNothingElse) {
    ls.SetSearchField(QStringLiteral("NOSUCH"));
    filterButton.setChecked(true);
    ls.FilterButtonClick();
    EXPECT_FALSE(filterButton.isChecked());
    EXPECT_FALSE(ls.GetActiveFilter());
    // The caption is set when the filter changes, and here the toggle was refused before that
    // point.
    EXPECT_TRUE(filterButton.text().isEmpty());
    ls.FirstButtonClick();
    EXPECT_EQ(ds.recNo(), 2u);
    EXPECT_TRUE(log.isEmpty());
}
