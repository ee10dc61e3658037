// Transport and equipment from the text blocks: one result record per group, numbered transports found
// again by the goods that name them.
#include "CustomsFixture.h"

#include "converter/lib/Strings.h"

namespace convtest {
namespace {

using xbase::Value;
using Texts = std::vector<std::string>;

// Turns groups of text-block records into records of RES through TRANSOBOR and checks numbering,
// lookup and type conversion. BLOCKS is the source and stays the current area; CCURRDST names the
// result table, and HEADRES stands under DST1 in place of the table opened there before. A group
// ends at the record whose FIELD_LAST is true, so the seven source records give six results. Each
// test declares PRODUCT first if it depends on the edition, since the numbering follows from it.
class Transport : public CustomsTest {
  protected:
    void SetUp() override {
        CustomsTest::SetUp();
        sx_Select(sx_WorkArea("DST1"));
        sx_Close();
        testsupport::makeDbfTable(file("HEADRES"), {{"G071", 'C', 8}, {"G072", 'C', 8}, {"G073", 'C', 7}},
                                  {{"10130010", "20240131", "0000012"}});
        rt.openTable(file("HEADRES"), "DST1", xbase::kOpenExclusive, xbase::kDriverCdx);
        testsupport::makeDbfTable(file("RES"),
                                  {{"G071", 'C', 8}, {"NTRANS", 'C', 30}, {"G531", 'C', 10}, {"NGR", 'C', 2},
                                   {"KODMRK", 'C', 3}, {"NUMREC", 'N', 3}, {"G4401", 'N', 2}, {"G4402", 'N', 2},
                                   {"VIDTR", 'C', 5}, {"KOLVO", 'N', 5}, {"NZP", 'N', 5}});
        open("RES");
        // The first 10 characters of a block are its date.
        testsupport::makeDbfTable(
            file("BLOCKS"),
            {{"PR_GR", 'C', 2}, {"D_GR", 'C', 1}, {"N_TOV", 'N', 3}, {"FIELD_NAME", 'C', 10}, {"FIELD_DATA", 'M', 10},
             {"FIELD_LAST", 'L', 1}},
            {{"18", "*", "0", "---", "01.02.2024\r\nNTRANS;А123\r\nG531;RU\r\nDMODIFY;01.01.2000\r\nVIDTR;\r\nKOLVO;2", "T"},
             {"21", "*", "0", "---", "01.02.2024\r\nNTRANS;B77\r\nG531;DE", "T"},
             {"33", "*", "1", "===", "01.02.2024\r\nNTRANS=А123\r\nG531=RU\r\nNGR=18", "F"},
             {"33", "*", "1", "VIDTR", "30", "T"},
             {"33", "*", "2", "---", "01.02.2024\r\nNTRANS;B77\r\nNGR;21", "T"},
             {"31", "*", "1", "---", "01.02.2024\r\nKODMRK;5", "T"},
             {"44", "*", "1", "---", "01.02.2024\r\nG4401;4\r\nG4402;1", "T"}},
            false);
        open("BLOCKS");
        rt.memvars().declarePublic("CCURRDST") = Value::character("RES");
    }
    // Each group as the interpreter meets it: a result record appended, TRANSOBOR, the next record.
    void convertAll() {
        sx_Select(sx_WorkArea("BLOCKS"));
        // TRANSOBOR has to leave BLOCKS on the last record of the group, because the single skip
        // must land on the next group. A failed assertion leaves only this function, not the test
        // that called it.
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            ASSERT_EQ(eval("CNVADDREC(\"RES\") .AND. TRANSOBOR()"), "L:T");
    }
};

TEST_F(Transport, TheZrnEditionNumbersTransportsAndTheGoodsFindThem) {
    rt.memvars().declarePublic("PRODUCT") = Value::character("ConvZRN");
    rt.memvars().declarePublic("AJOBINI") = Value();
    eval("AJOBINI := ADDDICT(NIL, \"Id\", \"182\")");
    convertAll();
    // Each box numbers its transports from 1, so А123 of box 18 and B77 of box 21 both get 0001.
    // The two goods records of box 33 name a box in NGR and take over the number given there.
    EXPECT_EQ(column("NTRANS"), (Texts{"0001-А123", "0001-B77", "0001-А123", "0001-B77", "", ""}));
    EXPECT_EQ(column("G531"), (Texts{"RU", "DE", "RU", "", "", ""}));
    EXPECT_EQ(column("VIDTR"), (Texts{"", "", "30", "", "", ""})) << "a single-field record and no empty value";
    EXPECT_EQ(column("KOLVO")[0], "2") << "converted to the field's type";
    EXPECT_EQ(column("KODMRK")[4], "5");
    sx_Select(sx_WorkArea("RES"));
    sx_Go(5);
    EXPECT_EQ(sx_GetString("KODMRK"), "  5");
    EXPECT_EQ(column("NUMREC"), (Texts{"1", "1", "1", "2", "1", "1"})) << "by box and kind";
    // The block says 4 and 1; with this edition and the job's Id 182 they become 6 and 0.
    EXPECT_EQ(column("G4401")[5] + "/" + column("G4402")[5], "6/0");
    EXPECT_EQ(column("G071")[0], "");
    // The key joins box, transport number and G531. B77 is found with an empty last part although
    // its block says DE, which suits the second goods record, as that names no G531.
    EXPECT_EQ(eval("GETDICT(GETDICT(AEXTRAPARS, \"TransList\"), \"18|А123|RU\") + \"|\" + "
                   "GETDICT(GETDICT(AEXTRAPARS, \"TransList\"), \"21|B77|\")"),
              "C:0001-А123|0001-B77");
}

TEST_F(Transport, OtherEditionsKeepTheNumbersAsTyped) {
    rt.memvars().declarePublic("PRODUCT") = Value::character("convert");
    convertAll();
    EXPECT_EQ(column("NTRANS"), (Texts{"А123", "B77", "А123", "B77", "", ""}));
    // The same block keeps its own values here, where neither the ConvZRN edition nor the Id 182
    // is set.
    EXPECT_EQ(column("G4401")[5] + "/" + column("G4402")[5], "4/1") << "another document type";
}

// RES is empty and CNVADDREC is not called, so TRANSOBOR appends the record itself. Only then is
// G071 filled from the header record; after CNVADDREC it stays blank, as the first test shows.
// RECNO giving 2 confirms that BLOCKS is current again and has not moved.
TEST_F(Transport, ARecordIsAppendedWhenTheResultStandsOnNone) {
    sx_Select(sx_WorkArea("BLOCKS"));
    sx_Go(2);
    EXPECT_EQ(eval("TRANSOBOR()"), "L:T");
    EXPECT_EQ(column("NTRANS"), (Texts{"B77"}));
    EXPECT_EQ(column("G071"), (Texts{"10130010"}));
    EXPECT_EQ(eval("RECNO()"), "N:2");
}

}  // namespace
}  // namespace convtest
