// The document's source tables and their indexes, the copies kept in the target folder, the result
// tables made from the descriptions, and which results the run delivers.
#include "DocumentFixture.h"

namespace convtest {
namespace {

// The list has an empty second entry and a third naming a table that does not exist. Neither may
// fail the run: it still ends with 0 and converts document 1 from DECL.
TEST_F(DocumentRun, MissingAndLeftOutSourcesStayClosed) {
    section("UsrFiles=DECL;;NOPE");
    documents({1});
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), std::vector<std::string>{"0001"});
}

TEST_F(DocumentRun, IndexFileIsBuiltOnTheKeyWhenEmptyOrMissing) {
    // A file of no bytes holds no order, so the run has to build one into it rather than use it as
    // found.
    write("user/DECL.IDX", "");
    section("UsrIFiles=DECL.IDX");
    documents({2});
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), std::vector<std::string>{"0002"});
    // The index is opened again outside the run, read only, to show that the tag and its key
    // really reached the file on disk.
    sx_Use(path("user/DECL.DBF"), "LOOK", xbase::kOpenReadOnly, xbase::kDriverCdx);
    sx_SetOrder(sx_IndexOpen(path("user/DECL.IDX")));
    EXPECT_EQ(sx_TagName(sx_IndexOrd()), "NOM_P");
    EXPECT_EQ(sx_IndexKey(), "ND");
    sx_Close();
}

TEST_F(DocumentRun, IndexFileThatHoldsAnOrderIsUsedAsItIs) {
    // The table has to be closed again before the run: the open is exclusive, and the index file
    // is read for comparison right after.
    sx_Use(path("user/DECL.DBF"), "MAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag(path("user/BYNAME.IDX"), "BYNAME", "NAME", 0, false, {});
    sx_Close();
    const std::string before = read("user/BYNAME.IDX");
    // Every document from the first, in the order of the index: "Второй" before "Первый".
    section("UsrIFiles=BYNAME.IDX\nUsrIndEval=ND");
    documents({0});
    EXPECT_EQ(run(), 0) << errorText();
    // UsrIndEval asks for the key ND, yet the file must be the same byte for byte, which rules out
    // a rebuild or an added tag.
    EXPECT_EQ(read("user/BYNAME.IDX"), before);
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), (std::vector<std::string>{"0002", "0001"}));
}

TEST_F(DocumentRun, StarIndexIsTemporaryInTheWorkFolder) {
    section("UsrIFiles=*");
    documents({2});
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), std::vector<std::string>{"0002"});
    // Finding document 2 shows that an order was in use. The folder must then be empty, so neither
    // the index nor a work table may outlive the run.
    EXPECT_TRUE(fs::is_empty(path("user/WORK.CNV")));
}

TEST_F(DocumentRun, OrderObTypeComesBeforeNomP) {
    // Both tags are present, with nom_p listed first. By nom_p the result would be 0001, 0002;
    // only ObType, on NAME, gives 0002 before 0001.
    table("user/BOTH.DBF", {{"ND", 'C', 10}, {"NAME", 'C', 20}}, {{"0001", "Первый"}, {"0002", "Второй"}},
          {{"nom_p", "ND"}, {"ObType", "NAME"}});
    section("UsrFiles=BOTH\nUsrIndEval=");
    documents({0});
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), (std::vector<std::string>{"0002", "0001"}));
}

TEST_F(DocumentRun, CopyOfASourceOnlyWhenTheTargetHasNone) {
    section("cCopy=1;DECLCOPY");
    documents({1});
    EXPECT_EQ(run(), 0) << errorText();
    // The copy holds the whole source table, although only document 1 was converted.
    EXPECT_EQ(column("out/DECLCOPY.dbf", "ND"), (std::vector<std::string>{"0001", "0002"}));
    // The copy is replaced by a table of another content, so a second copying would show as 0001
    // and 0002 in place of "kept".
    table("out/DECLCOPY.dbf", {{"ND", 'C', 10}}, {{"kept"}});
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("out/DECLCOPY.dbf", "ND"), std::vector<std::string>{"kept"});
}

