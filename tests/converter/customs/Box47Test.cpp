// Box 47 over a payments fixture: the columns of an item, the totals by kind and page.
#include "CustomsFixture.h"

#include "platform/xbase/SxIndex.h"

namespace convtest {
namespace {

// Opens a declaration head as SRC1 and its payment lines as SRC3. Declaration 00042 has two lines
// for item 2 and one for item 3; the line of 00043 is there to be left out.
class Box47 : public CustomsTest {
  protected:
    void SetUp() override {
        CustomsTest::SetUp();
        // The alias SRC1 is closed first, because the test's own HEAD table is opened under it
        // further down.
        sx_Select(sx_WorkArea("SRC1"));
        sx_Close();
        testsupport::makeDbfTable(file("HEAD"), {{"KOD", 'C', 5}}, {{"00042"}});
        testsupport::makeDbfTable(
            file("PAYS"),
            {{"KOD", 'C', 5}, {"NTOV", 'C', 3}, {"FV47A_", 'C', 4}, {"FV47B_", 'N', 12, 2}, {"FV47C_", 'C', 5},
             {"FV47C_A", 'C', 3}, {"FV47C0_", 'C', 3}, {"FV47D_", 'N', 12, 2}, {"FV47E_", 'C', 2}, {"FV47G_", 'N', 12, 2},
             {"FV47H_", 'N', 12, 2}, {"FV47I_", 'C', 4}},
            {{"00042", "002", "1010", "1000.5", "10 ", "%", "", "100.05", "ИУ", "0", "100.05", "x y"},
             {"00042", "002", "2010", "2000", "5", "%", "+1", "100", "ИУ", "0", "100", "z"},
             {"00042", "003", "1010", "300", "10", "%", "", "30", "У", "0", "30", ""},
             {"00043", "002", "1010", "1", "1", "%", "", "1", "ИУ", "0", "1", ""}});
        // Each table is opened once just to build its tag "K". The key KOD + NTOV brings the lines
        // of one item together, for example "00042002".
        for (const auto& [name, key] : {std::pair{"HEAD", "KOD"}, std::pair{"PAYS", "KOD + NTOV"}}) {
            sx_Use(file(name), "MAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_IndexTag("", "K", key, 0, false, "");
            sx_Close();
        }
        // Both in their key order, as the conversion sets them.
        rt.openTable(file("HEAD"), "SRC1", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetOrder(1);
        sx_GoTop();
        rt.openTable(file("PAYS"), "SRC3", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetOrder(1);
        // SRC3 is parked on record 4 with its found flag set, a state that the column test expects
        // to meet again after its calls.
        sx_Go(4);
        xbase::workAreas().current().setFound(true);
        sx_Select(sx_WorkArea("SRC1"));
    }
};

TEST_F(Box47, ColumnsOfAnItemAreItsPaymentLines) {
    mirror({{147, QStringLiteral("нет")}});
    // Each column gives one line per payment of item 2. Column 3 joins the rate, its sign and the
    // addition, as in "5%+1", and column 8 drops the inner blank of "x y".
    const std::vector<std::pair<int, const char*>> expected = {
        {1, "C:1010\r\n2010\r\n"},  {2, "C:1000.50\r\n2000.00\r\n"}, {3, "C:10%\r\n5%+1\r\n"},
        {4, "C:100.05\r\n100.00\r\n"}, {5, "C:ИУ\r\nИУ\r\n"},      {6, "C:0.00\r\n0.00\r\n"},
        {7, "C:100.05\r\n100.00\r\n"}, {8, "C:xy\r\nz\r\n"}};
    for (const auto& [col, shown] : expected)
        EXPECT_EQ(eval("GRAFA47ALL(" + std::to_string(col) + ", 2)"), shown) << col;
    // The third argument sets the decimals: with 0, 1000.5 is rounded to 1001.
    EXPECT_EQ(eval("GRAFA47ALL(2, 2, 0)"), "C:1001\r\n2000\r\n");
    EXPECT_EQ(eval("GRAFA47ALL(1, 7)"), "C:") << "an item without payments";
    sx_Select(sx_WorkArea("SRC3"));
    // The calls searched SRC3, the last one in vain, yet the record number and the found flag are
    // as SetUp() left them. The calling conversion can therefore go on from its own place.
    EXPECT_EQ(sx_RecNo(), 4u);
    EXPECT_TRUE(sx_Found());
    EXPECT_EQ(sx_GetScope(xbase::kScopeTop), "");
}

// With record 147 set to "да", sums show two decimals even when 0 is asked for: 1000.5 becomes
// 1001.00, rounded first. The payment kinds in column 1 stay as they are.
TEST_F(Box47, TwoDecimalsWithSettingsRecord147) {
    mirror({{147, QStringLiteral("да")}});
    EXPECT_EQ(eval("GRAFA47ALL(2, 2, 0)"), "C:1001.00\r\n2000.00\r\n");
    EXPECT_EQ(eval("GRAFA47ALL(1, 2, 0)"), "C:1010\r\n2010\r\n");
}

TEST_F(Box47, TotalsGoByKindAndPageAndTheirColumnsAreLines) {
    mirror({{147, QStringLiteral("нет")}});
    // These two calls are made for their side effect: they add the amounts of items 2 and 3 to
    // ASUMMALL, which COLPODVAL then reads. Kind 1010 gets 100.05 + 30 = 130.05 and kind 2010 gets
    // 100.
    eval("GRAFA47ALL(4, 2)");
    eval("GRAFA47ALL(4, 3)");
    EXPECT_EQ(eval("COLPODVAL(2, 2, 2)"), "C:130.05\r\n100.00\r\n");
    // Kind 1010 was paid by "ИУ" in item 2 and by "У" in item 3, so its method is blank; kind 2010
    // has only "ИУ".
    EXPECT_EQ(eval("COLPODVAL(3, 2, 2)"), "C:\r\nИУ\r\n") << "a differing method blanks the entry's";
    EXPECT_EQ(eval("COLPODVAL(2, 2, 3)"), "C:\r\n");
    EXPECT_EQ(eval("ASUMMALL[1][1]"), "C:1010");
    // ASUMMALL is emptied first, or the earlier totals would still count. The entry for item 3 is
    // made all the same, with a sum of 0.00.
    eval("ASUMMALL := {}, ISSUMUN := .T., GRAFA47ALL(4, 3)");
    EXPECT_EQ(eval("COLPODVAL(2, 2, 2)"), "C:0.00\r\n") << "\"У\" adds nothing with ISSUMUN";
    eval("ASUMMALL := {}, GRAFA47ALL(4, 1)");
    EXPECT_EQ(eval("LEN(ASUMMALL)"), "N:0") << "item 1 adds nothing";
}

TEST_F(Box47, PageTotalsStartAnewOnEachPagesFirstItem) {
    testsupport::makeDbfTable(file("LINE"), {{"FV47D3", 'N', 8, 2}, {"FV47D3P", 'N', 8, 2}, {"FV47E3", 'C', 2},
                                             {"FV47D4", 'N', 8, 2}, {"FV47E4", 'C', 2}},
                              {{"10", "1", "ИУ", "5", "УН"}});
    open("LINE");
    // Each call adds 10 + 1 = 11 from the same record, so items 2 and 3 on one page make 22. The
    // sum lives on in SUM3 between the calls, which makes their order matter.
    EXPECT_EQ(eval("COUNTSUM(\"LB_47D3\", 2), COUNTSUM(\"LB_47D3\", 3), SUM3"), "N:22");
    EXPECT_EQ(eval("COUNTSUM(\"LB_47D3\", 4), COUNTSUM(\"LB_47D3\", 5), SUM3"), "N:11") << "item 5 opens page 3";
    EXPECT_EQ(eval("COUNTSUM(\"LB_47D3\", 8), SUM3"), "N:11") << "item 8 opens page 4";
    // The line's method is "УН", which isn't added while ISSUMUN is true; with it false, the next
    // call adds the 5.
    EXPECT_EQ(eval("ISSUMUN := .T., COUNTSUM(\"LB_47D4\", 2), COUNTSUM(\"LB_47D4\", 3), SUM4"), "N:0");
    EXPECT_EQ(eval("ISSUMUN := .F., COUNTSUM(\"LB_47D4\", 3), SUM4"), "N:5");
    EXPECT_EQ(eval("COUNTSUM(\"LB_47D4\", 1), SUM4"), "N:5") << "item 1 is skipped";
}

}  // namespace
}  // namespace convtest
