// Texts of the descriptions run through the converter's run time: the macro dialect over real tables.
#include "RuntimeFixture.h"

#include "converter/runtime/AreaContext.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/TableEvalContext.h"

namespace convtest {
namespace {

using xbase::Value;

TEST_P(TextCases, GiveTheirValues) {
    // The macro cases read this text. Expansion is textual, so &c. * 3 becomes 1+1 * 3 and gives
    // 4, not 6, while M->C returns the text itself.
    rt.memvars().declarePublic("C") = Value::character("1+1");
    // The shown form starts with the type letter, and character fields keep their padding. A list
    // separated by commas gives its last value, and an area named by an alias is selected only for
    // its own expression, so ALIAS() after it is SRC1 again.
    EXPECT_EQ(eval(GetParam().text), GetParam().shown) << GetParam().text;
}

// Src1 is selected, on its first record.
INSTANTIATE_TEST_SUITE_P(
    Dialect, TextCases,
    ::testing::Values(
        TextCase{"a := 1, a + 1", "N:2"}, TextCase{"(a := 2, b := a * 3, b)", "N:6"},
        TextCase{"NIL", "U"}, TextCase{"x := NIL, x == NIL", "L:T"},
        TextCase{"{1, 2, 3}[2]", "N:2"}, TextCase{"a := {{1, 2}, {3, 4}}, a[2, 1] + a[1][2]", "N:5"},
        TextCase{"a := {1}, b := a, b[1] := 9, a[1]", "N:9"}, TextCase{"EVAL({|x| x * 2}, 3)", "N:6"},
        TextCase{"EVAL({|x, y| y}, 1)", "U"}, TextCase{"&c", "N:2"}, TextCase{"&c. * 3", "N:4"},
        TextCase{"&(\"2\" + \"*5\")", "N:10"}, TextCase{"Src2->(FIELDGET(1))", "C:A1   "},
        TextCase{"Src2->(FIELDGET(1)), ALIAS()", "C:SRC1"}, TextCase{"Src2->KOL + G32", "N:8"},
        TextCase{"NAME", "C:Первый      "}, TextCase{"M->C", "C:1+1"},
        TextCase{"UPPER(\"абвёя\")", "C:АБВёЯ"}, TextCase{"\"а\" < \"б\" .AND. \"Я\" > \"А\"", "L:T"},
        // The closed list, each once.
        TextCase{"TRANSFORM(1234.5, \"99,999.99\")", "C: 1,234.50"}, TextCase{"TRANSFORM(\"abc\", \"@!\")", "C:ABC"},
        TextCase{"STRTRAN(\"a-b-c\", \"-\", \"+\")", "C:a+b+c"}, TextCase{"STUFF(\"abcd\", 2, 2, \"XYZ\")", "C:aXYZd"},
        TextCase{"VALTYPE({})", "C:A"}, TextCase{"TYPE(\"G32\")", "C:N"}, TextCase{"TYPE(\"NOSUCH\")", "C:U"},
        TextCase{"a := {}, AADD(a, 5), LEN(a)", "N:1"}, TextCase{"ASCAN({3, 4, 5}, 4)", "N:2"},
        TextCase{"ASCAN({3, 4, 5}, {|x| x > 4})", "N:3"}, TextCase{"LEN(ASIZE({1}, 3))", "N:3"},
        TextCase{"a := {1}, b := ACLONE(a), b[1] := 2, a[1]", "N:1"}, TextCase{"LEN(\"abc\")", "N:3"},
        TextCase{"s := 0, AEVAL({1, 2, 3}, {|x| s := s + x}), s", "N:6"}, TextCase{"FIELDGET(2)", "N:10.5"},
        TextCase{"FIELDPOS(\"g32\")", "N:3"},
        TextCase{"DBSKIP(), RECNO()", "N:2"}, TextCase{"EOF()", "L:F"}, TextCase{"BOF()", "L:F"},
        TextCase{"FOUND()", "L:F"}, TextCase{"SELECT(\"dst1\")", "N:1"}, TextCase{"SELECT()", "N:3"},
        TextCase{"ALIAS(2)", "C:SRC2"}, TextCase{"LEN(TIME())", "N:8"}));

TEST_F(RuntimeTest, SeekAndFieldPutActOnTheAreaTheTextRunsIn) {
    // The order is made on the selected area, Src1, and DBSEEK below searches by it.
    rt.indexTemp(dir.path(), "NAME", "");
    EXPECT_EQ(eval("DBSEEK(\"Второй\"), FOUND()"), "L:T");
    // Each eval is a separate text, yet the record found by the one before is still current,
    // because the position belongs to the area.
    EXPECT_EQ(eval("RECNO()"), "N:2");
    // The .F. turns soft seek off, so a missing key leaves the area at its end rather than on the
    // next greater name.
    EXPECT_EQ(eval("DBSEEK(\"Ы\", .F.)"), "L:F");
    EXPECT_EQ(eval("EOF()"), "L:T");
    // appendRecord works on the selected area, so Dst1 is selected for it and Src1 again
    // afterwards. The FIELDPUT then has to reach Dst1 through the alias alone.
    sx_Select(sx_WorkArea("DST1"));
    ASSERT_TRUE(rt.appendRecord());
    sx_Select(sx_WorkArea("SRC1"));
    EXPECT_EQ(eval("Dst1->(FIELDPUT(2, \"x\")), Dst1->TXT"), "C:x         ");
}

TEST_F(RuntimeTest, AHostFunctionChangesAnArrayALaterTextSees) {
    rt.functions().add("BUMP", 1, 1, [](xbase::FunctionCall& c) {
        // The argument shares its array with the variable, so the change is seen by later texts.
        // Items count from 0 here and from 1 in the texts: items[0] is arr[1].
        c.arg(0).array->items[0] = Value::numeric(42);
        c.result.setNil();
    });
    eval("arr := {1, 2}");
    eval("BUMP(arr)");
    EXPECT_EQ(eval("arr[1]"), "N:42");
}

TEST_F(RuntimeTest, AssignmentStoresIntoAFieldOfAnotherArea) {
    sx_Select(sx_WorkArea("DST1"));
    ASSERT_TRUE(rt.appendRecord());
    sx_Select(sx_WorkArea("SRC1"));
    // An assignment is itself a value, the one assigned, so the text gives 5.
    EXPECT_EQ(eval("Dst1->G32 := 5"), "N:5");
    // The last of the three assignments gives the result, a date shown as its Julian day number:
    // 31.01.2024 is 2460341.
    EXPECT_EQ(eval("Dst1->TXT := \"Ёлка\", Dst1->FLAG := .T., Dst1->DAT := STOD(\"20240131\")"), "D:2460341");
    EXPECT_EQ(eval("Dst1->G32"), "N:5");
    // The fields are now read through the engine, past the run time, to show what was stored: OEM
    // text padded to the field's ten characters.
    sx_Select(sx_WorkArea("DST1"));
    EXPECT_EQ(sx_GetString("TXT"), oem("Ёлка      "));
    EXPECT_TRUE(sx_GetLogical("FLAG"));
    EXPECT_EQ(sx_GetDateString("DAT"), "31.01.2024");
}

TEST_F(RuntimeTest, APrivateVariableGoesWhenItsRoutineEnds) {
    // KEEP is declared outside the routine, so the assignment inside finds it and changes it. The
    // undeclared "made" is created as a private of the routine.
    rt.memvars().declarePublic("KEEP");
    {
        // Leaving this block ends the routine and drops its privates.
        converter::RoutineScope routine(rt.memvars());
        eval("made := 7, KEEP := 8");
        EXPECT_EQ(eval("made"), "N:7");
    }
    EXPECT_EQ(rt.memvars().find("MADE"), nullptr);
    EXPECT_EQ(eval("KEEP"), "N:8");
}

TEST_F(RuntimeTest, APrivateHidesAnOuterVariableForItsRoutineOnly) {
    eval("v := 1");
    {
        converter::RoutineScope routine(rt.memvars());
        // Without this declaration the assignment below would change the outer v, and the last
        // check would give 2.
        rt.memvars().declarePrivate("V");
        eval("v := 2");
        EXPECT_EQ(eval("v"), "N:2");
    }
    EXPECT_EQ(eval("v"), "N:1");
}

TEST_F(RuntimeTest, ABlockCompiledOnceReadsEachRecordsOwnField) {
    xbase::Expression text = rt.compile("{|| NAME}");
    // Running the text yields the block itself; NAME is not read yet.
    const Value block = rt.run(text);
    std::vector<std::string> seen;
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        Value r;
        // The block is called with the area context of the moment, so it reads the current record.
        // A value fixed at compile time would give the first name three times.
        xbase::callBlock(block, nullptr, 0, converter::currentAreaContext(), r);
        seen.push_back(shown(r));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"C:Первый      ", "C:Второй      ", "C:Третий      "}));
}

