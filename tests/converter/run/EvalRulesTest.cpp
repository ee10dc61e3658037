// The task's Eval rules: which rule applies to which result and whether it stores or only evaluates,
// with the lines the main program writes.
#include "converter/run/EvalRules.h"
#include "converter/run/PrintanyFixture.h"

namespace convtest {
namespace {

using converter::RuleUse;
using ::testing::ElementsAre;

// One rule text tried on one result table. `fieldExists` replaces a look at the table's structure,
// so ruleUse is tested without opening a table.
struct UseCase {
    const char* rule;
    const char* alias;
    bool fieldExists;
    RuleUse use;
};

void PrintTo(const UseCase& c, std::ostream* os) {
    *os << c.rule << " on " << c.alias;
}

class RuleUses : public ::testing::TestWithParam<UseCase> {};

TEST_P(RuleUses, Apply) {
    // The rule takes the path of a task's own rules: it is put into a dictionary under an EVAL key
    // and parsed by readEvalRules.
    xbase::Value section = converter::addDict(converter::newList(), xbase::Value::character("EVAL0"),
                                              xbase::Value::character(GetParam().rule));
    const auto rules = converter::readEvalRules(section);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(converter::ruleUse(rules[0], GetParam().alias, GetParam().fieldExists), GetParam().use);
}

// A target matches a whole alias in either case: DST1 takes Dst1 but not Dst11. An empty target
// list takes Dst2 and Dst4 alike. On a match, a named field that exists gives Store, a named field
// that is absent gives None, and a blank field gives Evaluate. A list framed in bars, such as
// |DST1|DST3|, gives Evaluate even though its field exists.
INSTANTIATE_TEST_SUITE_P(
    Interpreter, RuleUses,
    ::testing::Values(
        UseCase{"dst1,Typ_Dtc,'1'", "Dst1", true, RuleUse::Store},
        UseCase{"dst1,VID_KTC,'1'", "DST1", true, RuleUse::Store},
        UseCase{"dst1,Typ_Dtc,'1'", "Dst1", false, RuleUse::None},
        UseCase{"dst1,Typ_Dtc,'1'", "Dst2", true, RuleUse::None},
        UseCase{",Typ_Dtc,'1'", "Dst2", true, RuleUse::Store},
        UseCase{",,AddDict(aExtraPars, 'X', 1)", "Dst4", false, RuleUse::Evaluate},
        UseCase{"|DST1|DST3|,Typ_Dtc,'1'", "Dst3", true, RuleUse::Evaluate},
        UseCase{"|DST1|DST3|,Typ_Dtc,'1'", "Dst2", true, RuleUse::None},
        UseCase{"DST1|DST3|DST5|DST7, ,AddDict(aExtraPars, \"ND_1\", \"100\")", "Dst1", false,
                RuleUse::Evaluate},
        UseCase{"DST1|DST3|DST5|DST7, ,AddDict(aExtraPars, \"ND_1\", \"100\")", "Dst5", false,
                RuleUse::Evaluate},
        UseCase{"DST1|DST3|DST5|DST7, ,AddDict(aExtraPars, \"ND_1\", \"100\")", "Dst7", false,
                RuleUse::Evaluate},
        UseCase{"DST1|DST3|DST5|DST7, ,AddDict(aExtraPars, \"ND_1\", \"100\")", "Dst2", false, RuleUse::None},
        UseCase{"DST1|DST3|DST5|DST7, ,AddDict(aExtraPars, \"ND_1\", \"100\")", "Dst11", false,
                RuleUse::None},
        UseCase{"dst1,,AddDict(aExtraPars,'NEEDLIST', .F.)", "Dst1", false, RuleUse::Evaluate},
        UseCase{"dst1, ,AddDict(aExtraPars, 'NEEDLIST', .T.)", "Dst1", false, RuleUse::Evaluate}));

TEST(EvalRules, ExpressionKeepsItsCommasAndRulesWithoutThemAreSetApart) {
    // The text is cut at its first two commas only, so the commas and quotes inside AddDict stay
    // in the expression; the blank between the cuts becomes an empty field.
    xbase::Value section = converter::addDict(
        converter::newList(), xbase::Value::character("Eval1"),
        xbase::Value::character("DST1, ,AddDict(aExtraPars, \"ND_2\", CTOD(\"15.06.2010\"))"));
    // A value that is not text is dropped silently: Eval2 shows up neither among the rules nor in
    // `malformed`.
    section = converter::addDict(section, xbase::Value::character("Eval2"), xbase::Value::numeric(1));
    // A single comma leaves no expression, so the entry is reported as key=text, with the key in
    // upper case.
    section =
        converter::addDict(section, xbase::Value::character("Eval3"), xbase::Value::character("dst1,x"));
    std::vector<std::string> malformed;
    const auto rules = converter::readEvalRules(section, &malformed);
    EXPECT_THAT(malformed, ElementsAre("EVAL3=dst1,x"));
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].targets, "DST1");
    EXPECT_EQ(rules[0].field, "");
    EXPECT_EQ(rules[0].expression, "AddDict(aExtraPars, \"ND_2\", CTOD(\"15.06.2010\"))");
}

