// The national currency and the number and text shapes of the forms.
#include "CustomsFixture.h"

namespace convtest {
namespace {

// One text of settings record 218 and the mode RUBCASE() has to make of it.
struct CaseOf218 {
    const char* setting;
    int mode;
};

class RubCase : public CustomsTest, public ::testing::WithParamInterface<CaseOf218> {};

TEST_P(RubCase, ReadsSettingsRecord218OncePerRun) {
    // The mirror is written before the first evaluation, because that call fixes the mode for the
    // rest of the run. Results carry their type as a prefix, such as "N:" for numbers and "C:" for
    // text.
    mirror({{218, QString::fromUtf8(GetParam().setting)}, {1, QStringLiteral("да")}});
    EXPECT_EQ(eval("RUBCASE()"), "N:" + std::to_string(GetParam().mode)) << GetParam().setting;
    // With the mirror file gone and mirrorRead reset, a second look at the settings could no
    // longer find the text. The same answer therefore has to come from the value kept by the first
    // call.
    std::filesystem::remove(path("voraro.dbf"));
    lib.mirrorRead = false;
    EXPECT_EQ(eval("RUBCASE()"), "N:" + std::to_string(GetParam().mode)) << "worked out once";
}

// Blanks count: "ДА НЕТ" with one gives 2, while "ДА  НЕТ" with two gives 1. The case of the
// letters doesn't, as "НЕТ" and "нет" both give 0.
INSTANTIATE_TEST_SUITE_P(Settings, RubCase,
                         ::testing::Values(CaseOf218{"", 2}, CaseOf218{"НЕТ", 0}, CaseOf218{"нет", 0},
                                           CaseOf218{"ДА НЕТ", 2}, CaseOf218{"ДА  НЕТ", 1}, CaseOf218{"ДА ДА ", 2},
                                           CaseOf218{"3", 3}));

// With record 1 set to "да", the code "000" and an empty code have the rate 1 whatever rate is
// passed in. Another code, such as "840", keeps the passed 5.
TEST_F(CustomsTest, TheNationalRateFollowsSettingsRecordOne) {
    mirror({{1, QStringLiteral("да")}, {147, QStringLiteral("нет")}});
    EXPECT_EQ(eval("RUBKURS(\"000\", 5)"), "N:1");
    EXPECT_EQ(eval("RUBKURS(\"\", 5)"), "N:1");
    EXPECT_EQ(eval("RUBKURS(\"840\", 5)"), "N:5");
    EXPECT_EQ(eval("PEH_OS_VR(12.5, \"840\", 10, 2)"), "C:12.5");
}

TEST_F(CustomsTest, WithoutTheNationalRateSetItIsZeroAndSumsShowTwoDecimals) {
    mirror({{1, QStringLiteral("нет")}, {147, QStringLiteral("да")}});
    EXPECT_EQ(eval("RUBKURS(\"000\", 5)"), "N:0");
    // Record 147 is "да" here, so 12.5 becomes 12.50 and even the whole 12 gets its decimals; with
    // "нет" in the case above, 12.5 stays short.
    EXPECT_EQ(eval("PEH_OS_VR(12.5, \"840\", 10, 2) + \"|\" + PEH_OS_VR(12, \"840\", 10, 2)"), "C:12.50|12.00");
}

// Each case pairs an expression with its typed result. Blanks in the results matter, since several
// functions pad to a fixed width. Cases that depend on GR_NOL_VYB set it within their own
// expression, so they don't rely on the order in which they run.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CustomsTexts,
    ::testing::Values(
        TextCase{"RUBCODE(\"B\", \"840\")", "C:840"}, TextCase{"RUBCODE(\"B\", \"000\")", "C:000"},
        TextCase{"RUBCODE(\"B\", \"\")", "C:000"}, TextCase{"ISRUB(\"000\")", "L:T"}, TextCase{"ISRUB(\"\")", "L:F"},
        TextCase{"ISRUB(\"\", .T.)", "L:T"}, TextCase{"ISRUB(\"840\", .T.)", "L:F"},
        TextCase{"GR_NOL_VYB := .T., NOL_VYBOR(0)", "C:       00"}, TextCase{"GR_NOL_VYB := .F., NOL_VYBOR(0)", "C:"},
        TextCase{"GR_NOL_VYB := .T., NOL_VYBOR(5)", "N:5"}, TextCase{"PEH_OS_VR(0, \"840\", 10)", "C:"},
        TextCase{"PER(12.50)", "C:          12.5"}, TextCase{"PER(12)", "C:          12"},
        TextCase{"PER1(1.25)", "C:             1.25"}, TextCase{"PER4(1.2)", "C:           1.2"},
        TextCase{"PER2(0.125)", "C:       0.125"}, TextCase{"PER3(1.5)", "C:       1.5"},
        TextCase{"PER_LEN(3.10, 6, 2)", "C:  3.1"}, TextCase{"NIL_DEL1(3.10)", "C:3.1"},
        TextCase{"STR(NIL_DEL(3.10))", "C:         3.1"},
        TextCase{"FORM_NSTR(12.5, 10, .T., \"кг\", .T., \"N\")", "C:  N12.5 кг"},
        TextCase{"FORM_NSTR(\"0\", 10)", "C:"}, TextCase{"FORM_NSTR(123456, 4)", "C:1234"},
        TextCase{"SETSTRLEN(\"ab\", 4)", "C:ab  "}, TextCase{"SETSTRLEN(\"ab\", 4, .T., \"0\")", "C:00ab"},
        TextCase{"SETSTRLEN(\"abcdef\", 4)", "C:abcd"}, TextCase{"FORM_N_DKD(\"123456789012X456789\")", "C:123456789012456789"},
        TextCase{"MKSL(\"12\", \"a b\")", "C:a  b"}, TextCase{"MKSL(\"11\", \"a b\")", "C:a b"},
        TextCase{"MKSL(\"12\", \"ab\")", "C:ab"},
        TextCase{"VALIDPASNO(\"  9/12345678/1234/1234/1/123\")", "C:12345678/1234/1234/1/1"},
        TextCase{"VALIDPASNO(\"1/23456789/123/1234\")", "C:1/23456789/123/1234"},
        TextCase{"VALIDPASNO(\"AB12345678  /1234/5\")", "C:AB12345678/1234/5"},
        TextCase{"VALIDPASNO(\"1/2345678901//12345678\")", "C:1/2345678901//12345678"},
        TextCase{"VALIDPASNO(\"ABC   \")", "C:ABC"}, TextCase{"FORM_ST(1, \"14 USD/kg\")", "C:14"},
        TextCase{"VTT_OBOR() + FORM_NDKTS(1) + OPDSTRING()", "C:"}));

// Two records are added through CNVADDREC while another table is current, then read back to see
// the run's date, time and number in them.
TEST_F(CustomsTest, AppendedRecordsCarryTheRunsStamp) {
    testsupport::makeDbfTable(file("RES"), {{"DMODIFY", 'D', 8}, {"TMODIFY", 'C', 8}, {"NZP", 'N', 6}, {"X", 'C', 1}});
    open("RES");
    // The stamp comes from public variables that have to exist before the first append. NZP holds
    // the last number used, so starting at 4 makes the new records 5 and 6.
    rt.memvars().declarePublic("DSTART") = xbase::Value::date(xbase::julianFromDtos("20240131"));
    rt.memvars().declarePublic("TSTART") = xbase::Value::character("10:20:30");
    rt.memvars().declarePublic("NZP") = xbase::Value::numeric(4);
    // Another table is selected on purpose: ALIAS() below shows that appending to RES gives the
    // caller its own table back.
    sx_Select(sx_WorkArea("SRC1"));
    EXPECT_EQ(eval("CNVADDREC(\"RES\") .AND. CNVADDREC(\"RES\")"), "L:T");
    EXPECT_EQ(eval("ALIAS()"), "C:SRC1");
    // The counter itself has moved on from 4 to 6, one step for each record, so later appends
    // continue without repeating a number.
    EXPECT_EQ(eval("NZP"), "N:6");
    sx_Select(sx_WorkArea("RES"));
    EXPECT_EQ(sx_RecCount(), 2u);
    sx_Go(1);
    EXPECT_EQ(sx_GetString("DMODIFY"), "20240131");
    EXPECT_EQ(sx_GetString("TMODIFY"), "10:20:30");
    EXPECT_EQ(sx_GetInteger("NZP"), 5);
    sx_Go(2);
    EXPECT_EQ(sx_GetInteger("NZP"), 6);
}

}  // namespace
}  // namespace convtest
