// The phases of a description table over the records of a document, the record gate, the automatic
// append, and when PRNT and WHEN texts are compiled.
#include "converter/run/PrintanyFixture.h"

namespace convtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Phases : public PrintanyTest {
  protected:
    void SetUp() override {
        PrintanyTest::SetUp();
        rt.memvars().declarePublic("CLOG") = xbase::Value::character("");
        // Two documents: NOM_P 1 with two goods, NOM_P 2 with one.
        source("Src1", {{"NOM_P", 'N', 5}, {"G32", 'N', 5}}, {{"1", "1"}, {"1", "2"}, {"2", "3"}}, "NOM_P");
        result("Dst1", {{"G32", 'N', 5}, {"TXT", 'C', 10}});
    }
};

TEST_F(Phases, RunInTheirOrderForEveryDocument) {
    describe(1, {{"", "cLog := cLog + 'B'", "", "-5"},
                 {"", "cLog := cLog + 'G'", "", "0"},
                 {"G32", "G32 * 10", "", "1"},
                 {"", "cLog := cLog + 'F'", "", "7999999999"},
                 {"", "cLog := cLog + 'A'", "", "8000000000"},
                 {"", "cLog := cLog + 'Z'", "", "8999999999"},
                 {"", "cLog := cLog + 'L'", "", "9000000000"}});
    EXPECT_TRUE(run());
    EXPECT_EQ(var("CLOG"), "C:BGFAZGFAZLBGFAZL");
    EXPECT_THAT(rows("Dst1"), ElementsAre("10|", "20|", "30|"));
}

TEST_F(Phases, FalseGateLeavesOutOnlyThatSourceRecord) {
    // The gate of the third record fails to evaluate: it counts as false and is logged.
    describe(1, {{"", "", "G32 <> 2", "0"},
                 {"", "cLog := cLog + STR(G32, 1)", "IIF(G32 == 3, NOSUCHVAR, .T.)", "0"},
                 {"G32", "G32", "", "1"}});
    EXPECT_TRUE(run());
    EXPECT_THAT(rows("Dst1"), ElementsAre("1|"));
    EXPECT_EQ(var("CLOG"), "C:1");
    EXPECT_NE(errorText().find("Ошибка интерпретации, строка 2"), std::string::npos);
    EXPECT_EQ(lib.errorLevel, 1);
}

TEST_F(Phases, NoResultRecordAnswersFalse) {
    describe(1, {{"", "", ".F.", "0"}, {"G32", "G32"}});
    EXPECT_FALSE(run());
    EXPECT_THAT(rows("Dst1"), IsEmpty());
}

TEST_F(Phases, TableWithoutRnumHasOnlyFieldRecords) {
    // Every record runs for each source record, an empty FIELD_NAME for its effect only.
    describe(1, {{"", "cLog := cLog + 'x'", "", "-5"}, {"G32", "G32", ""}}, false);
    run();
    EXPECT_EQ(var("CLOG"), "C:xxx");
    EXPECT_THAT(rows("Dst1"), ElementsAre("1|", "2|", "3|"));
}

TEST_F(Phases, ActionStopsTheAutomaticAppendOfItsOwnTableOnly) {
    job.descriptionCount = 2;
    source("Src2", {{"NOM_P", 'N', 5}}, {{"1"}, {"2"}}, "NOM_P * 100");
    result("Dst2", {{"NOM_P", 'N', 5}});
    describe(1, {{"", "LAUTOADDREC := .F.", "", "-1"}, {"G32", "G32", "", "1"}});
    describe(2, {{"NOM_P", "NOM_P", "", "1"}});
    job.recordNumber = 1;
    run();
    // Dst1 gets no record of its own, so its field rules find none to fill.
    EXPECT_THAT(rows("Dst1"), IsEmpty());
    EXPECT_THAT(rows("Dst2"), ElementsAre("1"));
}

TEST_F(Phases, ActionsAppendTheirOwnRecordsForTheFieldsToFill) {
    // The fields fill the record appended last: the second source record gets an empty one before it.
    describe(1, {{"", "LAUTOADDREC := .F.", "", "-1"},
                 {"", "IIF(G32 == 2, CNVADDREC(CCURRDST) .AND. CNVADDREC(CCURRDST), CNVADDREC(CCURRDST))", "",
                  "0"},
                 {"G32", "G32 * 10", "", "1"}});
    EXPECT_TRUE(run());
    EXPECT_THAT(rows("Dst1"), ElementsAre("10|", "|", "20|", "30|"));
}

TEST_F(Phases, PrntKeepsItsFirstExpansionWhileWhenFollowsTheVariable) {
    rt.memvars().declarePublic("CVAR") = xbase::Value::character("");
    describe(1, {{"", "cVar := IIF(G32 == 1, \"'a'\", IIF(G32 == 2, \".F.\", \"'c'\"))", "", "0"},
                 {"TXT", "&cVar", "", "1"},
                 {"G32", "G32", "&cVar = 'c'", "2"}});
    run();
    EXPECT_THAT(rows("Dst1"), ElementsAre("|a", "|a", "3|a"));
}

TEST_F(Phases, FirstAndLastPhaseConditionsRunWithoutTheParameters) {
    // A variable of the same name shows which _1 a condition sees.
    rt.memvars().declarePublic("_1") = xbase::Value::character("plain");
    describe(1, {{"", "cLog := cLog + 'B'", "_1 == 'plain'", "-1"},
                 {"", "cLog := cLog + 'G'", "_1 == 'Src1'", "0"},
                 {"", "cLog := cLog + 'L'", "_1 == 'plain'", "9000000000"}});
    job.recordNumber = 3;
    run();
    EXPECT_EQ(var("CLOG"), "C:BGL");
}

}  // namespace
}  // namespace convtest
