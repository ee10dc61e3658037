// Which source records a document walks: the document key of Src1, the related key of Src<n> (text
// keys on the document key's length, numeric ones times a hundred), soft seeks, link tables.
#include "converter/run/PrintanyFixture.h"

namespace convtest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct WalkCase {
    char keyType;  // of NOM_P
    long long recordNumber;
    std::vector<std::string> dst1;
    std::vector<std::string> dst2;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.keyType << " record " << c.recordNumber;
}

class Walks : public PrintanyTest {
  protected:
    // Src1: the documents; Src2: their goods. Description 1 writes NOM_P, description 2 NOM_P and N_TOV.
    void tables(char keyType, const std::vector<std::string>& documents,
                const std::vector<std::vector<std::string>>& goods, const std::string& goodsKey) {
        const int width = keyType == 'C' ? 4 : 5;
        std::vector<std::vector<std::string>> docs;
        for (const std::string& d : documents)
            docs.push_back({d});
        source("Src1", {{"NOM_P", keyType, width}}, docs, "NOM_P");
        source("Src2", {{"NOM_P", keyType, width}, {"N_TOV", 'N', 3}}, goods, goodsKey);
        result("Dst1", {{"NOM_P", keyType, width}});
        result("Dst2", {{"NOM_P", keyType, width}, {"N_TOV", 'N', 3}});
        describe(1, {{"NOM_P", "NOM_P"}});
        describe(2, {{"NOM_P", "NOM_P"}, {"N_TOV", "N_TOV"}});
        job.sourceCount = 2;
        job.descriptionCount = 2;
    }
};

class KeyWalks : public Walks, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(KeyWalks, DocumentsAndTheirRelatedRecords) {
    const WalkCase& c = GetParam();
    if (c.keyType == 'C')
        tables('C', {"0001", "0002"}, {{"0001", "1"}, {"0001", "2"}, {"0002", "1"}, {"0003", "1"}},
               "NOM_P + STR(N_TOV, 3)");
    else
        tables('N', {"1", "2"}, {{"1", "1"}, {"1", "2"}, {"2", "1"}, {"3", "1"}}, "NOM_P * 100 + N_TOV");
    job.recordNumber = c.recordNumber;
    EXPECT_TRUE(run());
    EXPECT_THAT(rows("Dst1"), ElementsAreArray(c.dst1));
    EXPECT_THAT(rows("Dst2"), ElementsAreArray(c.dst2));
}

INSTANTIATE_TEST_SUITE_P(Interpreter, KeyWalks,
                         ::testing::Values(WalkCase{'C', 0, {"0001", "0002"}, {"0001|1", "0001|2", "0002|1"}},
                                           WalkCase{'C', 2, {"0002"}, {"0002|1"}},
                                           WalkCase{'N', 0, {"1", "2"}, {"1|1", "1|2", "2|1"}},
                                           WalkCase{'N', 1, {"1"}, {"1|1", "1|2"}}));

TEST_F(Walks, DocumentKeyOfSeveralSourceRecordsIsOnePass) {
    tables('C', {"0001", "0001", "0002"}, {{"0001", "1"}, {"0002", "1"}}, "NOM_P + STR(N_TOV, 3)");
    run();
    EXPECT_THAT(rows("Dst1"), ElementsAre("0001", "0001", "0002"));
    EXPECT_THAT(rows("Dst2"), ElementsAre("0001|1", "0002|1"));
}

TEST_F(Walks, MissingRelatedKeyLandsOnTheNextRecord) {
    tables('C', {"0001", "0003"}, {{"0001", "1"}, {"0002", "5"}, {"0004", "1"}, {"0004", "2"}},
           "NOM_P + STR(N_TOV, 3)");
    run();
    // The first record of a walk is always taken; the next one no longer has the document's key.
    EXPECT_THAT(rows("Dst2"), ElementsAre("0001|1", "0004|1"));
}

TEST_F(Walks, LinkTableLeadsToTheLinkedRecords) {
    source("Src1", {{"NOM_P", 'C', 4}}, {{"0001"}, {"0002"}, {"0003"}}, "NOM_P");
    source("Src2", {{"NOM_G", 'N', 3}, {"NAME", 'C', 5}}, {{"10", "a"}, {"20", "b"}, {"30", "c"}},
           "STR(NOM_G, 3)");
    source("Lnk2", {{"NOM_P", 'C', 4}, {"NOM_G", 'N', 3}}, {{"0001", "10"}, {"0001", "30"}, {"0002", "20"}},
           "NOM_P");
    result("Dst1", {{"NOM_P", 'C', 4}});
    result("Dst2", {{"NOM_P", 'C', 4}, {"NAME", 'C', 5}});
    describe(1, {{"NOM_P", "NOM_P"}});
    // Src1 has already been walked past the document by description 1: the link record tells it.
    describe(2, {{"NOM_P", "Lnk2->NOM_P"}, {"NAME", "NAME"}});
    job.sourceCount = 2;
    job.descriptionCount = 2;
    job.links = {{}, {"LNK2.DBF", "", "nom_g", "nom_p"}};
    run();
    // Document 0003 has no link record: Src2 stands at its end and gives nothing.
    EXPECT_THAT(rows("Dst1"), ElementsAre("0001", "0002", "0003"));
    EXPECT_THAT(rows("Dst2"), ElementsAre("0001|a", "0001|c", "0002|b"));
}

TEST_F(Walks, WithoutKeyEverySourceRecordIsADocument) {
    source("Src1", {{"NOM_P", 'C', 4}}, {{"0001"}, {"0001"}});
    result("Dst1", {{"NOM_P", 'C', 4}});
    rt.memvars().declarePublic("CLOG") = xbase::Value::character("");
    describe(1, {{"", "cLog := cLog + 'B'", "", "-1"}, {"NOM_P", "NOM_P"}});
    run();
    EXPECT_THAT(rows("Dst1"), ElementsAre("0001", "0001"));
    EXPECT_EQ(var("CLOG"), "C:BB");
}

}  // namespace
}  // namespace convtest
