// The regime code, units and box 31's references.
#include "CustomsFixture.h"

namespace convtest {
namespace {

// Evaluates texts that call SLK, KODTONAME and CM_GR_EXP and compares the shown result, where a
// letter gives the type and U stands for NIL. This body serves each CustomsTexts instantiation,
// including the one in RealGrTest.cpp, so its suite name and parameter type must stay shared. The
// SLK cases go through field values of the declaration record instead, and the error test checks
// what reaches the handler when a field or an area is absent.
TEST_P(CustomsTexts, GiveTheirValues) {
    EXPECT_EQ(eval(GetParam().text), GetParam().shown) << GetParam().text;
}

// One row of field values and the code SLK must give for them. The rows below fill it by position,
// so a member moved or inserted here shifts their values.
struct RegimeCase {
    const char* direction;
    const char* regime;
    const char* feature;  // FV1C
    const char* b37;
    const char* c37;
    const char* v24;
    int code;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RegimeCase. The two rows for regime 51 print as "51/// -> 10" and "51/// -> 11".
void PrintTo(const RegimeCase& c, std::ostream* os) {
    *os << c.regime << "/" << c.b37 << "/" << c.c37 << "/" << c.v24 << " -> " << c.code;
}

class Regimes : public CustomsTest, public ::testing::WithParamInterface<RegimeCase> {};

// Asks twice for the same record: once in the area that is current after the fields are set, and
// once with SRC1 selected, where only the alias argument can lead back to DECL.
TEST_P(Regimes, GiveTheFirstMatchingRowsCode) {
    const RegimeCase& r = GetParam();
    set({{"FV1A", r.direction}, {"FV1B", r.regime}, {"FV1C", r.feature}, {"FV37B", r.b37}, {"FV37C", r.c37},
         {"FV24B", r.v24}});
    EXPECT_EQ(eval("SLK()"), "N:" + std::to_string(r.code));
    sx_Select(sx_WorkArea("SRC1"));
    EXPECT_EQ(eval("SLK(\"DECL\")"), "N:" + std::to_string(r.code)) << "from another area by its alias";
}

// The extra fields outrank the plain pair: ЭК with 10 gives 1, but 31 with КО, 45 with 80 in
// FV24B, 39 with 52 in FV37B and 34 with 16 in FV37C. A value without a row of its own, such as 15
// in FV37C, falls back to 1. With all fields empty the answer is 12.
INSTANTIATE_TEST_SUITE_P(
    Table, Regimes,
    ::testing::Values(RegimeCase{"ЭК", "10", "КО", "", "", "", 31}, RegimeCase{"ИМ", "40", "КО", "", "", "", 32},
                      RegimeCase{"ИМ", "40", "ОЭЗ", "", "", "", 29}, RegimeCase{"ЭК", "10", "", "", "", "80", 45},
                      RegimeCase{"ЭК", "10", "", "", "", "", 1}, RegimeCase{"ЭК", "10", "", "52", "", "", 39},
                      RegimeCase{"ЭК", "11", "", "", "", "", 2}, RegimeCase{"ИМ", "11", "", "", "", "", 3},
                      RegimeCase{"ЭК", "32", "", "", "", "", 4}, RegimeCase{"ЭК", "31", "", "31", "", "", 6},
                      RegimeCase{"ИМ", "31", "", "", "", "", 5}, RegimeCase{"ИМ", "32", "", "32", "", "", 7},
                      RegimeCase{"ИМ", "40", "", "", "", "", 8}, RegimeCase{"ИМ", "40", "", "", "", "80", 44},
                      RegimeCase{"ИМ", "41", "", "", "", "", 9}, RegimeCase{"ИМ", "51", "", "", "", "", 10},
                      RegimeCase{"ЭК", "51", "", "", "", "", 11}, RegimeCase{"ИМ", "61", "", "", "", "", 13},
                      RegimeCase{"ИМ", "52", "", "", "", "", 14}, RegimeCase{"ИМ", "76", "", "", "", "", 25},
                      RegimeCase{"ЭК", "80", "", "", "", "", 26}, RegimeCase{"ИМ", "30", "", "", "", "", 36},
                      RegimeCase{"ЭК", "21", "КО", "", "", "", 31}, RegimeCase{"ЭК", "61", "", "", "", "", 33},
                      RegimeCase{"ЭК", "10", "", "", "16", "", 34}, RegimeCase{"ЭК", "10", "", "", "15", "", 1},
                      RegimeCase{"ИМ", "40", "", "", "16", "", 35}, RegimeCase{"ЭК", "31", "", "", "", "", 12},
                      RegimeCase{"", "", "", "", "", "", 12}));

TEST_F(CustomsTest, AnOwnRegimeCodeIsTakenUnseen) {
    set({{"FV1A", "ЭК"}, {"FV1B", "10"}, {"FV1C", "КО"}, {"FSLKT", "7"}});
    // By the table these fields would give 31, so 7 can only come from FSLKT.
    EXPECT_EQ(eval("SLK()"), "N:7");
}

TEST_F(CustomsTest, AMissingFieldOrAClosedAreaGoesUpAsTheTextsError) {
    std::vector<converter::ErrorObject> seen;
    // The handler notes the error and answers NIL, which is why both calls show U. Two calls leave
    // exactly two errors, so SLK stops at its first failure instead of reporting each further
    // field.
    rt.setErrorHandler([&](const converter::ErrorObject& e) {
        seen.push_back(e);
        return xbase::Value();
    });
    sx_Select(sx_WorkArea("SRC1"));
    EXPECT_EQ(eval("SLK()"), "U");
    EXPECT_EQ(eval("SLK(\"GONE\")"), "U");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].genCode, converter::kGenNoVar);
    // The description is held in code page 866 and has to become UTF-8 before it can be compared
    // with the literal.
    EXPECT_NE(win::toUtf8(seen[0].description, win::CodePage::Cp866).find("нет поля FSLKT"), std::string::npos);
    EXPECT_EQ(seen[1].genCode, converter::kGenNoAlias);
}

// The second and third arguments are flags that change the unit: "K" gives ЭКЮ, but кг with the
// second set. Some texts first assign SLKT or ISWRONG31, which KODTONAME reads as variables: with
// SLKT 6 the same кг call gives ЭКЮ.
INSTANTIATE_TEST_SUITE_P(
    Units, CustomsTexts,
    ::testing::Values(TextCase{"KODTONAME()", "C:%"}, TextCase{"KODTONAME(\"p\")", "C:%"},
                      TextCase{"KODTONAME(\"K\")", "C:ЭКЮ"}, TextCase{"KODTONAME(\" \")", "C:ЭКЮ"},
                      TextCase{"KODTONAME(\"D\")", "C:т.руб"}, TextCase{"KODTONAME(\"R\")", "C:руб"},
                      TextCase{"KODTONAME(\"J\", , \"1\")", "C:т.р./1000 шт"}, TextCase{"KODTONAME(\"T\", , \"1\")", "C:ЭКЮ/т"},
                      TextCase{"KODTONAME(\"D\", , \"1\")", "C:т.р/л 100%сп."}, TextCase{"KODTONAME(\"K\", \"1\")", "C:кг"},
                      TextCase{"KODTONAME(\"J\", \"1\")", "C:т.ш."}, TextCase{"KODTONAME(\"%\", \"0\")", "C:"},
                      TextCase{"KODTONAME(\"%\", \"1\")", "C:руб"}, TextCase{"KODTONAME(\"Z\")", "C:"},
                      TextCase{"KODTONAME(\"Z\", \"1\")", "C:"},
                      TextCase{"SLKT := 6, KODTONAME(\"K\", \"1\")", "C:ЭКЮ"},
                      TextCase{"SLKT := 7, KODTONAME(\"K\", \"1\", \"1\")", "C:ЭКЮ/кг"},
                      TextCase{"SLKT := 5, ISWRONG31 := .T., KODTONAME(\"K\")", "C:%"},
                      TextCase{"SLKT := 5, ISWRONG31 := .T., KODTONAME(\"K\", \"1\")", "C:руб"},
                      TextCase{"SLKT := 5, ISWRONG31 := .F., KODTONAME(\"K\")", "C:ЭКЮ"}));

TEST_F(CustomsTest, BoxThirtyOnesReferenceReadsTheNamedField) {
    // The field's value follows "из " with its trailing blanks kept. The reference is matched
    // without regard to case or outer spaces, but its words must stand in order, and ISCM_GR set
    // to true turns the lookup off in favour of the default.
    EXPECT_EQ(eval("DECL->(CM_GR_EXP(\"СМ. ГР. 31\", \"A\", \"DECL\", \"нет\"))"), "C:из 31А    ");
    EXPECT_EQ(eval("CM_GR_EXP(\" см. гр. 31 \", \"A\", \"DECL\", \"нет\")"), "C:из 31А    ");
    EXPECT_EQ(eval("CM_GR_EXP(\"СМ. ГР. 31\", \"\", \"DECL\", \"нет\")"), "C:нет") << "an empty field gives the default";
    EXPECT_EQ(eval("CM_GR_EXP(\"ГР СМ 31\", \"A\", \"DECL\", \"нет\")"), "C:нет");
    EXPECT_EQ(eval("ISCM_GR := .T., CM_GR_EXP(\"СМ. ГР. 31\", \"A\", \"DECL\", \"нет\")"), "C:нет");
}

}  // namespace
}  // namespace convtest
