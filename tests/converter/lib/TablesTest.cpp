// The opener with its retries and registry, index checks and rebuilding, OPENWITHINDEX's failures.
#include "LibFixture.h"

#include <sys/stat.h>
#include <utime.h>

#include "converter/lib/Tables.h"
#include "platform/xbase/SxIndex.h"
#include "support/ProcessHolder.h"

namespace convtest {
namespace {

namespace fs = std::filesystem;

// Opens tables through netUse, netUseInd and OPENWITHINDEX, on a real table whose three records
// are stored out of key order (B, A, C). The fixture's clock records the sleeps, so the retries
// can be checked without waiting. Opening selects a work area and later calls act on the selected
// one, which is why the tests close an alias before opening its table in another way. A busy table
// only makes netUse return false, whereas a missing index or tag makes OPENWITHINDEX throw RunEnd
// and leave its text in Error.txt.
class Opener : public LibTest {
  protected:
    void SetUp() override {
        LibTest::SetUp();
        testsupport::makeDbfTable(path("LONGTABLENAME12.DBF"), {{"KOD", 'C', 3}}, {{"B"}, {"A"}, {"C"}});
    }
};

TEST_F(Opener, ATableHeldExclusivelyIsRetriedForItsTimeThenNotOpened) {
    const std::string file = path("LONGTABLENAME12.DBF");
    // Keeps the table open exclusively under another alias, so the attempts of netUse below keep
    // meeting a sharing violation.
    testsupport::ProcessHolder holder([&] { sx_Use(file, "HELD", xbase::kOpenExclusive, xbase::kDriverCdx); });
    EXPECT_FALSE(converter::netUse(lib, path("longtablename12"), "WS", 5));
    ASSERT_FALSE(clock.sleeps.empty());
    for (double s : clock.sleeps)
        EXPECT_DOUBLE_EQ(s, 0.3);
    // The clock starts at 1000. Steps of 0.3 pass the 5 seconds with the seventeenth sleep (16 *
    // 0.3 = 4.8, 17 * 0.3 = 5.1), so the wait may overrun its limit, but by less than one step.
    EXPECT_GE(clock.now - 1000, 5);
    EXPECT_LT(clock.now - 1000, 5.3);
    EXPECT_EQ(lib.errorLevel, 0) << "the sharing violation is no error of the run";
    EXPECT_FALSE(fs::exists(path("Error.txt")));
}

TEST_F(Opener, TheAliasIsTheStemCutToTenAndAnOpenAliasIsSelected) {
    ASSERT_TRUE(converter::netUse(lib, path("LONGTABLENAME12.DBF"), "RS"));
    EXPECT_EQ(xbase::workAreas().current().alias(), "LONGTABLEN");
    EXPECT_EQ(eval("SX_ISREADONLY()"), "L:T");
    EXPECT_EQ(eval("SX_ISSHARED()"), "L:T");
    EXPECT_NE(eval("SX_TABLENAME()").find("LONGTABLENAME12.DBF"), std::string::npos);
    const int area = xbase::workAreas().selected();
    // Moves away from the table's area, so that coming back to it is visible in the check below.
    sx_Select(sx_WorkArea("SRC1"));
    // OTHER.DBF is not made here. The call succeeds because the alias, compared without case, is
    // already open: its area is selected and the path does not matter.
    ASSERT_TRUE(converter::netUse(lib, path("OTHER.DBF"), "WS", 5, "LongTableN"));
    EXPECT_EQ(xbase::workAreas().selected(), area);
    // This flag overrides the S of "WS": closed and opened again, the table is no longer shared.
    lib.exclusiveAll = true;
    EXPECT_EQ(eval("OPTCLOSE(\"LONGTABLEN\"), NETUSE(\"" + path("LONGTABLENAME12") + "\", \"WS\"), SX_ISSHARED()"), "L:F");
}

// The index files NETUSEIND is asked for, and what it finds of them.
class Indexes : public Opener, public ::testing::WithParamInterface<const char*> {};

TEST_P(Indexes, AreRebuiltWhenTheyDoNotHoldTheirTag) {
    const std::string index = path("LONGTABLENAME12.NTX");
    const std::string state = GetParam();
    // All states but "missing" begin with an index that has the tag BYKOD; "other key" keeps the
    // tag name but gives it a different expression, so checking the name alone would not be
    // enough.
    if (state != "missing") {
        ASSERT_TRUE(converter::netUse(lib, path("LONGTABLENAME12"), "WE"));
        sx_IndexTag(index, "BYKOD", state == "other key" ? "KOD + KOD" : "KOD", 0, false, "");
        converter::closeAlias(lib, "LONGTABLEN");
    }
    if (state == "damaged")
        std::ofstream(index, std::ios::binary) << "not an index";
    if (state == "older") {
        // Second 1000000000 of Unix time falls in 2001, which makes the index older than the table
        // just written.
        const utimbuf old{1000000000, 1000000000};
        ::utime(index.c_str(), &old);
    }
    // The smallest time stands for no file, so a newly built index differs from it too.
    const auto before = fs::exists(index) ? fs::last_write_time(index) : fs::file_time_type::min();
    ASSERT_TRUE(converter::netUseInd(lib, path("LONGTABLENAME12"), "WS", 5, "", {{"LONGTABLENAME12.NTX", "BYKOD", "KOD"}}));
    // Whatever the rebuilding needed, the table ends up open in the shared mode that was asked
    // for.
    EXPECT_EQ(eval("SX_ISSHARED()"), "L:T");
    ASSERT_GT(sx_TagArea("BYKOD"), 0);
    sx_SetOrder(sx_TagArea("BYKOD"));
    EXPECT_EQ(sx_IndexKey(), "KOD");
    // B is the first stored record, so landing on A proves that the index order is in use.
    sx_GoTop();
    EXPECT_EQ(sx_GetString("KOD"), "A  ");
    if (state == "good")
        EXPECT_EQ(fs::last_write_time(index), before) << "a good index is kept";
    else
        EXPECT_NE(fs::last_write_time(index), before);
}

INSTANTIATE_TEST_SUITE_P(States, Indexes, ::testing::Values("good", "missing", "damaged", "older", "other key"));

TEST_F(Opener, OpenWithIndexEndsTheRunOnAMissingIndexOrTag) {
    const std::string call = "OPENWITHINDEX(\"LONGTABLENAME12.DBF\", \"" + dir.path() + "\", \"LT\", \"LT.NTX\")";
    EXPECT_THROW(eval(call), converter::RunEnd);
    EXPECT_EQ(lib.errorLevel, 1);
    EXPECT_NE(errorText().find("Некорректен или неактуален индекс для БД " + dir.path() + "\\LONGTABLENAME12.DBF\r\n"
                               "Файл LT.NTX"),
              std::string::npos)
        << errorText();
    // Opened with E, exclusively, to build the index; the alias is closed afterwards so that
    // OPENWITHINDEX opens the table afresh.
    ASSERT_TRUE(converter::netUse(lib, path("LONGTABLENAME12"), "WE"));
    sx_IndexTag(path("LT.NTX"), "BYKOD", "KOD", 0, false, "");
    converter::closeAlias(lib, "LONGTABLEN");
    EXPECT_EQ(eval("OPENWITHINDEX(\"LONGTABLENAME12.DBF\", \"" + dir.path() + "\", \"LT\", \"LT.NTX\", , , , , , \"BYKOD\")"),
              "L:T");
    // B is the key of the first stored record, although A comes first in the tag's order.
    EXPECT_EQ(eval("LT->(SX_KEYDATA())"), "C:B  ");
    converter::closeAlias(lib, "LT");
    EXPECT_THROW(eval("OPENWITHINDEX(\"LONGTABLENAME12.DBF\", \"" + dir.path() + "\", \"LT\", \"LT.NTX\", , , , , , \"NOTAG\")"),
                 converter::RunEnd);
    EXPECT_NE(errorText().find("Не найден тег NOTAG для БД " + dir.path() + "\\LONGTABLENAME12.DBF"), std::string::npos)
        << errorText();
}

TEST_F(Opener, TheAreasKeysCountAndWalk) {
    ASSERT_TRUE(converter::netUse(lib, path("LONGTABLENAME12"), "WE"));
    rt.indexTemp(dir.path(), "KOD", "");
    EXPECT_EQ(eval("SX_KEYCOUNT()"), "N:3");
    EXPECT_EQ(eval("DBSEEK(\"C\"), SX_KEYNO()"), "N:3");
    EXPECT_EQ(eval("DB_EVAL(\"\", {|acc| acc + KOD})"), "C:A  B  C  ");
    // The third argument ends the walk at C and the fourth skips A, so only B is counted.
    EXPECT_EQ(eval("DB_EVAL(0, {|n| n + 1}, {|| KOD < \"C\"}, {|| KOD != \"A\"})"), "N:1");
    // The last two arguments bound the keys, both ends included: B and C give 2.
    EXPECT_EQ(eval("DB_EVAL(0, {|n| n + 1}, , , \"B\", \"C\")"), "N:2");
    EXPECT_EQ(eval("SX_KEYCOUNT()"), "N:3") << "the scope is given back";
}

}  // namespace
}  // namespace convtest
