/*
 * Checks the numbered kinds of back-side rows: the key and the field list a kind gives, how field
 * lines become descriptions, how a NAME;VALUE line is read or rewritten, and how rows of a kind
 * are found in a table file. The first tests work on strings alone. The later ones write a small
 * table into a temporary folder, close it and let the search open it through a TLTable, so they
 * also pin down who closes the table and on which record it is left.
 */
#include "model/boxes/BackSideKinds.h"

#include "BackRowsTestSupport.h"
#include "model/boxes/BackTable.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using backrows::Rec;
using backrows::row;

// A key is the goods number in three digits, the box in two characters and the letter, as in the
// GRAFA tag: goods 5 with kind 4 gives "005" + "31" + "1". Document kinds put 000 in place of the
// goods number passed in, so goods 12 with kind 8 gives "00053*".
TEST(BackSideKinds, RowKeysOfPerGoodsAndDocumentKinds) {
    EXPECT_EQ(BackRowKey(7, 0), u"00018*"_s);
    EXPECT_EQ(BackRowKey(5, 4), u"005311"_s);
    EXPECT_EQ(BackRowKey(2, 12), u"00200*"_s);
    EXPECT_EQ(BackRowKey(12, 8), u"00053*"_s);
    EXPECT_EQ(BackRowKey(3, 19), u"000501"_s);
    int box = 0;
    QChar letter;
    // Starts at 9 so that a change would show: kind 16 sets the box and the letter but must leave
    // the goods number as it was.
    int goods = 9;
    BackBoxInfo(16, box, letter, goods);
    EXPECT_EQ(box, 0);
    EXPECT_EQ(letter, u'1');
    EXPECT_EQ(goods, 9);
}

// A place in this list is not the kind number: without box 44 the list closes up, so "53*" is the
// eighth entry (index 7) although its kind is 8. The bars at both ends let a search for "|31*|"
// match whole codes only.
TEST(BackSideKinds, KindCodesListLeavesOutTheBox44Kinds) {
    EXPECT_EQ(BackSideKindCodes(), u"|18*|21*|29*|31*|311|312|40*|53*|331|332|00*|50*|313|001|25*|26*|501|"_s);
}

TEST(BackSideKinds, FieldLinesParseIntoDescriptions) {
    // The parts of a line are name, type, width, decimals, mask, picker, caption and linked
    // fields. A companion may stand before the name with "-"; with nothing before the "-" it is
    // made from the zero-based line index, here 2, giving FV__002.
    const std::vector<TAvailField> fields =
        ParseFieldLines({u"FV_003-G40_0;C;2;0;;6;Код|вида"_s, u""_s, u"-G40_1;C;8;0;;1;Таможня"_s,
                         u"G44S;N;16;2;99;;Сумма; с ; хвостом"_s, u"G4401;N;2;0;;9;Номер строки;G4402,G441"_s});
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0].Name, u"G40_0"_s);
    EXPECT_EQ(fields[0].Companion, u"FV_003"_s);
    EXPECT_EQ(fields[0].Picker, u'6');
    EXPECT_EQ(fields[0].PickerNumber(), 6);
    EXPECT_EQ(fields[0].Caption, u"Код|вида"_s);
    // The blank line counts for the companion's number.
    EXPECT_EQ(fields[1].Name, u"G40_1"_s);
    EXPECT_EQ(fields[1].Companion, u"FV__002"_s);
    EXPECT_EQ(fields[1].Type, u'C');
    EXPECT_EQ(fields[1].Width, 8);
    // A ";" ends the caption; what follows is read as the linked fields.
    EXPECT_EQ(fields[2].Caption, u"Сумма"_s);
    EXPECT_EQ(fields[2].LinkedText, u" с "_s);
    EXPECT_EQ(fields[2].Decimals, 2);
    EXPECT_EQ(fields[2].Mask, u"99"_s);
    EXPECT_FALSE(fields[2].HasPicker());
    // An empty picker part is held as a blank, not as a null character, and HasPicker() treats the
    // blank as no picker.
    EXPECT_EQ(fields[2].Picker, u' ');
    EXPECT_EQ(fields[3].Linked, (QStringList{u"G4402"_s, u"G441"_s}));
}