TEST_F(PrintanyTest, EvalRulesOfTheTaskApplyToEveryNewRecordBeforeItsFields) {
    source("Src1", {{"G32", 'N', 3}}, {{"1"}, {"2"}});
    result("Dst1", {{"TYP_DTC", 'C', 1}, {"VID_KTC", 'C', 1}, {"ND1", 'C', 10}, {"G32", 'N', 3}});
    // The third rule changes with the record: STR(G32, 1) gives "1" and then "2", so ND_1 is
    // "1001" and then "1002". ND1 reads it back through _4; were the rules run after the fields,
    // the first record's ND1 would be empty. The sixth rule names an existing field, yet TYP_DTC
    // must keep the '1' of the first, because a barred list does not store.
    evals({"dst1,Typ_Dtc,'1'", "dst1,VID_KTC,'1'",
           "DST1|DST3|DST5|DST7, ,AddDict(aExtraPars, \"ND_1\", \"100\" + STR(G32, 1))",
           "DST1, ,AddDict(aExtraPars, \"ND\", 'TSD\"1')", "dst1,,AddDict(aExtraPars,'NEEDLIST', .F.)",
           "|DST1|DST3|,Typ_Dtc,AddDict(aExtraPars, 'BARS', '2')",
           "dst1,NOFIELD,AddDict(aExtraPars, 'NOFIELD', 1)", "dst2, ,AddDict(aExtraPars, 'DST2', 1)"});
    describe(1, {{"ND1", "GetDict(_4, 'ND_1', '')"}, {"G32", "G32"}});
    EXPECT_TRUE(run());
    EXPECT_THAT(rows("Dst1"), ElementsAre("1|1|1001|1", "1|1|1002|2"));
    EXPECT_EQ(lib.errorLevel, 0);
    // The extra parameters the rules that only evaluate put, and those of rules that did not apply.
    const std::vector<std::pair<std::string, std::string>> extra{
        {"ND", "C:TSD\"1"}, {"NEEDLIST", "L:F"}, {"BARS", "C:2"}, {"NOFIELD", "C:none"}, {"DST2", "C:none"}};
    // The 'none' default shows that the NOFIELD and DST2 rules were not even evaluated, as their
    // AddDict would have left a 1.
    for (const auto& [key, value] : extra)
        EXPECT_EQ(eval("GetDict(aExtraPars, '" + key + "', 'none')"), value) << key;
}

// A failing rule costs only itself: G32 is still filled from the description, while errorLevel
// becomes 1 and Error.txt gets the rule's key and text.
TEST_F(PrintanyTest, FailingEvalRuleIsLoggedAndTheRecordStillFilled) {
    source("Src1", {{"G32", 'N', 3}}, {{"1"}});
    result("Dst1", {{"G32", 'N', 3}});
    evals({"dst1,,NOSUCHFUNCTION()"});
    describe(1, {{"G32", "G32"}});
    run();
    EXPECT_THAT(rows("Dst1"), ElementsAre("1"));
    EXPECT_EQ(lib.errorLevel, 1);
    EXPECT_NE(errorText().find("Ошибка интерпретации правила EVAL0\r\ndst1,,NOSUCHFUNCTION()\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace convtest