TEST_F(RuntimeTest, ATextKeepsTheExpansionOfItsMacroAfterTheVariableChanges) {
    rt.memvars().declarePublic("CVAR") = Value::character("G32 * 10");
    // The macro is replaced while compiling, so the text becomes G32 * 10 + _1 for good.
    xbase::Expression text = rt.compile("&cVar + _1");
    rt.memvars().find("CVAR")->setCharacter("0");
    const Value one = Value::numeric(1);
    // G32 is 1 on this record: 1 * 10 + 1 gives 11. If the macro were expanded again, CVAR would
    // now be "0" and the result 1. On the next record G32 is 2, hence 21.
    EXPECT_EQ(shown(rt.run(text, &one, 1)), "N:11");
    sx_Skip(1);
    EXPECT_EQ(shown(rt.run(text, &one, 1)), "N:21");
}

TEST_F(RuntimeTest, TheTextsParametersAreTheFiveValuesItIsRunWith) {
    xbase::Expression text = rt.compile("_1 + _5");
    // The position in the array decides the name: args[0] is _1 and args[4] is _5, so the sum is 1
    // + 4. The nil values between them are not read.
    const Value args[5] = {Value::numeric(1), Value(), Value(), Value(), Value::numeric(4)};
    EXPECT_EQ(shown(rt.run(text, args, 5)), "N:5");
}