TEST_F(DocumentRun, StructureCopiedFromASourceTable) {
    table("user/GOODS.DBF", {{"ND", 'C', 10}, {"G32", 'N', 3}, {"G33", 'C', 10}}, {{"0001", "1", "8703"}},
          {{"nom_p", "ND"}});
    // The single rule "2.*" gives no type or width. It refers to the second table of UsrFiles,
    // GOODS, whose three fields then make up the result.
    describe("GOODS.DBF", {{"2.*", "", 0, 0, ""}});
    section("cCnvFiles=HEAD.DBF;GOODS.DBF\ncDstFiles=DCLHEAD;DCLTOVAR\nUsrFiles=DECL;GOODS");
    documents({1});
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(fieldsOf("out/DCLTOVAR.DBF"), (std::vector<std::string>{"ND", "G32", "G33"}));
}

TEST_F(DocumentRun, SecondDocumentOfATypeAppendsToTheWorkTable) {
    section("");
    // Both documents go to the same result name. The second must add its record after the first
    // one's instead of starting the table anew.
    documents({1, 2});
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), (std::vector<std::string>{"0001", "0002"}));
}

TEST_F(DocumentRun, RecordMinusOneOnlyCreatesTheTables) {
    // The target starts with a record of its own, so that keeping it and clearing it can be told
    // apart.
    table("out/DCLHEAD.DBF", {{"ND", 'C', 10}, {"NAME", 'C', 20}}, {{"0001", "старый"}});
    section("");
    documents({-1}, "ClearOut=NO\n");
    EXPECT_EQ(run(), 0) << errorText();
    // No number: nothing of the target goes.
    EXPECT_EQ(column("out/DCLHEAD.DBF", "NAME"), std::vector<std::string>{"старый"});
    // This run works on the target the run before left behind. Without ClearOut=NO the old record
    // has to go, while the table itself must still be there to be read.
    documents({-1});
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_TRUE(column("out/DCLHEAD.DBF", "ND").empty());
}

// Which results leave the work folder with ClrEmpty: an empty one of an electronic copy stays.
struct Emptiness {
    // Also becomes the name of the test case, so it must be unique and made of letters and digits
    // only.
    const char* name;
    const char* deal;
    // The value written after ClrEmpty=; an empty text leaves the option without a value.
    const char* clear;
    // Whether EMPTY.DBF must be found in the target folder after the run.
    bool delivered;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const Emptiness& e, std::ostream* os) {
    *os << e.name;
}

class EmptyResults : public DocumentRun, public ::testing::WithParamInterface<Emptiness> {};

TEST_P(EmptyResults, AreDeliveredAsTheWorkAsks) {
    const Emptiness& e = GetParam();
    // The second description walks a source that is not there: its result stays empty.
    std::string more = "UsrFiles=DECL;NOPE\n";
    // Each option is written under both prefixes, so one section serves either Deal. For
    // CopyClears the first pass adds cCnvFiles, cDstFiles and cClrEmpty=1.
    for (const char* k : {"c", "p"})
        more += std::string(k) + "CnvFiles=HEAD.DBF;HEAD.DBF\n" + k + "DstFiles=DCLHEAD;EMPTY\n" + k + "ClrEmpty=" +
                e.clear + "\n";
    section(more);
    documents({1}, std::string("Deal=") + e.deal + "\n");
    EXPECT_EQ(run(), 0) << errorText();
    // The filled result must arrive in every case; otherwise a missing EMPTY.DBF could just mean
    // that nothing was delivered.
    EXPECT_TRUE(exists("out/DCLHEAD.DBF"));
    EXPECT_EQ(exists("out/EMPTY.DBF"), e.delivered);
}

INSTANTIATE_TEST_SUITE_P(Table, EmptyResults,
                         ::testing::Values(Emptiness{"CopyClears", "CONVERT", "1", false},
                                           Emptiness{"CopyKeeps", "CONVERT", "", true},
                                           Emptiness{"PrintKeeps", "PRINT", "1", true}),
                         [](const ::testing::TestParamInfo<Emptiness>& info) { return std::string(info.param.name); });

TEST_F(DocumentRun, NothingDeliveredEndsTheRun) {
    // The missing table comes first this time, so the description finds no records, and ClrEmpty
    // holds back its empty result. With nothing left to deliver the run ends with 2.
    section("UsrFiles=NOPE;DECL\ncClrEmpty=1");
    documents({1});
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(errorText(),
              "Не сконвертировано ни одного документа\r\nКонвертируемый документ заполнен некорректно ... "
              "Невозможно отнести документ к определенному таможенному режиму.Скорректируйте документ, указав "
              "таможенный режим!\r\n");
}

}  // namespace
}  // namespace convtest
