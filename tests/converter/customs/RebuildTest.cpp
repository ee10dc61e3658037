// The text blocks made again from result-shaped tables, read back as GETVALFIELD reads them.
#include "CustomsFixture.h"

#include "converter/lib/Strings.h"
#include "platform/xbase/SxIndex.h"

namespace convtest {
namespace {

using xbase::Value;
using Texts = std::vector<std::string>;

// Runs RECONVOBR over two indexed source tables and checks the text blocks it writes to OB, then
// reads those blocks back with GETVALFIELD. The fixture puts the sources under the aliases SRC3
// and SRC6, and AEXTRAPARS carries the key to select, SCOPE, and the identifier written to
// FKOD_ARC, DclId. Everything must be open and declared before the first RECONVOBR call, since the
// tests themselves set up nothing more.
class Rebuild : public CustomsTest {
  protected:
    void SetUp() override {
        CustomsTest::SetUp();
        testsupport::makeDbfTable(file("B40"),
                                  {{"KEY", 'C', 6}, {"G32", 'N', 3}, {"G401", 'C', 10}, {"G402", 'N', 10, 2},
                                   {"G403", 'D', 8}, {"G404", 'L', 1}, {"G405", 'M', 10}, {"G406", 'C', 5}},
                                  {{"000042", "1", "Лес", "12.5", "20240201", "T", "длинный текст", ""},
                                   {"000042", "2", "Уголь", "0", "", "F", "", ""},
                                   {"000043", "1", "чужой", "1", "", "F", "", ""}});
        testsupport::makeDbfTable(file("B31"), {{"KEY", 'C', 6}, {"G32", 'N', 3}, {"NTRANS", 'C', 20}, {"NGR", 'C', 2}},
                                  {{"000042", "7", "007-ABCU1234567", "31"},
                                   {"000042", "7", "007-DEFU7654321", "31"},
                                   {"000042", "8", "008-XYZU0000001", "31"}});
        testsupport::makeDbfTable(file("OB"),
                                  {{"FKOD_ARC", 'C', 6}, {"PR_GR", 'C', 2}, {"D_GR", 'C', 1}, {"N_TOV", 'N', 3},
                                   {"FIELD_NAME", 'C', 10}, {"FIELD_DATA", 'M', 10}, {"FIELD_LAST", 'L', 1},
                                   {"NZP", 'N', 5}});
        // The tag on KEY has to exist before the tables are opened under their aliases, because
        // the order chosen there is this tag and the scope works on the active order.
        for (const char* name : {"B40", "B31"}) {
            sx_Use(file(name), "MAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_IndexTag("", "K", "KEY", 0, false, "");
            sx_Close();
        }
        for (const auto& [name, alias] : {std::pair{"B40", "SRC3"}, std::pair{"B31", "SRC6"}}) {
            rt.openTable(file(name), alias, xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_SetOrder(1);
            // Leaves B40 on record 3, whose key 000043 lies outside the scope, so a source that
            // was not put back after the run would show.
            sx_GoBottom();
        }
        open("OB");
        resultTable = "OB";
        rt.memvars().declarePublic("CCURRDST") = Value::character("OB");
        eval("AEXTRAPARS := ADDDICT(ADDDICT(NIL, \"SCOPE\", \"000042\"), \"DclId\", \"A00042\")");
    }
};

TEST_F(Rebuild, EachRecordOfTheScopeBecomesABlockAndTheContainersOneRecordPerGoods) {
    EXPECT_EQ(eval("RECONVOBR()"), "L:T");
    // Two records of B40 and three of B31 have the key 000042, which gives five blocks; goods 7
    // and 8 then add one CONTNUMB record each, seven in all. The 000043 record adds nothing.
    EXPECT_EQ(column("FIELD_NAME"), (Texts{"---", "---", "---", "---", "---", "CONTNUMB", "CONTNUMB"}));
    EXPECT_EQ(column("PR_GR"), (Texts{"40", "40", "31", "31", "31", "31", "31"}));
    EXPECT_EQ(column("N_TOV"), (Texts{"1", "2", "7", "7", "8", "7", "8"}));
    EXPECT_EQ(column("FKOD_ARC")[0], "A00042");
    EXPECT_EQ(column("FIELD_LAST")[6], "T");
    sx_Select(sx_WorkArea("OB"));
    sx_Go(6);
    // Goods 7 has two containers: the "007-" in front of each number is dropped and the rest is
    // joined with a comma.
    EXPECT_EQ(sx_GetString("FIELD_DATA"), "ABCU1234567, DEFU7654321");
    sx_Select(sx_WorkArea("SRC3"));
    EXPECT_EQ(sx_RecNo(), 3u) << "the source stays where it was";
    EXPECT_EQ(sx_GetScope(xbase::kScopeTop), "");
}

TEST_F(Rebuild, TheBlocksAreWrittenInTheWindowsCodePageAndReadBackByType) {
    eval("RECONVOBR()");
    sx_Select(sx_WorkArea("OB"));
    sx_GoTop();
    // A block holds name and value as "G401;Лес", and the sought text is encoded first because the
    // memo keeps Windows-1251 bytes.
    EXPECT_NE(sx_GetString("FIELD_DATA").find(win::fromUtf8("G401;Лес", win::CodePage::Cp1251)), std::string::npos);
    // The order matters: DBSKIP moves OB to the second block, and the last case reads from there.
    // In that block G402 is 0 and G404 is false, and both come back as NIL, just as the empty G406
    // does in the first.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"GETVALFIELD(\"G401\", \"OB\")", "C:Лес"},
        {"GETVALFIELD(\"G402\", \"OB\", \"N\")", "N:12.5"},
        {"DTOS(GETVALFIELD(\"G403\", \"OB\", \"D\"))", "C:20240201"},
        {"GETVALFIELD(\"G404\", \"OB\", \"L\")", "L:T"},
        {"GETVALFIELD(\"G405\", \"OB\", \"M\")", "C:длинный текст"},
        {"GETVALFIELD(\"G406\", \"OB\")", "U"},
        {"GETVALFIELD(\"KEY\", \"OB\")", "C:000042"},
        {"DBSKIP(), GETVALFIELD(\"G402\", \"OB\", \"N\")", "U"},
        {"GETVALFIELD(\"G404\", \"OB\", \"L\")", "U"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(eval(text), shown) << text;
}

}  // namespace
}  // namespace convtest