TEST_F(RuntimeTest, NoneOfTheDialectsFunctionsCompilesInAnIndexKey) {
    for (const char* name : {"TRANSFORM", "STRTRAN", "STUFF", "VALTYPE", "TYPE", "AADD", "ASCAN", "ASIZE", "ACLONE",
                             "FIELDGET", "FIELDPUT", "FIELDPOS", "DBSEEK", "DBSKIP", "EOF", "BOF", "FOUND", "SELECT",
                             "ALIAS", "TIME", "EVAL", "AEVAL", "TOKEN", "NUMAT"}) {
        // Index keys are compiled with the global table, so a name must be missing there and
        // present in the run time's own table.
        EXPECT_EQ(xbase::FunctionTable::global().find(name), nullptr) << name;
        EXPECT_NE(rt.functions().find(name), nullptr) << name;
    }
    // Texts of task and description files are evaluated: nothing among the functions starts a program.
    for (const char* name : {"RUN", "__RUN", "HB_RUN", "SWPRUNCMD", "WINEXEC", "SHELLEXECUTE"})
        EXPECT_EQ(rt.functions().find(name), nullptr) << name;
    // The engine has to refuse a dialect function, an assignment and an array literal in turn,
    // each while compiling.
    EXPECT_THROW(sx_IndexTag("", "BAD", "FIELDGET(1)", 0, false, ""), xbase::EngineError);
    EXPECT_THROW(sx_IndexTag("", "BAD", "a := 1", 0, false, ""), xbase::EngineError);
    EXPECT_THROW(xbase::Expression::compile("{1, 2}", &xbase::evalContextOf(xbase::workAreas().current())),
                 xbase::ExprError);
}

TEST_F(RuntimeTest, ATemporaryOrderLeavesNothingInItsFolder) {
    testsupport::TempDir folder;
    // The key is G32, the condition keeps records 2 and 3, and the last argument turns the order
    // round, so record 3 comes first.
    const int order = rt.indexTemp(folder.path(), "G32", "G32 > 1", true);
    EXPECT_GT(order, 0);
    sx_GoTop();
    EXPECT_EQ(sx_RecNo(), 3u);
    EXPECT_EQ(sx_Count(), 2u);
    // Checked while the order is still in use: the folder must be empty already, not only after
    // the table is closed.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(RuntimeTest, TheRunsSettingsAreSet) {
    converter::applyRunSettings(2026);
    const auto& env = xbase::environment();
    // The epoch lies thirty years before the year given. Two-digit years from 96 on fall into 19xx
    // and lower ones into 20xx, which is why 95 below becomes 2095.
    EXPECT_EQ(env.expr.epoch, 1996);
    EXPECT_TRUE(env.expr.century);
    EXPECT_EQ(env.expr.dateFormat, xbase::DateFormat::German);
    EXPECT_TRUE(env.softSeek);
    EXPECT_TRUE(env.hideDeleted);
    EXPECT_EQ(eval("DTOC(CTOD(\"01.02.95\"))"), "C:01.02.2095");
    // The environment is shared by the whole process; without this reset the tests that run later
    // would inherit the century, date format, soft seek and deleted settings.
    xbase::environment() = xbase::Environment{};
}

}  // namespace
}  // namespace convtest

namespace convtest {
namespace {

TEST_F(RuntimeTest, ATextLooksItsFieldsUpAgainInATableOpenedAnewUnderTheAlias) {
    xbase::Expression text = rt.compile("Src2->KOL");
    // This first run makes the text look up its field, so anything it keeps would be out of date
    // after the table is replaced.
    EXPECT_EQ(shown(rt.run(text)), "N:7");
    sx_Select(sx_WorkArea("SRC2"));
    sx_Close();
    // PAD moves KOL to another place in the record and the value differs, so a kept field position
    // could not give 9.
    testsupport::makeDbfTable(file("OTHER"), {{"PAD", 'C', 30}, {"KOL", 'N', 4}}, {{"x", "9"}});
    rt.openTable(file("OTHER"), "SRC2", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_Select(sx_WorkArea("SRC1"));
    EXPECT_EQ(shown(rt.run(text)), "N:9");
}

}  // namespace
}  // namespace convtest