TEST(BackSideKinds, FieldListsByKind) {
    // K32 only on a value correction form.
    EXPECT_TRUE(BackFieldLines(15, true).first().startsWith(u"K32;"_s));
    // Without the correction form K32 drops out and NGR comes first, yet the next field is still
    // FV__002: in the full list K32 is 0, NGR is 1 and that field is 2.
    const std::vector<TAvailField> info = ParseFieldLines(BackFieldLines(15, false));
    EXPECT_EQ(info.front().Name, u"NGR"_s);
    // The companion numbers keep the positions of the full list.
    EXPECT_EQ(info[1].Companion, u"FV__002"_s);
    // Kind 11 reads box 44 under K names, linked fields too.
    const std::vector<TAvailField> kts = ParseFieldLines(BackFieldLines(11, true));
    ASSERT_EQ(kts.size(), 18u);
    EXPECT_EQ(kts[0].Name, u"K4401"_s);
    EXPECT_EQ(kts[0].LinkedText, u"K4402"_s);
    EXPECT_EQ(kts[2].Name, u"K441"_s);
    EXPECT_EQ(kts[2].Companion, u"FV__002"_s);
    EXPECT_EQ(kts[2].LinkedText, u"K444"_s);
    EXPECT_EQ(kts[15].LinkedText, u"K44NV"_s);
    EXPECT_EQ(ParseFieldLines(BackFieldLines(0, false))[0].Companion, u"FV__000"_s);
    // An empty list is a valid answer for a kind, so a caller must check before taking its first
    // line.
    EXPECT_TRUE(BackFieldLines(17, false).isEmpty());
    EXPECT_TRUE(BackFieldLines(18, false).isEmpty());
    EXPECT_EQ(BackFieldLines(13, false), BackFieldLines(7, false));
}

// Reading matches the whole name at the start of a line and minds case: "G442R" does not answer
// for G442, and the G443 inside the value of X is not found. Writing is more lenient, as it trims
// the name and puts it in upper case first.
TEST(BackSideKinds, LineValuesOfRowBlocks) {
    const QString block = u"G442R;R-1\r\nG442;N-7\r\nX;a G443;1\r\n"_s;
    EXPECT_EQ(ExtractLineValue(block, u"G442"_s), u"N-7"_s);
    EXPECT_EQ(ExtractLineValue(block, u"G443"_s), QString());
    EXPECT_EQ(ExtractLineValue(block, u"g442"_s), QString());
    EXPECT_EQ(ExtractLineValue(block, u" "_s), QString());
    EXPECT_EQ(ExtractLineValue(u"NTRANS;AB1"_s, u"NTRANS"_s), u"AB1"_s);

    EXPECT_EQ(SetLineValue(block, u" g442 "_s, u"Z"_s), u"G442R;R-1\r\nG442;Z\r\nX;a G443;1\r\n"_s);
    // An empty value removes the line instead of leaving "G442;" behind.
    EXPECT_EQ(SetLineValue(block, u"G442"_s, QString()), u"G442R;R-1\r\nX;a G443;1\r\n"_s);
    EXPECT_EQ(SetLineValue(QString(), u"k32"_s, u"5"_s), u"K32;5\r\n"_s);
    EXPECT_EQ(SetLineValue(block, u"  "_s, u"5"_s), block);
    // Nothing is there to remove, but the text still comes back with its last line closed by CR
    // LF.
    EXPECT_EQ(SetLineValue(u"A;1"_s, u"B"_s, QString()), u"A;1\r\n"_s);
}

TEST(BackSideKinds, FieldPrefixOfTheCorrectionFormKind) {
    EXPECT_EQ(BackFieldPrefix(11, u"G4401"_s), u"K4401"_s);
    EXPECT_EQ(BackFieldPrefix(7, u"G4401"_s), u"G4401"_s);
    EXPECT_EQ(BackFieldPrefix(13, u"G442"_s), u"G442"_s);
}

// Eight digits pass, with or without XA in front, unless they are all zeros. Any other length, a
// slash or a trailing letter fails.
TEST(BackSideKinds, CarnetNumbers) {
    const struct {
        const char16_t* text;
        bool carnet;
    } cases[] = {{u"12345678", true}, {u"00000001", true}, {u"00000000", false}, {u"XA12345678", true},
                 {u"XA00000000", false}, {u"123456789", false}, {u"1234567", false},
                 {u"10000/010101/0001234", false}, {u"1234567A", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsCarnetNumber(QString::fromUtf16(c.text)), c.carnet) << QString::fromUtf16(c.text).toStdString();
}

class BackSideLinesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Record numbers matter here, as the tests check positions 1 to 3 and delete record 5.
        // Records 1 to 3 share the key "00018*", so only their content tells them apart.
        backrows::makeBackTable(path, {
            row(0, "18", "*", {u"VIDTRANS;30"_s, u"NTRANS;AB1"_s}),              // 1
            Rec{0, "18", "*", u"NTRANS"_s, u"CD2"_s},                              // 2 a field record
            row(0, "18", "*", {u"VIDTRANS;30"_s, u"NTRANS;CD2"_s}),              // 3
            row(2, "44", "*", {u"G4401;1"_s}),                                     // 4
            row(0, "21", "*", {u"NTRANS;EF3"_s}),                                  // 5
        });
        backrows::pointAt(table, path);
    }
    // Must stay above path, which is built from it: members are initialised in the order they are
    // declared.
    testsupport::TempDir dir;
    std::string path = dir.file("BACK.DBF");
    TLTable table;
};

