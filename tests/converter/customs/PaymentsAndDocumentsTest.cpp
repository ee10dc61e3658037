// Payment columns, box B lines, rates by currency sign, regime 31's special rate, box 7 and the
// document tables' blocks.
#include "CustomsFixture.h"

#include "converter/lib/Strings.h"
#include "platform/xbase/SxIndex.h"

namespace convtest {
namespace {

using xbase::Value;

// Checks payment columns, rates, box B lines, box 7 and the reading of text blocks, mostly as
// expressions with a typed result. Payments replaces the head and goods tables by small ones, and
// SpecialRates reuses them under different settings. Cases that need no tables of their own are
// given as TextCase lists to CustomsTexts. ResultRows, further down, prepares a result table and
// checks the rows appended to it. Since the texts work on the current area, a test selects or
// opens that area before it evaluates.
class Payments : public CustomsTest {
  protected:
    void SetUp() override {
        CustomsTest::SetUp();
        // The head and goods lines under the aliases the descriptions give them.
        closeAreas({"SRC1", "SRC2"});
        // FV47C1 is a text with a decimal comma on purpose, while the goods line holds the same
        // kind of rate as a number.
        testsupport::makeDbfTable(file("HEAD"), {{"FV47A1", 'C', 2}, {"FV47C1", 'C', 8}, {"FV47C02KV", 'C', 3}},
                                  {{"20", "12,5", "840"}});
        testsupport::makeDbfTable(file("GOODS"),
                                  {{"FV47A3", 'C', 2}, {"FV47C3", 'N', 8, 2}, {"FV47K3", 'C', 10}, {"FV1B", 'C', 2}},
                                  {{"10", "7.5", "a|b|K", "31"}});
        rt.openTable(file("HEAD"), "SRC1", xbase::kOpenExclusive, xbase::kDriverCdx);
        rt.openTable(file("GOODS"), "SRC2", xbase::kOpenExclusive, xbase::kDriverCdx);
    }
};

TEST_F(Payments, APaymentFieldComesFromTheHeadForLinesOneAndTwo) {
    EXPECT_EQ(eval("KTSPLATFLD(1, 1)"), "C:20");
    // Reading the text as a number stops at the comma, so 12,5 gives 12.
    EXPECT_EQ(eval("KTSPLATFLD(3, 1)"), "N:12") << "column 3 is a number even from a text field";
    EXPECT_EQ(eval("KTSPLATFLD(9, 2)"), "C:840");
    EXPECT_EQ(eval("KTSPLATFLD(1, 3)"), "C:10");
    EXPECT_EQ(eval("KTSPLATFLD(3, 3)"), "N:7.5");
}

TEST_F(Payments, TheRateIsMultipliedByItsSignsCoefficientLoadedOnce) {
    testsupport::makeDbfTable(file("PRIZEURO"), {{"KOD", 'C', 1}, {"KOLVAL", 'N', 6, 2}},
                              {{"K", "2"}, {"Z", "0"}, {"%", "5"}});
    rt.memvars().declarePublic("CNSIPATH") = Value::character(dir.path());
    sx_Select(sx_WorkArea("SRC2"));
    // The sign is the last part of FV47K3, here K with a coefficient of 2, so FV47C3 gives 7.5
    // times 2 = 15.
    EXPECT_EQ(eval("STAVTOVAL(3)"), "N:15");
    // With the table gone, the results below can come only from coefficients kept since the first
    // call.
    std::filesystem::remove(file("PRIZEURO"));
    EXPECT_EQ(eval("STAVTOVAL(10, \"K\")"), "N:20");
    EXPECT_EQ(eval("STAVTOVAL(10, \"Z\")"), "N:10") << "a coefficient of 0 leaves the rate";
    // The percent sign is not multiplied although the table gives it 5, and neither is a blank or
    // an unknown sign: 10 + 10 + 10 = 30.
    EXPECT_EQ(eval("STAVTOVAL(10, \"%\") + STAVTOVAL(10, \" \") + STAVTOVAL(10, \"Q\")"), "N:30");
}

struct SpecialCase {
    const char* record71;
    const char* text;
    const char* shown;
};

// Deriving from Payments gives each case the goods line with FV1B 31, on which the special rate
// depends.
class SpecialRates : public Payments, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialRates, FollowSettingsRecords71And45) {
    // The settings have to be in place before the text is evaluated. Record 45 is the same for all
    // cases, so only record 71 makes the difference.
    mirror({{71, QString::fromUtf8(GetParam().record71)}, {45, QStringLiteral("да")}});
    sx_Select(sx_WorkArea("SRC2"));
    EXPECT_EQ(eval(GetParam().text), GetParam().shown) << GetParam().record71 << " " << GetParam().text;
}

// The values нет and 1 leave the rate as it is. The others split it, and 30 and 31.5 both give 3
// beside the 10. Mode 3 shows just the 10, or an empty text for a rate of 2. With a second rate
// and a sign it puts that rate in front, and ЭКЮ appears only if the first rate does not have it.
INSTANTIATE_TEST_SUITE_P(
    Modes, SpecialRates,
    ::testing::Values(SpecialCase{"нет", "REG3147(\"30ЭКЮ/т\")", "C:30ЭКЮ/т"},
                      SpecialCase{"1", "REG3147(\"30ЭКЮ/т\")", "C:30ЭКЮ/т"},
                      SpecialCase{"да", "REG3147(\"30ЭКЮ/т\")", "C:10x3ЭКЮ/т"},
                      SpecialCase{"2", "REG3147(\"31.5/т\")", "C:10x3/т"},
                      SpecialCase{"3", "REG3147(\"30ЭКЮ/т\")", "C:10"},
                      SpecialCase{"3", "REG3147(\"2/т\")", "C:"},
                      SpecialCase{"3", "REG3147(\"30/т\", 5, \"k\")", "C:5ЭКЮx3/тx10"},
                      SpecialCase{"3", "REG3147(\"30ЭКЮ/т\", 5, \"k\")", "C:5x3x10"}));

// An empty payment code gives an empty text. Two zeros as third argument reduce the line to a sum
// of 0.00, and two letters O count as zeros in Latin and in Cyrillic. When the first sum is 0, the
// sixth argument, 3.5, is shown with the last currency and the payment kind. Without that currency
// 000 is shown and the rate of 1.2 is dropped.
INSTANTIATE_TEST_SUITE_P(
    BoxB, CustomsTexts,
    ::testing::Values(
        TextCase{"GRAFAB(\"\", 10)", "C:"},
        TextCase{"GRAFAB(\"1010\", 12.5, \"\", 0, \"ИУ\", 0, \"000\")", "C:1010-12.50-000"},
        TextCase{"GRAFAB(\"1010\", 12.5, \"\", 95.50, \"ИУ\", 0, \"840\")", "C:1010-12.50-840-95.5"},
        TextCase{"GRAFAB(\"1010\", 12.5, \"00\", 1, \"ИУ\", 0, \"840\")", "C:1010-0.00"},
        TextCase{"GRAFAB(\"1010\", 12.5, \"OO\", 1, \"ИУ\", 0, \"840\")", "C:1010-0.00"},
        TextCase{"GRAFAB(\"1010\", 12.5, \"ОО\", 1, \"ИУ\", 0, \"840\")", "C:1010-0.00"},
        TextCase{"GRAFAB(\"1010\", 0, \"\", 1, \"ИУ\", 3.5, \"\", \"ТР-1\", , 1.20, \"978\")",
                 "C:1010-3.50-978-ИУ-1.2-ТР-1"},
        TextCase{"GRAFAB(\"1010\", 0, \"\", 1, \"ИУ\", 3.5, \"\", \"\", , 1.2, \"\")", "C:1010-3.50-000-ИУ"}));

TEST_F(CustomsTest, BoxSevensNumberTakesTheExtraParametersFirst) {
    // The third part is filled with zeros to seven digits.
    EXPECT_EQ(eval("GRAFA7(\"10130010/20240131/12\")"), "C:10130010/20240131/0000012");
    // A short first part is padded to eight places, an incomplete date becomes eight blanks, and a
    // number longer than seven digits is kept whole.
    EXPECT_EQ(eval("GRAFA7(\"101/2024/12345678\")"), "C:101     /        /12345678");
    // ND_1 to ND_3 replace all three parts of the argument, and ND_2 is given as a date, not as
    // text.
    EXPECT_EQ(eval("AEXTRAPARS := ADDDICT(ADDDICT(ADDDICT(NIL, \"ND_1\", \"10000000\"), \"ND_2\", STOD(\"20231231\")),"
                   " \"ND_3\", \"5\"), GRAFA7(\"1/2/3\")"),
              "C:10000000/20231231/0000005");
}

// Both conditions must hold, import and a set SPETCMAR. A listed code without the mark and a code
// that is not in the table both give false.
TEST_F(CustomsTest, ExciseGoodsAreMarkedForImportOnly) {
    testsupport::makeDbfTable(file("Aktciz"), {{"KOD", 'C', 10}, {"SPETCMAR", 'L', 1}},
                              {{"2203000000", "T"}, {"2204000000", "F"}});
    sx_Use(file("Aktciz"), "MAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag("", "KOD", "KOD", 0, false, "");
    sx_Close();
    rt.memvars().declarePublic("CNSIPATH") = Value::character(dir.path());
    sx_Select(sx_WorkArea("SRC1"));
    EXPECT_EQ(eval("PROV_FORMS(\"ИМ\", \"2203000000\")"), "L:T");
    EXPECT_EQ(eval("PROV_FORMS(\"ИМ\", \"2204000000\")"), "L:F");
    EXPECT_EQ(eval("PROV_FORMS(\"ИМ\", \"9999999999\")"), "L:F");
    EXPECT_EQ(eval("PROV_FORMS(\"ЭК\", \"2203000000\")"), "L:F");
    // The lookup uses a table of its own, so it must return to the area that was current before.
    EXPECT_EQ(eval("ALIAS()"), "C:SRC1");
}

TEST_F(CustomsTest, KeyLinesOfTextBlocksAreReadByType) {
    // The block's name decides the separator, as the second record shows with its equals sign.
    testsupport::makeDbfTable(file("BLOCKS"), {{"FIELD_NAME", 'C', 10}, {"FIELD_DATA", 'M', 10}},
                              {{"---", "NTRANS;А123\r\nKOL;12.5\r\nDAT;01.02.2024\r\nOK;T"}, {"===", "NTRANS=Б7"}},
                              false);
    open("BLOCKS");
    EXPECT_EQ(eval("GETVALFIELD(\"NTRANS\", \"BLOCKS\")"), "C:А123");
    EXPECT_EQ(eval("GETVALFIELD(\"KOL\", \"BLOCKS\", \"N\")"), "N:12.5");
    EXPECT_EQ(eval("DTOS(GETVALFIELD(\"DAT\", \"BLOCKS\", \"D\"))"), "C:20240201");
    EXPECT_EQ(eval("GETVALFIELD(\"OK\", \"BLOCKS\", \"L\")"), "L:T");
    // A missing key and an unknown type letter both give an undefined value, not an empty text.
    EXPECT_EQ(eval("GETVALFIELD(\"NONE\", \"BLOCKS\")"), "U");
    EXPECT_EQ(eval("GETVALFIELD(\"KOL\", \"BLOCKS\", \"X\")"), "U");
    EXPECT_EQ(eval("DBSKIP(), GETVALFIELD(\"NTRANS\", \"BLOCKS\")"), "C:Б7");
}

// The tax number is added only when ISINN is set, after a blank and an asterisk. VYB_AK returns
// the part before the blank for 1 and the part after it for 2.
INSTANTIATE_TEST_SUITE_P(
    Names, CustomsTexts,
    ::testing::Values(TextCase{"NAIM_INN(\"ООО Ромашка\", \"7701\")", "C:ООО Ромашка"},
                      TextCase{"ISINN := .T., NAIM_INN(\"ООО Ромашка\", \"7701\")", "C:ООО Ромашка *7701"},
                      TextCase{"VYB_AK(\"АБ 123456\", 1) + \"|\" + VYB_AK(\"АБ 123456\", 2)", "C:АБ|123456"}));

}  // namespace
}  // namespace convtest

