// EQU, the ECU rate, from the user folder's USERVAL.DBF.
#include "converter/lib/Strings.h"
#include "converter/run/PrintanyFixture.h"

namespace convtest {
namespace {

using ::testing::ElementsAre;

// One state of the user folder's USERVAL.DBF and the EQU it must lead to. `rates` holds rows of
// KOD and KOM_RAT and is used only when `table` is true.
struct EquCase {
    bool table;
    std::vector<std::vector<std::string>> rates;
    const char* row;  // the result field that shows EQU
};

void PrintTo(const EquCase& c, std::ostream* os) {
    *os << (c.table ? "USERVAL with " : "no USERVAL ") << c.rates.size() << " rates";
}

class Equ : public PrintanyTest, public ::testing::WithParamInterface<EquCase> {};

TEST_P(Equ, FromRecord954) {
    const EquCase& c = GetParam();
    // The 7 is a marker that tells two cases apart: without the table EQU keeps it and the row
    // shows 7.0000, while a table lacking code 954 gives 0.0000.
    rt.memvars().declarePublic("EQU") = xbase::Value::numeric(7);
    if (c.table) {
        testsupport::makeDbfTable(file("USERVAL"), {{"KOD", 'C', 3}, {"KOM_RAT", 'N', 10, 4}}, c.rates);
        // The tag is built in an area that is closed again before the run, so a USERVAL found open
        // afterwards was opened by the run.
        sx_Use(file("USERVAL"), "MAKEINDEX", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag(dir.path() + "/USERVAL.CDX", "KOD", "KOD", 0, false, "");
        sx_Close();
    }
    source("Src1", {{"G32", 'N', 3}}, {{"1"}});
    result("Dst1", {{"EQU", 'N', 10, 4}});
    describe(1, {{"EQU", "EQU"}});
    run();
    EXPECT_THAT(rows("Dst1"), ElementsAre(c.row));
    // The run leaves USERVAL open with KOD as its current order.
    if (c.table) {
        ASSERT_NE(sx_WorkArea("USERVAL"), 0);
        sx_Select(sx_WorkArea("USERVAL"));
        EXPECT_EQ(converter::upperAscii(sx_TagName(sx_IndexOrd())), "KOD");
    }
}

INSTANTIATE_TEST_SUITE_P(Interpreter, Equ,
                         ::testing::Values(EquCase{true, {{"978", "1.5"}, {"954", "0.0123"}}, "0.0123"},
                                           EquCase{true, {{"978", "1.5"}}, "0.0000"},
                                           EquCase{false, {}, "7.0000"}));

}  // namespace
}  // namespace convtest