TEST_F(BackSideLinesTest, FindsRowsOfAKindAndClosesWhatItOpened) {
    // Goods 5 has no rows, but kind 0 belongs to the document and is looked up under 000. Kind 7
    // keeps the goods number, so it is found for goods 2 and not for goods 1.
    EXPECT_TRUE(ReadBackSideLines(table, 5, 0, false, nullptr, false));
    EXPECT_FALSE(table.GetActive());
    EXPECT_TRUE(ReadBackSideLines(table, 2, 7, false, nullptr, false));
    EXPECT_FALSE(ReadBackSideLines(table, 1, 7, false, nullptr, false));
    EXPECT_FALSE(ReadBackSideLines(table, 0, 8, false, nullptr, false));
    EXPECT_FALSE(AnyBackSideLines(table, 0, {8, 2}));
    EXPECT_TRUE(AnyBackSideLines(table, 0, {8, 1}));
}

TEST_F(BackSideLinesTest, WantedPairMatchesARowRecordNeverAFieldRecord) {
    const QStringList wanted = {u"NTRANS=CD2"_s};
    EXPECT_TRUE(ReadBackSideLines(table, 0, 0, false, &wanted, true));
    ASSERT_TRUE(table.GetActive());
    // Record 2 also holds CD2, but as the data of a field named NTRANS, so the search passes over
    // it to row record 3. The last argument true leaves the table open on the match.
    EXPECT_EQ(table.RecNo(), 3u);
    EXPECT_TRUE(table.GetScope(0).isEmpty());
    const QStringList missing = {u"NTRANS=ZZ9"_s};
    EXPECT_FALSE(ReadBackSideLines(table, 0, 0, false, &missing, false));
    // An absent name reads as empty.
    const QStringList none = {u"G19="_s};
    EXPECT_TRUE(ReadBackSideLines(table, 0, 0, false, &none, false));
    table.Close();
}

TEST_F(BackSideLinesTest, ContinuesAfterTheCurrentRecordAndKeepsPosition) {
    table.Open();
    table.SetOrder(table.TagArea(u"GRAFA"_s));
    ASSERT_TRUE(ReadBackSideLines(table, 0, 0, false, nullptr, true));
    EXPECT_EQ(table.RecNo(), 1u);
    // The fourth argument true goes on from the current record. Without a wanted pair a field
    // record counts too, so record 2 is the next hit; after record 3 the key has no more.
    ASSERT_TRUE(ReadBackSideLines(table, 0, 0, true, nullptr, true));
    EXPECT_EQ(table.RecNo(), 2u);
    table.Go(3);
    EXPECT_FALSE(ReadBackSideLines(table, 0, 0, true, nullptr, true));
    // An open table stays open.
    EXPECT_TRUE(table.GetActive());
    table.Close();
}

TEST_F(BackSideLinesTest, ATableThatDoesNotOpenGivesFalse) {
    TLTable missing;
    backrows::pointAt(missing, dir.file("NONE.DBF"));
    missing.SetSkipIfNotExist(true);
    EXPECT_FALSE(ReadBackSideLines(missing, 0, 0, false, nullptr, false));
    EXPECT_FALSE(AnyBackSideLines(missing, 0, {0, 1}));
}

TEST_F(BackSideLinesTest, RowsMarkedDeletedAreNoRows) {
    table.Open();
    table.Go(5);
    table.Delete();
    table.Commit();
    // Record 5 is the only row of kind 1, so deleting it leaves that kind empty while kind 0 is
    // still found.
    EXPECT_FALSE(ReadBackSideLines(table, 0, 1, false, nullptr, false));
    EXPECT_TRUE(ReadBackSideLines(table, 0, 0, false, nullptr, false));
    table.Close();
}

TEST(BackSideTags, ATableWithoutTheRowKeyGetsItsTags) {
    testsupport::TempDir dir;
    const std::string path = dir.file("BACK.DBF");
    // Built by hand because makeBackTable would add both tags itself.
    treetest::makeFixtureTable("archob.txt", path, "boxes/w63");
    sx_Use(path, "NOTAGS", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_AppendBlank();
    sx_Replace("N_TOV", xbase::kReplaceInteger, int32_t(0));
    sx_Replace("PR_GR", xbase::kReplaceText, std::string_view("18"));
    sx_Replace("D_GR", xbase::kReplaceText, std::string_view("*"));
    sx_Replace("FIELD_NAME", xbase::kReplaceText, std::string_view("---"));
    sx_Replace("FIELD_LAST", xbase::kReplaceLogical, true);
    sx_Commit();
    sx_Close();
    TLTable table;
    backrows::pointAt(table, path);
    EXPECT_TRUE(ReadBackSideLines(table, 0, 0, false, nullptr, false));
    EXPECT_FALSE(ReadBackSideLines(table, 0, 1, false, nullptr, false));
    // Opened again because the searches closed the table behind them; the tags must now be in the
    // file.
    table.Open();
    EXPECT_GT(table.TagArea(u"GRAFA"_s), 0);
    EXPECT_GT(table.TagArea(u"N_TOV"_s), 0);
    table.Close();
}