namespace convtest {
namespace {

// Prepares an empty RES with the header under DST1, a goods line under SRC2 and a block as current
// area, so that appended rows can be checked column by column.
class ResultRows : public CustomsTest {
  protected:
    void SetUp() override {
        CustomsTest::SetUp();
        testsupport::makeDbfTable(file("RES"), {{"G071", 'C', 8}, {"G072", 'C', 8}, {"G073", 'C', 7}, {"G32", 'N', 3},
                                                {"G4401", 'N', 2}, {"G4402", 'N', 2}, {"G442", 'C', 10},
                                                {"G447", 'C', 10}, {"NTRANS", 'C', 20}, {"NGR", 'C', 2}, {"NZP", 'N', 5}});
        testsupport::makeDbfTable(file("HEADRES"), {{"G071", 'C', 8}, {"G072", 'C', 8}, {"G073", 'C', 7}},
                                  {{"10130010", "20240131", "0000012"}});
        // The container list mixes a comma, a semicolon and a line end, and none of them may yield
        // an empty row.
        testsupport::makeDbfTable(file("BLOCK"), {{"N_TOV", 'N', 3}, {"FIELD_NAME", 'C', 10}, {"FIELD_DATA", 'M', 10}},
                                  {{"7", "CONTNUMB", "ABCU1234567, DEFU7654321;\r\nGHIU1111111"}});
        testsupport::makeDbfTable(file("LINES"), {{"FV449A", 'C', 10}, {"FV449B", 'C', 10}}, {{"A-1", "B-2"}});
        closeAreas({"DST1", "SRC2"});
        rt.openTable(file("HEADRES"), "DST1", xbase::kOpenExclusive, xbase::kDriverCdx);
        open("RES");
        rt.openTable(file("LINES"), "SRC2", xbase::kOpenExclusive, xbase::kDriverCdx);
        open("BLOCK");
        rt.memvars().declarePublic("CCURRDST") = xbase::Value::character("RES");
    }
};

TEST_F(ResultRows, ContainersBecomeOneRowEach) {
    EXPECT_EQ(eval("CONTNUMOBOR()"), "L:T");
    // N_TOV is filled with zeros to three digits and put before each number, so 7 becomes 007.
    EXPECT_EQ(column("NTRANS"), (std::vector<std::string>{"007-ABCU1234567", "007-DEFU7654321", "007-GHIU1111111"}));
    EXPECT_EQ(column("NGR"), (std::vector<std::string>{"31", "31", "31"}));
    EXPECT_EQ(column("NZP"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ResultRows, BoxFortyFoursRowTakesTheLinesCodes) {
    // The codes are read through SRC2 although BLOCK is the current area, and the header's date
    // arrives through DST1.
    EXPECT_EQ(eval("WR44ZUV()"), "L:T");
    EXPECT_EQ(column("G4401"), (std::vector<std::string>{"9"}));
    EXPECT_EQ(column("G442"), (std::vector<std::string>{"A-1"}));
    EXPECT_EQ(column("G447"), (std::vector<std::string>{"B-2"}));
    EXPECT_EQ(column("G072"), (std::vector<std::string>{"20240131"}));
}

TEST_F(ResultRows, TheTotalsCellsAreTrimmedTexts) {
    // The totals are set by hand here, so PODVAL is checked without SUMPODVDTS. The second row
    // stops after its name and there is no third row; both must read as empty text.
    eval("AEXTRAPARS := ADDDICT(NIL, \"PODVAL\", {{\"13А\", 12.50, \"840\"}, {\"15\"}})");
    EXPECT_EQ(eval("PODVAL(1, 2) + \"|\" + PODVAL(1, 3) + \"|\" + PODVAL(2, 2) + \"|\" + PODVAL(3, 1)"), "C:12.5|840||");
}

}  // namespace
}  // namespace convtest
