// REAL_GR with and without the registered-codes table beside the converter.
#include "CustomsFixture.h"

namespace convtest {
namespace {

// Checks the text REAL_GR builds for the number in its first argument, without a table of
// registered codes and then with one. The cases here are only parameters: CustomsTexts has its
// test body in RegimeTest.cpp, so both must be linked into one program. An underscore cuts "AB_C_"
// to "AB" under 2, but in the sixth argument under 14 it becomes a space, "A_B" to "A B".
INSTANTIATE_TEST_SUITE_P(
    WithoutTable, CustomsTexts,
    ::testing::Values(TextCase{"REAL_GR(\"14\", \"10130\", \"070124\", \"0001234\")", "C:10130-070124/0001234"},
                      TextCase{"REAL_GR(\"14\", \"X\", \"\", \"\", \"готовая ссылка\")", "C:готоваяссылка"},
                      TextCase{"REAL_GR(\"14\", \"X\", \"\", \"\", \"\", \"A_B\", \"01.02.2024\", \"9\")",
                               "C:A B-01.02.2024/9"},
                      TextCase{"REAL_GR(\"14\", \"_X\", \"\", \"\")", "C:"}, TextCase{"REAL_GR(\"2\", \"AB_C_\")", "C:AB"},
                      TextCase{"REAL_GR(\"8\", \"_AB\")", "C:"}, TextCase{"REAL_GR(\"30\", \"12345\")", "C:12345"}));

TEST_F(CustomsTest, RegisteredCodesReplaceTheTaxpayerAndWarehouseCodes) {
    testsupport::makeDbfTable(file("OTD_JOV"), {{"OKPO_U", 'C', 8}, {"OKPO_R", 'C', 8}, {"SVH_U", 'C', 16}, {"SVH_R", 'C', 16}},
                              {{"11111111", "22222222", "10130/0001", "10130/0009"}}, false);
    rt.memvars().declarePublic("TALVNET") = xbase::Value::character(dir.path());
    // Characters 9 to 16, 11111111, are found in OKPO_U and replaced by OKPO_R; the first eight
    // characters and the closing 9 stay.
    EXPECT_EQ(eval("REAL_GR(\"2\", \"12345678111111119\")"), "C:12345678222222229");
    EXPECT_EQ(eval("REAL_GR(\"8\", \"12345678333333339\")"), "C:12345678333333339") << "a code not found stays";
    EXPECT_EQ(eval("REAL_GR(\"30\", \"10130/0001\")"), "C:10130/0009");
    EXPECT_EQ(eval("REAL_GR(\"14\", \"10130\", \"070124\", \"11111111\")"), "C:10130-070124/22222222");
    EXPECT_EQ(eval("REAL_GR(\"44\", \"X1\")"), "C:X1");
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/OTD_JOV1.NTX"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/OTD_JOV2.NTX"));
}

}  // namespace
}  // namespace convtest
