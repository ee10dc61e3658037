// The additional-information rows: from the document's text blocks, and from the declaration's own
// fields for the positions the blocks leave.
#include "CustomsFixture.h"

#include "converter/lib/Strings.h"
#include "platform/xbase/SxIndex.h"

namespace convtest {
namespace {

using xbase::Value;
using Texts = std::vector<std::string>;

// Checks how additional-information rows are appended to RES, from the head's fields, the goods
// memos or the text blocks. SetUp makes the declaration, with the head as current area, and
// blocks() adds the text blocks as SRC4 for the tests that need them. MKNEWDINFO handles the
// blocks and returns the positions it filled, while MKSBRDINFO also adds the declaration's own
// fields for the positions left over. The tests then compare the columns of RES, where one index
// means the same row in each column.
class Information : public CustomsTest {
  protected:
    void SetUp() override {
        CustomsTest::SetUp();
        closeAreas({"SRC1", "SRC2", "DST1"});
        testsupport::makeDbfTable(file("RES"),
                                  {{"G071", 'C', 8}, {"G072", 'C', 8}, {"G073", 'C', 7}, {"G32", 'N', 3}, {"NPOZ", 'C', 4},
                                   {"NUMREC", 'N', 3}, {"DINF01", 'C', 10}, {"DINF02", 'C', 20}, {"DINF03", 'D', 8},
                                   {"TEXT1", 'C', 254}, {"NZP", 'N', 5}});
        testsupport::makeDbfTable(file("HEADRES"), {{"G071", 'C', 8}, {"G072", 'C', 8}, {"G073", 'C', 7}},
                                  {{"10130010", "20240131", "0000012"}});
        std::vector<testsupport::DbfField> head{{"FKOD_ARC", 'C', 6}};
        std::vector<std::string> values{"000042"};
        // The empty values are there to be skipped: FS7BD, FS5B and FS8B must not give rows of
        // their own, while an empty date such as D06_1D does not hold its row back.
        const std::vector<std::pair<const char*, const char*>> fields = {
            {"FS4_44", "04021"},   {"FS4", "ДОГ-4"},      {"FS4D", "20240105"}, {"D05_44", "05011"},
            {"D05", "ИНВ-5"},      {"D05D", "20240106"},   {"D06_1_44", "06011"}, {"D06_1", "Т-61"},
            {"D06_1D", ""},        {"D06_2_44", "06012"},  {"D06_2", "Т-62"},    {"D06_2D", ""},
            {"FS7BC", "семь-бц"},  {"FS7BD", ""},          {"FS7CE", "семь-це"}, {"FS8BD", "восемь"},
            {"FS9BE", "девять"},   {"FS5A", "ПЯТЬ-А"},     {"FS5ADF", "20240107"}, {"FS5B", ""},
            {"FS5BDF", ""},        {"FS7A", "семь-а"},     {"FS7B", "семь-б"},   {"G8_DOC1", "Д-1"},
            {"G8_DOC1_44", "08011"}, {"G8_DOC1DF", "20240108"}, {"G8_DOC2", "Д-2"}, {"G8_DOC2_44", "08012"},
            {"G8_DOC2DF", ""},     {"FS8A", "к первому"},  {"FS8B", ""}};
        for (const auto& [name, value] : fields) {
            const std::string n = name;
            // The type follows from the name: an ending of D or DF makes a date. FS7BD and FS8BD
            // end the same way but hold text, so they are excepted here, though they still get the
            // width of 8.
            head.push_back({n, n.size() > 2 && (n.substr(n.size() - 2) == "DF" || n.back() == 'D') && n != "FS8BD" &&
                                       n != "FS7BD"
                                   ? 'D'
                                   : 'C',
                            n.back() == 'D' || n.substr(n.size() - 2) == "DF" ? 8 : 20});
            values.push_back(value);
        }
        testsupport::makeDbfTable(file("HEAD"), head, {values});
        // One pass gives 10 words of 7 characters, 20 of 8 and 4 semicolons, 234 in all. Three
        // copies make 702 characters, too long for two pieces of 250.
        std::string longLine;
        for (int i = 0; i < 30; ++i)
            longLine += "слово" + std::to_string(i) + (i % 7 == 6 ? "; " : " ");
        // The first memo has a long line and a short one and the second has two short ones, so
        // both the cutting and the splitting at line ends are met. The third belongs to another
        // document.
        testsupport::makeDbfTable(file("GOODS"), {{"FKOD_ARC", 'C', 6}, {"NUMTOV", 'N', 3}, {"M6G12", 'M', 10}},
                                  {{"000042", "1", longLine + longLine + longLine + "\r\nконец"},
                                   {"000042", "2", "раз\r\nдва"},
                                   {"000043", "1", "чужой"}});
        for (const auto& [name, key] : {std::pair{"HEAD", "FKOD_ARC"}, std::pair{"GOODS", "FKOD_ARC + STR(NUMTOV, 3)"}}) {
            sx_Use(file(name), "MAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_IndexTag("", "K", key, 0, false, "");
            sx_Close();
        }
        rt.openTable(file("HEADRES"), "DST1", xbase::kOpenExclusive, xbase::kDriverCdx);
        open("RES");
        rt.openTable(file("GOODS"), "SRC2", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetOrder(1);
        // Opened last to remain the current area, from which the texts read the declaration's
        // fields.
        rt.openTable(file("HEAD"), "SRC1", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetOrder(1);
        sx_GoTop();
        rt.memvars().declarePublic("CCURRDST") = Value::character("RES");
    }
    // The text blocks, stored in the Windows code page; SRC4 on the document's first one.
    void blocks(const std::vector<std::vector<std::string>>& rows) {
        testsupport::makeDbfTable(file("BLOCKS"),
                                  {{"FKOD_ARC", 'C', 6}, {"PR_GR", 'C', 2}, {"D_GR", 'C', 1}, {"N_TOV", 'N', 3},
                                   {"FIELD_NAME", 'C', 10}, {"FIELD_DATA", 'M', 10}},
                                  rows, false);
        // Selecting 0 moves to a free area and returns the one in use, so the caller's area can be
        // restored at the end.
        const int before = sx_Select(0);
        rt.openTable(file("BLOCKS"), "SRC4", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_GoTop();
        // Going to the top is not a search, so the found flag is set by hand. The conversion takes
        // the blocks as the document's own only when SRC4 counts as found.
        xbase::workAreas().current().setFound(true);
        sx_Select(before);
    }
};

TEST_F(Information, TheDeclarationsFieldsGiveThePositions) {
    EXPECT_EQ(eval("MKSBRDINFO(.F.)"), "L:T");
    // Two filled fields of one position give two rows, as for 6 and 7, and NUMREC starts again at
    // 1 with each new position.
    EXPECT_EQ(column("NPOZ"), (Texts{"4", "5", "6", "6", "7", "7", "8", "9"}));
    EXPECT_EQ(column("NUMREC"), (Texts{"1", "1", "1", "2", "1", "2", "1", "1"}));
    EXPECT_EQ(column("DINF01"), (Texts{"04021", "05011", "06011", "06012", "", "", "", ""}));
    EXPECT_EQ(column("DINF02"), (Texts{"ДОГ-4", "ИНВ-5", "Т-61", "Т-62", "", "", "", ""}));
    EXPECT_EQ(column("DINF03")[0], "20240105");
    EXPECT_EQ(column("TEXT1"), (Texts{"", "", "", "", "семь-бц", "семь-це", "восемь", "девять"}));
    EXPECT_EQ(column("G071")[7], "10130010");
}

TEST_F(Information, WithTheDetailFlagTheDocumentsAndTheGoodsTextsGo) {
    EXPECT_EQ(eval("MKSBRDINFO(.T.)"), "L:T");
    const Texts positions = column("NPOZ"), texts = column("TEXT1"), goods = column("G32"), numbers = column("NUMREC");
    // The first six rows come from the head, and those after them are the goods memos checked
    // below.
    const Texts head(positions.begin(), positions.begin() + 6);
    EXPECT_EQ(head, (Texts{"4", "5", "7", "7", "8", "8"}));
    EXPECT_EQ(column("DINF02")[1], "ПЯТЬ-А");
    EXPECT_EQ(column("DINF03")[1], "20240107");
    EXPECT_EQ(texts[2] + "|" + texts[3], "семь-а|семь-б");
    // A document and its text share one row: G8_DOC1 carries its code and FS8A with it, while
    // G8_DOC2 stands without a text.
    EXPECT_EQ(column("DINF01")[4] + "|" + column("DINF02")[4] + "|" + texts[4], "08011|Д-1|к первому");
    EXPECT_EQ(column("DINF02")[5], "Д-2");
    // Position 12: the goods lines' memo, each line in pieces of at most 250 characters.
    Texts memo, memoGoods, memoNumbers;
    for (size_t i = 6; i < positions.size(); ++i) {
        EXPECT_EQ(positions[i], "12");
        memo.push_back(texts[i]);
        memoGoods.push_back(goods[i]);
        memoNumbers.push_back(numbers[i]);
    }
    // The long line gives three rows, its short neighbour one and the second goods line two, which
    // makes six.
    ASSERT_EQ(memo.size(), 6u) << "three pieces of the long line";
    EXPECT_EQ(memoGoods, (Texts{"1", "1", "1", "1", "2", "2"}));
    // Numbering runs on across the lines of one memo and starts again with the next goods line.
    EXPECT_EQ(memoNumbers, (Texts{"1", "2", "3", "4", "1", "2"}));
    EXPECT_EQ(memo[3] + "|" + memo[4] + "|" + memo[5], "конец|раз|два");
    for (int i = 0; i < 3; ++i) {
        // A Cyrillic letter takes two bytes in UTF-8 but one in code page 866, so the limit is
        // measured after converting back.
        const std::string piece = win::fromUtf8(memo[static_cast<size_t>(i)], win::CodePage::Cp866);
        EXPECT_LE(piece.size(), 250u);
        const std::string last = memo[static_cast<size_t>(i)];
        // The words end in digits, so a piece cut between words ends in a digit or a semicolon.
        // The last piece is exempt because it ends with the text.
        EXPECT_TRUE(i == 2 || last.back() == ';' || isdigit(static_cast<unsigned char>(last.back())))
            << "cut after a blank or a \";\": " << last;
    }
    EXPECT_EQ(memo[0].rfind("слово0 ", 0), 0u);
}

TEST_F(Information, TextBlocksGiveTheirPositionsFirst) {
    // A block named --- separates key and value by a semicolon, one named === by an equals sign.
    // The fourth block has another D_GR, the fifth names no column of RES and the sixth belongs to
    // another document, so three rows remain.
    blocks({{"000042", "44", "*", "1", "---", "DOC_CODE;03011\r\nDOC_NUM;К-1\r\nDOC_DATE;01.02.2024"},
            {"000042", "44", "*", "1", "---", "DOC_NUM;К-2"},
            {"000042", "44", "*", "2", "===", "DOC_NUM=К-3"},
            {"000042", "44", "1", "1", "---", "DOC_NUM;не тот вид"},
            {"000042", "44", "*", "1", "---", "NTRANS;пусто"},
            {"000043", "44", "*", "1", "---", "DOC_NUM;чужой"}});
    // The returned list holds each position once: a length of 1 followed by 44 reads as 144.
    EXPECT_EQ(eval("P := MKNEWDINFO(.F.), STR(LEN(P), 1) + P[1]"), "C:144");
    EXPECT_EQ(column("NPOZ"), (Texts{"44", "44", "44"}));
    EXPECT_EQ(column("DINF02"), (Texts{"К-1", "К-2", "К-3"}));
    EXPECT_EQ(column("NUMREC"), (Texts{"1", "2", "1"})) << "numbered per position and goods";
    EXPECT_EQ(column("G32"), (Texts{"1", "1", "2"}));
    EXPECT_EQ(column("DINF03")[0], "20240201");
    sx_Select(sx_WorkArea("SRC4"));
    // The walk over the blocks has to return to the record it started from.
    EXPECT_EQ(sx_RecNo(), 1u);
    sx_Select(sx_WorkArea("SRC1"));
}

TEST_F(Information, BlocksWithAPositionShutOutTheOthersAndTheirPositionsFields) {
    // The second block names its own position by an NPOZ line. Once such a block exists, the first
    // one, which has only its PR_GR of 44, gives no row.
    blocks({{"000042", "44", "*", "1", "---", "DOC_NUM;К-1"},
            {"000042", "44", "*", "0", "---", "NPOZ;4\r\nTEXT1;из блока"}});
    EXPECT_EQ(eval("MKSBRDINFO(.F.)"), "L:T");
    const Texts positions = column("NPOZ");
    EXPECT_EQ(Texts(positions.begin(), positions.begin() + 2), (Texts{"4", "5"}));
    EXPECT_EQ(column("TEXT1")[0], "из блока");
    // The head's FS4 is filled and would give a second row for position 4 if the positions found
    // in the blocks were not passed on.
    EXPECT_EQ(std::count(positions.begin(), positions.end(), "4"), 1) << "position 4 came from the blocks";
    EXPECT_EQ(std::count(positions.begin(), positions.end(), "44"), 0);
}

TEST_F(Information, NoBlocksWhenTheirTableIsNotOnTheDocument) {
    blocks({{"000042", "44", "*", "1", "---", "DOC_NUM;К-1"}});
    // The entry in AEXTRAPARS outranks the area's own found flag, which blocks() has just set to
    // true.
    eval("AEXTRAPARS := ADDDICT(NIL, \"SRC4.FOUND()\", .F.)");
    EXPECT_EQ(eval("LEN(MKNEWDINFO())"), "N:0");
    EXPECT_EQ(column("NPOZ"), Texts{});
}

}  // namespace
}  // namespace convtest
