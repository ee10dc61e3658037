// The format versions that filter the description records, and the flags the customs functions read,
// as the settings mirror and the scheme set them.
#include "DocumentFixture.h"

namespace convtest {
namespace {

// A case: the scheme's VERS and VERS_INTERPRET, records 22 and 87 of the mirror, the result's fields.
struct Versions {
    const char* name;
    const char* vers;
    const char* interpret;  // "" leaves the option out (default "Y")
    const char* record22;
    const char* record87;
    std::vector<std::string> fields;
};

void PrintTo(const Versions& v, std::ostream* os) {
    *os << v.name;
}

class FormatVersions : public DocumentRun, public ::testing::WithParamInterface<Versions> {};

// A field of another version would fail the interpretation: none may run, none may be created.
TEST_P(FormatVersions, ShowOnlyTheirRecords) {
    const Versions& v = GetParam();
    mirror({{22, QString::fromUtf8(v.record22)}, {87, QString::fromUtf8(v.record87)}});
    describe("HEAD.DBF",
             {{"ND", "C", 10, 0, "ND", ""},
              {"A908", "C", 1, 0, "'a'", "|908|"},
              {"B907", "C", 1, 0, "'b'", "|907|"},
              {"D32", "C", 1, 0, "'d'", "|3.2|"},
              {"E315", "C", 1, 0, "'e'", "|3.15|"},
              {"F", "C", 1, 0, "'f'", "|БАЗ|"}},
             true);
    std::string common;
    if (*v.interpret)
        common = std::string("VERS_INTERPRET=") + v.interpret + "\n";
    section(std::string("VERS=") + v.vers, "");
    write("apps/CONVZRN.INI", read("apps/CONVZRN.INI").insert(9, oem(common)));
    documents({1});
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(fieldsOf("out/DCLHEAD.DBF"), v.fields);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatVersions,
    ::testing::Values(Versions{"Dizov1008", "Dizov", "", "10.08.3", "", {"ND", "A908"}},
                      Versions{"Dizov1007", "Dizov", "Y", "10.07", "", {"ND", "B907"}},
                      Versions{"DizovAsRecorded", "Dizov", "N", "БАЗ", "", {"ND", "F"}},
                      Versions{"Deliv32", "Deliv", "Y", "", "3.2", {"ND", "D32"}},
                      Versions{"Deliv315", "Deliv", "", "", "3.3", {"ND", "E315"}},
                      Versions{"NoFormat", "", "", "10.08", "", {"ND", "A908", "B907", "D32", "E315", "F"}}),
    [](const ::testing::TestParamInfo<Versions>& info) { return std::string(info.param.name); });

TEST_F(DocumentRun, SecondVersionWhenTheFirstHasNoField) {
    // Record 22 names a version no record holds a field of: the second one, "БАЗ", is seen.
    mirror({{22, QStringLiteral("10.09")}});
    describe("HEAD.DBF", {{"", "", 0, 0, "", ""}, {"OLD", "C", 1, 0, "'o'", "|БАЗ|"}, {"NEW", "C", 1, 0, "'n'", "|10.08|"}},
             true);
    scheme("VERS_INTERPRET=N\n[001]\ncCnvFiles=HEAD.DBF\ncDstFiles=DCLHEAD\nUsrFiles=DECL\nUsrIndEval=ND\nVERS=Dizov\n");
    documents({1});
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(fieldsOf("out/DCLHEAD.DBF"), std::vector<std::string>{"OLD"});
    EXPECT_EQ(column("out/DCLHEAD.DBF", "OLD"), std::vector<std::string>{"o"});
}

TEST_F(DocumentRun, TableWithoutVersionsIsNotFiltered) {
    section("VERS=Dizov");
    documents({1});
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_EQ(fieldsOf("out/DCLHEAD.DBF"), (std::vector<std::string>{"ND", "NAME"}));
}

// The flags as a result name made of them: NFORMPS, NUM_DPL, ISOO, IZ_8_9 and ISNAIMVAL.
struct Flags {
    const char* name;
    std::vector<std::pair<int, QString>> mirror;
    const char* job;  // more of [Doc1]
    const char* table;
};

void PrintTo(const Flags& f, std::ostream* os) {
    *os << f.name;
}

class ConversionFlags : public DocumentRun, public ::testing::WithParamInterface<Flags> {};

TEST_P(ConversionFlags, ComeFromTheMirrorAndTheTask) {
    const Flags& f = GetParam();
    mirror(f.mirror);
    section("cDstFiles=&\"R\"+NFORMPS+STR(NUM_DPL,1)+IIF(ISOO,\"T\",\"F\")+STR(IZ_8_9,1)+IIF(ISNAIMVAL,\"T\",\"F\")");
    taskWith("", std::string("[Doc1]\nId=001\nRecord=1\n") + f.job);
    EXPECT_EQ(run(), 0) << errorText();
    EXPECT_TRUE(exists(std::string("out/") + f.table + ".DBF")) << f.table;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConversionFlags,
    ::testing::Values(Flags{"Defaults", {}, "", "R1T1F"},
                      Flags{"Set", {{94, QStringLiteral("да3")}, {117, QStringLiteral("2")}, {139, QStringLiteral("нет")},
                                    {25, QStringLiteral("да, с кодом")}},
                            "IZ_8_9=2\n", "R32F2T"},
                      Flags{"CopiesOutOfRange", {{117, QStringLiteral("5")}, {25, QStringLiteral("нет")}}, "", "R1T1F"},
                      Flags{"CopiesNotANumber", {{117, QStringLiteral("два")}, {94, QStringLiteral("нет")}}, "", "Rт1T1F"}),
    [](const ::testing::TestParamInfo<Flags>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace convtest
