/*
 * Checks that SelectOrBuildOrder gives a table a sorted order when its tag is missing. The same
 * steps run with CdMode off, where the tag is written to the index file, and on, where it lasts
 * only until the table is closed.
 */
#include "core/data/TableOrder.h"

#include "TableTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tabletest;

namespace {

class TableOrderTest : public ::testing::Test {
  protected:
    void TearDown() override {
        xbase::workAreas().closeAll();
        // CdMode is global, so it is reset for the tests that follow.
        CdMode = false;
    }
    QStringList names(TSouz& table) {
        QStringList list;
        for (table.first(); !table.eof(); table.next())
            list << table.FieldAsTrimString("NAME");
        return list;
    }
    TempDir dir;
};

}  // namespace

TEST_F(TableOrderTest, MissingTag_BuiltInTheIndexOrForThisRunOnly) {
    struct Case {
        bool cdMode;
        bool indexWritten;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.cdMode);
        // An index left by the first round would already hold the tag for the second.
        std::filesystem::remove(dir.file("VALUTA.CDX"));
        makeTable(dir.file("VALUTA.DBF"), {{"NAME", 'C', 5}}, {{"usd"}, {"eur"}, {"byn"}});
        CdMode = c.cdMode;
        TSouz table;
        table.SetNormalName(dir.folder() + "\\VALUTA.DBF");
        ASSERT_EQ(table.OpenWithRetry(), 1);
        EXPECT_GT(SelectOrBuildOrder(table, "BYNAME", "NAME"), 0);
        EXPECT_EQ(names(table), QStringList({"byn", "eur", "usd"}));
        table.close();
        EXPECT_EQ(std::filesystem::exists(dir.file("VALUTA.CDX")), c.indexWritten);
        ASSERT_EQ(table.OpenWithRetry(), 1);
        // Reopening shows which tags were really stored: BYNAME is found only after the round with
        // CdMode off.
        EXPECT_EQ(table.tagOrder("BYNAME") > 0, c.indexWritten);
        // A tag already there is taken as it is: the key given is not even parsed.
        if (c.indexWritten) {
            EXPECT_EQ(SelectOrBuildOrder(table, "BYNAME", "NAME +"), table.tagOrder("BYNAME"));
        }
        table.close();
    }
}
