// Single boxes built from fields of the current record.
#include "CustomsFixture.h"

namespace convtest {
namespace {

// Replaces the DST1 and SRC2 tables with a signer's name and a row of currency groups, then opens
// BOX, whose record the box functions read their fields from.
class Boxes : public CustomsTest {
  protected:
    void SetUp() override {
        CustomsTest::SetUp();
        // Both aliases have to be free before HEAD54 and DTS can be opened under them.
        for (const char* alias : {"DST1", "SRC2"}) {
            sx_Select(sx_WorkArea(alias));
            sx_Close();
        }
        testsupport::makeDbfTable(file("HEAD54"), {{"G142", 'C', 10}}, {{"Иванов"}});
        testsupport::makeDbfTable(file("DTS"), {{"FSGA1", 'C', 3}, {"FSGA2", 'N', 6}, {"FSGA4", 'N', 6}, {"FSGA5", 'C', 3},
                                                {"FSGB1", 'C', 3}, {"FSGB2", 'N', 6}, {"FSGB4", 'N', 6}, {"FSGB5", 'C', 3},
                                                {"FSGC1", 'C', 3}, {"FSGD1", 'C', 3}},
                                  {{"840", "100", "2", "USD", "978", "50", "3", "EUR", "", ""}});
        testsupport::makeDbfTable(file("BOX"),
                                  {{"FV54B", 'C', 10}, {"FV54C", 'C', 10}, {"FV54D", 'C', 10}, {"FV54E", 'C', 10},
                                   {"FV54F", 'C', 10}, {"FV47C3", 'N', 8, 2}, {"FPRZN_47B3", 'C', 1},
                                   {"FV47CPLUS3", 'N', 6, 2}, {"FV28A", 'C', 20}, {"FV28B", 'C', 30}, {"FV28AD", 'D', 8},
                                   {"FV2B", 'C', 10}, {"FV2F", 'C', 10}, {"FV2D", 'C', 10}, {"FV2E", 'C', 10},
                                   {"FV2G", 'C', 10}},
                                  {{"Москва", "ул. 1", "тел", "паспорт", "брокер", "12.50", "K", "0", "3/1", "3/15 от 01.02.2024",
                                    "20240305", "ООО А", "", "Минск", "ул. Б", "123"}});
        rt.openTable(file("HEAD54"), "DST1", xbase::kOpenExclusive, xbase::kDriverCdx);
        rt.openTable(file("DTS"), "SRC2", xbase::kOpenExclusive, xbase::kDriverCdx);
        // BOX is opened last, so it is the current table when a test starts.
        open("BOX");
    }
};

// The name comes from DST1 and the other parts from BOX. The choice in record 91 decides which
// parts appear and in what order: here "Москва" and "тел" are left out and "брокер" comes first.
TEST_F(Boxes, BoxFiftyFourFollowsSettingsRecords91And92) {
    mirror({{91, QStringLiteral("153")}, {92, QStringLiteral("да")}});
    EXPECT_EQ(eval("GRA_54()"), "C:брокер,Иванов,паспорт,ул. 1");
}

TEST_F(Boxes, BoxFiftyFourWithoutAChoiceIsTheNameAndTheFirstPart) {
    mirror({{91, QString()}, {92, QStringLiteral("нет")}});
    EXPECT_EQ(eval("GRA_54()"), "C:Иванов,Москва");
}

// The code picks a group of fields and the number a field within it. "978" matches FSGB1, so 1
// gives FSGB2 = 50; "840" matches FSGA1, so 2 gives FSGA5 = USD and 3 gives FSGA4 = 2.
TEST_F(Boxes, TheDtsColumnOfACode) {
    EXPECT_EQ(eval("VYBOR_DTS(\"978\", 1)"), "N:50");
    EXPECT_EQ(eval("VYBOR_DTS(\"840\", 2)"), "C:USD");
    EXPECT_EQ(eval("VYBOR_DTS(\"840\", 3)"), "N:2");
    // An unknown code still answers in the type of the column, blanks for text and 0 for a number,
    // so an expression built on it doesn't change type.
    EXPECT_EQ(eval("VYBOR_DTS(\"111\", 2)"), "C:   ");
    EXPECT_EQ(eval("VYBOR_DTS(\"111\", 1)"), "N:0");
}

// Trailing zeros go, so 12.50 shows as 12.5, and an addition of 0 isn't shown at all.
TEST_F(Boxes, PaymentThreesRateHasItsUnit) {
    EXPECT_EQ(eval("FORMSTPOSH()"), "C:12.5ЭКЮ");
    // Changes the open record in place, so the second call sees an addition of 0.5 and appends it
    // with its own unit.
    sx_Replace("FV47CPLUS3", xbase::kReplaceDouble, 0.5);
    EXPECT_EQ(eval("FORMSTPOSH()"), "C:12.5ЭКЮ+0.5ЭКЮ/пар");
}

TEST_F(Boxes, BoxTwentyEightsDate) {
    mirror({{123, QStringLiteral("нет")}, {124, QStringLiteral("да")}});
    // The date is read out of the text "3/15 от 01.02.2024" in FV28B, not taken from the date
    // field FV28AD, which holds 5 March.
    EXPECT_EQ(eval("DTOS(IS_DBART())"), "C:20240201");
    // The empty FV2F leaves no stray comma between the name and the city.
    EXPECT_EQ(eval("IS_TELEF(2)"), "C:ООО А, Минск, ул. Б, 123");
}

// Turns both settings round against the case above: the date now comes from FV28AD, and the number
// 123 from FV2G is gone from the address.
TEST_F(Boxes, BoxTwentyEightsOwnDateWithRecord123) {
    mirror({{123, QStringLiteral("да")}, {124, QStringLiteral("нет")}});
    EXPECT_EQ(eval("DTOS(IS_DBART())"), "C:20240305");
    EXPECT_EQ(eval("IS_TELEF(2)"), "C:ООО А, Минск, ул. Б");
}

}  // namespace
}  // namespace convtest
