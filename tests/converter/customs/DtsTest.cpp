// The DTS sheets: the totals of the currency rows, the rows of an item, the supplement's rows, and box B
// of a document.
#include "CustomsFixture.h"

#include "converter/lib/Strings.h"
#include "platform/xbase/SxIndex.h"

namespace convtest {
namespace {

using testsupport::DbfField;
using xbase::Value;

// Runs the texts that total, copy and print a DTS sheet's currency rows over small tables made
// anew for each test. SetUp builds and indexes the tables, then leaves DTSG current on its first
// record, because the texts take their fields from the current area. A result comes back as a
// typed string such as N:2, or as rows appended to RES. This list sets the order of the five-field
// groups both for the table and for dtsRecord, so a change here moves the two together.
const char* const kRows[] = {"13A", "13B", "14A", "14B", "13C", "13D", "15", "16", "17A", "17B", "17C", "20", "19", "21"};

// A DTS record: item key, goods number, then per row name its currency, sum, rate, coefficient and ready
// rate; rows not given are empty.
std::vector<std::string> dtsRecord(const char* item, const char* goods,
                                   const std::map<std::string, std::vector<std::string>>& rows,
                                   std::vector<std::string> detail = {"0", "", "0"}) {
    std::vector<std::string> r{item, goods};
    for (const char* row : kRows) {
        const auto it = rows.find(row);
        // A given row must hold exactly five values, as the default does. Values are matched to
        // fields by place alone: 2 keys, 14 rows of 5 and 3 details make 75, and one value too few
        // would shift all that follow it.
        const std::vector<std::string> v = it == rows.end() ? std::vector<std::string>{"", "0", "0", "0", "0"} : it->second;
        r.insert(r.end(), v.begin(), v.end());
    }
    r.insert(r.end(), detail.begin(), detail.end());
    return r;
}

class Dts : public CustomsTest {
  protected:
    void SetUp() override {
        CustomsTest::SetUp();
        std::vector<DbfField> fields{{"NOM", 'C', 5}, {"NUMTOV", 'N', 3}};
        for (const char* row : kRows) {
            const std::string f = std::string("FS") + row;
            fields.insert(fields.end(), {{f + "KV", 'C', 3}, {f + "S", 'N', 12, 2}, {f + "K", 'N', 10, 4},
                                         {f + "KK", 'N', 6}, {f + "K__R", 'N', 12, 4}});
        }
        fields.insert(fields.end(), {{"LSSV1", 'N', 12, 2}, {"LSVC1", 'C', 3}, {"LSVK1", 'N', 10, 4}});
        // In the first record row 15 has currency 000 and stands for the national one, while 17B
        // has both a coefficient of 10 and a ready rate of 1000. The second record repeats the
        // item with another 13A, and the third has a sum without a currency under another item.
        testsupport::makeDbfTable(
            file("DTSG"), fields,
            {dtsRecord("00001", "1",
                       {{"13A", {"840", "100", "90", "1", "0"}}, {"15", {"000", "50", "1", "1", "0"}},
                        {"17B", {"978", "20", "100", "10", "1000"}}},
                       {"5", "840", "91"}),
             dtsRecord("00001", "1", {{"13A", {"840", "10", "90", "1", "0"}}}),
             dtsRecord("00002", "2", {{"13A", {"", "30", "0", "0", "0"}}})});
        testsupport::makeDbfTable(file("RES"),
                                  {{"G071", 'C', 8}, {"G072", 'C', 8}, {"G073", 'C', 7}, {"G32", 'N', 3}, {"NPOZ", 'C', 4},
                                   {"NUMREC", 'N', 3}, {"VALSUM", 'N', 12, 2}, {"VALKOD", 'C', 3},
                                   {"VALKURS", 'N', 12, 4}, {"TEXT1", 'C', 20}, {"NZP", 'N', 5}, {"DMODIFY", 'D', 8},
                                   {"TMODIFY", 'C', 8}});
        testsupport::makeDbfTable(file("HEADRES"), {{"G071", 'C', 8}, {"G072", 'C', 8}, {"G073", 'C', 7}},
                                  {{"10130010", "20240131", "0000012"}});
        testsupport::makeDbfTable(file("SUPP"), {{"NOM", 'C', 5}, {"FS32", 'N', 3}, {"NPOZ", 'C', 4}, {"TEXT1", 'C', 20}},
                                  {{"00001", "1", "1", "первый"}, {"00001", "1", "1", "второй"},
                                   {"00001", "1", "2", "третий"}, {"00002", "2", "1", "чужой"}});
        // The tag has to exist before SetUp calls sx_SetOrder(1), so each table is opened once
        // under a passing alias, indexed and closed again.
        for (const char* name : {"DTSG", "SUPP"}) {
            sx_Use(file(name), "MAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_IndexTag("", "K", "NOM", 0, false, "");
            sx_Close();
        }
        // The alias DST1 is freed here for HEADRES, whose single record gives the result rows
        // their G071 to G073.
        sx_Select(sx_WorkArea("DST1"));
        sx_Close();
        rt.openTable(file("HEADRES"), "DST1", xbase::kOpenExclusive, xbase::kDriverCdx);
        open("RES");
        open("SUPP");
        sx_SetOrder(1);
        // Opened last so that it stays the current area. The order on NOM keeps the item's two
        // records next to each other, which DBSKIP() in the tests relies on.
        open("DTSG");
        sx_SetOrder(1);
        sx_GoTop();
        rt.memvars().declarePublic("CCURRDST") = Value::character("RES");
        rt.memvars().declarePublic("DSTART") = Value::date(xbase::julianFromDtos("20240201"));
        rt.memvars().declarePublic("TSTART") = Value::character("10:20:30");
    }
    using Texts = std::vector<std::string>;
};

TEST_F(Dts, SheetTotalsAddTheForeignRowsByPage) {
    // The totals are kept in AEXTRAPARS under PODVAL, where later calls find them. Of the first
    // record's three filled rows only 13A and 17B count.
    EXPECT_EQ(eval("SUMPODVDTS(1), LEN(GETDICT(AEXTRAPARS, \"PODVAL\"))"), "N:2") << "no national row";
    // The cells are the row's name, sum, currency and rate, and the name is shown with a Cyrillic
    // letter.
    EXPECT_EQ(eval("PODVAL(1, 1) + \"|\" + PODVAL(1, 2) + \"|\" + PODVAL(1, 3) + \"|\" + PODVAL(1, 4)"),
              "C:13А|100|840|90");
    EXPECT_EQ(eval("PODVAL(2, 1) + \"|\" + PODVAL(2, 4)"), "C:17Б|100");
    // With ISVALKOEF the rate of 17B turns from 100 into 1000, which is its ready rate and also
    // 100 times 10. Row 13A keeps 90 although its ready rate is 0.
    EXPECT_EQ(eval("ISVALKOEF := .T., SUMPODVDTS(1), PODVAL(2, 4) + \"|\" + PODVAL(1, 4)"), "C:1000|90");
    // Page 2 adds to what page 1 left, so the second record's 13A becomes a third entry beside the
    // first one.
    EXPECT_EQ(eval("DBSKIP(), SUMPODVDTS(2), LEN(GETDICT(AEXTRAPARS, \"PODVAL\"))"), "N:3") << "another page's row";
    sx_GoTop();
    // Page 1 starts the totals afresh, or the three entries above would still count. The second
    // 13A then joins the first: 100 + 10 = 110.
    EXPECT_EQ(eval("SUMPODVDTS(1), ISSD := .T., DBSKIP(), SUMPODVDTS(2), "
                   "STR(LEN(GETDICT(AEXTRAPARS, \"PODVAL\")), 1) + \"|\" + PODVAL(1, 2)"),
              "C:2|110")
        << "with ISSD a row is summed once";
}

TEST_F(Dts, TheItemsCurrencyRowsAreAppendedStamped) {
    // NOM_P chooses the item whose records are copied, which keeps the third record out.
    eval("AEXTRAPARS := ADDDICT(NIL, \"NOM_P\", \"00001\")");
    EXPECT_EQ(eval("PODVALCNV(.F.)"), "L:T");
    // Rows are not merged here as they are in the totals with ISSD: 13A comes once from each
    // record, with 100.00 and 10.00.
    EXPECT_EQ(column("NPOZ"), (Texts{"13А", "17Б", "13А"}));
    EXPECT_EQ(column("VALSUM"), (Texts{"100.00", "20.00", "10.00"}));
    EXPECT_EQ(column("VALKOD"), (Texts{"840", "978", "840"}));
    EXPECT_EQ(column("G32"), (Texts{"1", "1", "1"}));
    EXPECT_EQ(column("G071"), (Texts{"10130010", "10130010", "10130010"}));
    EXPECT_EQ(column("NZP"), (Texts{"1", "2", "3"}));
    EXPECT_EQ(column("DMODIFY"), (Texts{"20240201", "20240201", "20240201"}));
    EXPECT_EQ(column("TMODIFY"), (Texts{"10:20:30", "10:20:30", "10:20:30"}));
    EXPECT_EQ(eval("RECNO()"), "N:1") << "the DTS table stays where it was";
    // The second call appends four rows to the three already there. With .T. a row named 1 is
    // added from LSSV1, LSVC1 and LSVK1 of the first record; the second record's sum there is 0
    // and gives none.
    eval("PODVALCNV(.T.)");
    EXPECT_EQ(column("NPOZ"), (Texts{"13А", "17Б", "13А", "13А", "17Б", "1", "13А"}));
    EXPECT_EQ(column("VALKURS")[5], "91.0000");
}

TEST_F(Dts, SupplementRowsAreNumberedPerGoodsAndPosition) {
    eval("AEXTRAPARS := ADDDICT(NIL, \"NOM_P\", \"00001\")");
    // MKSBRDDTC walks the current area, so the supplement has to be selected first.
    sx_Select(sx_WorkArea("SUPP"));
    EXPECT_EQ(eval("MKSBRDDTC()"), "L:T");
    EXPECT_EQ(column("TEXT1"), (Texts{"первый", "второй", "третий"}));
    // The count starts again at 1 when NPOZ changes from 1 to 2.
    EXPECT_EQ(column("NUMREC"), (Texts{"1", "2", "1"}));
    EXPECT_EQ(column("NPOZ"), (Texts{"1", "1", "2"}));
    EXPECT_EQ(column("G32"), (Texts{"1", "1", "1"}));
}

TEST_F(Dts, BoxBIsOneLinePerPaymentOfTheDocument) {
    testsupport::makeDbfTable(file("GB"),
                              {{"FKOD_ARC", 'C', 6}, {"NPP", 'C', 2}, {"FVB", 'C', 4}, {"FVB_0", 'C', 2}, {"FVB1", 'N', 12, 2},
                               {"FVB3", 'C', 3}, {"FVB4", 'N', 10, 4}, {"FVB4_CF", 'N', 6}, {"FVB5", 'C', 2},
                               {"FVB6", 'N', 12, 2}, {"FVB7K", 'C', 3}, {"FVB8", 'C', 10}},
                              {{"000042", "01", "1010", "", "500", "000", "0", "0", "ИУ", "0", "", "ПП-1"},
                               {"000042", "02", "2010", "", "12.5", "840", "95.5", "1", "ИУ", "0", "", ""},
                               {"000043", "01", "5010", "", "1", "000", "0", "0", "ИУ", "0", "", ""}});
    sx_Use(file("GB"), "MAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag("", "K", "FKOD_ARC + NPP", 0, false, "");
    sx_Close();
    open("GB");
    sx_SetOrder(1);
    // The key is the document followed by the payment number, so a seek on the document alone
    // lands on its first payment.
    sx_Seek("000042");
    // Sums get two decimals and rates lose their trailing zeros. A rate of 0 is left out, as in
    // the first line, where the document number closes the text instead.
    EXPECT_EQ(eval("GRBALL()"), "C:1010-500.00-000-ПП-1\r\n2010-12.50-840-95.5");
    // GRBALL walks on through the payments, so it has to put the record pointer back.
    EXPECT_EQ(eval("FKOD_ARC + NPP"), "C:00004201");
    EXPECT_EQ(eval("DBSKIP(2), GRBALL()"), "C:5010-1.00-000");
}

}  // namespace
}  // namespace convtest
