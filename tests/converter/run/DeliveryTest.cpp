// The delivery after the last document: the shadow copy, replacing with the memo files, and merging by
// the target's document key so that a number already there is replaced, not doubled.
#include "DocumentFixture.h"

namespace convtest {
namespace {

// A target table and the result written into it by document number.
struct Merging {
    const char* name;
    std::vector<testsupport::DbfField> fields;  // the key fields, then NAME
    std::vector<Described> described;           // how the result fills them
    // An expression over the target's fields that yields the document number; it may trim a field
    // or join several.
    const char* docNumField;
    std::vector<std::vector<std::string>> target;
    std::vector<std::string> names;  // NAME of the target's records afterwards
};

void PrintTo(const Merging& m, std::ostream* os) {
    *os << m.name;
}

class MergeByKey : public DocumentRun, public ::testing::WithParamInterface<Merging> {};

TEST_P(MergeByKey, ReplacesTheRunsNumbers) {
    const Merging& m = GetParam();
    // Written before the run, because without a table in the target there would be nothing to
    // merge with and the result would just be moved there.
    table("out/DCLHEAD.DBF", m.fields, m.target);
    std::vector<Described> described = m.described;
    described.push_back({"NAME", "C", 20, 0, "NAME"});
    describe("HEAD.DBF", described);
    section(std::string("cDocNumField=") + m.docNumField);
    documents({1}, "ClearOut=NO\n");
    EXPECT_EQ(run(), 0) << errorText();
    // The order counts: the record with the run's number is gone, the other one stays, and the new
    // one stands at the end.
    EXPECT_EQ(column("out/DCLHEAD.DBF", "NAME"), m.names);
}

// Record 1 of the run has the number 0001, so the first row must give way to it and the second
// must stay.
const std::vector<std::vector<std::string>> kOldAndOther{{"0001", "старый"}, {"0003", "другой"}};

// NumberParts joins three fields, and its two rows differ only in the date: 10001000 20240201 0001
// is the run's number and is replaced, 10001000 20240202 0001 stays. In NoKey the target has no
// field ND to match by, so the old record is kept and the new one added after it.
INSTANTIATE_TEST_SUITE_P(
    Keys, MergeByKey,
    ::testing::Values(
        Merging{"Nd", {{"ND", 'C', 10}, {"NAME", 'C', 20}}, {{"ND", "C", 10, 0, "ND"}}, "ND", kOldAndOther,
                {"другой", "Первый"}},
        Merging{"Gtd", {{"GTD", 'C', 10}, {"NAME", 'C', 20}}, {{"GTD", "C", 10, 0, "ND"}}, "GTD", kOldAndOther,
                {"другой", "Первый"}},
        Merging{"G07", {{"G07", 'C', 12}, {"NAME", 'C', 20}}, {{"G07", "C", 12, 0, "ND"}}, "ALLTRIM(G07)",
                kOldAndOther, {"другой", "Первый"}},
        Merging{"NMdp", {{"N_MDP", 'C', 10}, {"NAME", 'C', 20}}, {{"N_MDP", "C", 10, 0, "ND"}}, "N_MDP",
                kOldAndOther, {"другой", "Первый"}},
        Merging{"NumberParts",
                {{"G071", 'C', 8}, {"G072", 'D', 8}, {"G073", 'C', 7}, {"NAME", 'C', 20}},
                {{"G071", "C", 8, 0, "'10001000'"}, {"G072", "D", 8, 0, "STOD('20240201')"}, {"G073", "C", 7, 0, "ND"}},
                "G071+DTOS(G072)+G073",
                {{"10001000", "20240201", "0001", "старый"}, {"10001000", "20240202", "0001", "другой"}},
                {"другой", "Первый"}},
        Merging{"NoKey", {{"NAME", 'C', 20}}, {}, "ND", {{"старый"}}, {"старый", "Первый"}}),
    [](const ::testing::TestParamInfo<Merging>& info) { return std::string(info.param.name); });

TEST_F(DocumentRun, MergeWithoutATargetMovesTheTable) {
    section("");
    documents({1}, "ClearOut=NO\n");
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), std::vector<std::string>{"0001"});
    // An empty work folder shows that the table was moved there and not copied.
    EXPECT_TRUE(fs::is_empty(path("user/WORK.CNV")));
}

TEST_F(DocumentRun, ReplaceMovesTheTableWithItsMemo) {
    table("out/DCLHEAD.DBF", {{"ND", 'C', 10}}, {{"старый"}});
    // A field of type M keeps its text in a second file, .FPT, which has to travel with the table
    // or the memo would be lost.
    describe("HEAD.DBF", {{"ND", "C", 10, 0, "ND"}, {"TEXT1", "M", 10, 0, "NAME"}});
    section("");
    documents({2});
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), std::vector<std::string>{"0002"});
    EXPECT_TRUE(exists("out/DCLHEAD.FPT"));
    EXPECT_TRUE(fs::is_empty(path("user/WORK.CNV")));
}

TEST_F(DocumentRun, ShadowGetsACopyOrAppends) {
    section("");
    documents({1}, "Shadow=@/shadow\n");
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("shadow/DCLHEAD.DBF", "ND"), std::vector<std::string>{"0001"});
    // The same task with record 2: the shadow keeps 0001 and gains 0002, while the target, with
    // ClearOut left out, is replaced and holds 0002 alone.
    documents({2}, "Shadow=@/shadow\n");
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("shadow/DCLHEAD.DBF", "ND"), (std::vector<std::string>{"0001", "0002"}));
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), std::vector<std::string>{"0002"});
}

TEST_F(DocumentRun, UnusableShadowIsIgnored) {
    section("");
    // The path leads through voraro.dbf, a file, so the shadow folder cannot be made. The run must
    // still deliver and end with 0.
    documents({1}, "Shadow=@/user/voraro.dbf/shadow\n");
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(column("out/DCLHEAD.DBF", "ND"), std::vector<std::string>{"0001"});
}

}  // namespace
}  // namespace convtest
