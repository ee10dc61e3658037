/*
 * Exercises the functions that delete, shift, copy and renumber the rows of goods items in a DBF
 * table, and those that compose printed texts from such rows. A test writes its records with
 * make(), runs a function on the closed table and compares recs(), which shows number, content and
 * record order together. Where a function must preserve the table's state, or writes to the
 * current record, the test opens the table itself. The composed texts are also taken from the
 * editor's temporary table and from a model table.
 */
#include "model/boxes/BackRows.h"

#include "BackRowsTestSupport.h"
#include "BackTableTestSupport.h"
#include "core/data/Souz.h"
#include "core/text/IntList.h"
#include "model/boxes/BackSideKinds.h"
#include "model/boxes/BackTable.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using backrows::Rec;
using backrows::row;

namespace {

class BackRowsTest : public ::testing::Test {
  protected:
    // May be called again within a test: the records are written anew under the same path and the
    // table is pointed at them.
    void make(const std::vector<Rec>& recs) {
        backrows::makeBackTable(path, recs);
        backrows::pointAt(table, path);
    }
    // One text per record: goods number, box with its D_GR mark, field name or "---", then the
    // data. "2:44*:K32:7" is item 2, box 44, mark "*", field K32 with value 7; in rows of "---"
    // each data line ends with "/".
    QStringList recs() { return backrows::records(table); }
    testsupport::TempDir dir;
    // Built from dir, which must stay declared above it, as members are initialised in the order
    // of declaration.
    std::string path = dir.file("BACK.DBF");
    TLTable table;
};

Rec rec(int goods, const char* box, const char* data) {
    return row(goods, box, "*", {QString::fromUtf8(data)});
}

TEST_F(BackRowsTest, DeletingAGoodsItemMovesTheLaterRowsDown) {
    make({rec(1, "44", "A;1"), rec(2, "44", "B;2"), rec(3, "40", "C;3"), rec(0, "18", "D;4")});
    // Item 2's row goes and item 3 becomes 2. The row with goods number 0 belongs to no item and
    // keeps its 0.
    ASSERT_TRUE(DeleteGoodsBackRows(table, 2));
    EXPECT_EQ(recs(), (QStringList{u"1:44*:---:A;1/"_s, u"2:40*:---:C;3/"_s, u"0:18*:---:D;4/"_s}));
    EXPECT_FALSE(table.GetActive());
    // Kind 7 takes box 44 here. Unlike the deletion of an item, this one does not renumber: C
    // stays with item 2 although item 1 has no rows left.
    ASSERT_TRUE(DeleteBackRowsOfKind(table, 1, 7));
    EXPECT_EQ(recs(), (QStringList{u"2:40*:---:C;3/"_s, u"0:18*:---:D;4/"_s}));
}

TEST_F(BackRowsTest, InsertingGoodsCopiesOnlyBoxes40And44OfTheItemThere) {
    make({rec(1, "44", "A;1"), rec(2, "44", "B;2"), rec(2, "31", "C;3"), rec(2, "40", "E;5"),
          rec(3, "40", "F;6")});
    // Rows of item 2 and later move up by one, then the former item 2's box 44 and box 40 rows are
    // appended as copies under number 2. Its box 31 row moves to item 3 without a copy.
    EXPECT_TRUE(ShiftBackRowsForInsertedGoods(table, 2));
    EXPECT_EQ(recs(), (QStringList{u"1:44*:---:A;1/"_s, u"3:44*:---:B;2/"_s, u"3:31*:---:C;3/"_s,
                                   u"3:40*:---:E;5/"_s, u"4:40*:---:F;6/"_s, u"2:44*:---:B;2/"_s,
                                   u"2:40*:---:E;5/"_s}));
    // Only box 40 rows copied: false.
    make({rec(1, "40", "A;1"), rec(1, "31", "B;2")});
    // False is no sign that nothing happened: the rows are shifted and the box 40 row is copied
    // all the same.
    EXPECT_FALSE(ShiftBackRowsForInsertedGoods(table, 1));
    EXPECT_EQ(recs(), (QStringList{u"2:40*:---:A;1/"_s, u"2:31*:---:B;2/"_s, u"1:40*:---:A;1/"_s}));
}

TEST_F(BackRowsTest, CopiesToTheNextGoodsKeepTheirOwnMemoAndTheTablesState) {
    make({rec(1, "44", "A;1"), rec(1, "31", "B;2"), rec(1, "40", "C;3"), rec(2, "44", "D;4")});
    table.NeedTranslate = false;
    table.Open();
    table.SetOrder(table.TagArea(u"GRAFA"_s));
    // The key is the goods number in three digits, the box and the mark: 001, 44, "*". This scope
    // hides item 1's box 40 row, yet that row must be copied too, so the function has to look past
    // the scope and then put it back.
    table.SetScope(u"00144*"_s, u"00144*"_s);
    table.GoTop();
    EXPECT_TRUE(CopyBackRowsToNextGoods(table, 1));
    // Order, scope and record are as they were.
    EXPECT_EQ(table.TagName(table.IndexOrd()), u"GRAFA"_s);
    EXPECT_EQ(table.GetScope(0), u"00144*"_s);
    EXPECT_EQ(table.RecNo(), 1u);
    table.SetScope({}, {});
    // A copy's memo is its own: rewriting the original leaves it.
    table.Go(1);
    table.Replace(u"FIELD_DATA"_s, xbase::kReplaceMemo, u"X;9"_s);
    table.Commit();
    EXPECT_EQ(recs(), (QStringList{u"1:44*:---:X;9"_s, u"1:31*:---:B;2/"_s, u"1:40*:---:C;3/"_s,
                                   u"2:44*:---:D;4/"_s, u"2:44*:---:A;1/"_s, u"2:40*:---:C;3/"_s}));
    table.Close();
}

TEST_F(BackRowsTest, RenumberingAndDeletingAListOfGoods) {
    make({rec(1, "44", "A"), rec(2, "44", "B"), rec(3, "44", "C"), rec(4, "44", "D"), rec(5, "44", "E"),
          rec(0, "18", "F")});
    TIntList map;
    for (int v : {0, 3, 1, 2})  // item 1 -> 3, 2 -> 1, 3 -> 2; 4 and 5 beyond the map stay
        map.Add(v);
    // The map is indexed by the old number, so entry 0 only fills the place. Each row is mapped
    // once from its old number: item 1 goes to 3 and must not go on from there to 2.
    ASSERT_TRUE(RenumberBackRows(table, map));
    EXPECT_EQ(recs(), (QStringList{u"3:44*:---:A/"_s, u"1:44*:---:B/"_s, u"2:44*:---:C/"_s, u"4:44*:---:D/"_s,
                                   u"5:44*:---:E/"_s, u"0:18*:---:F/"_s}));
    make({rec(1, "44", "A"), rec(2, "44", "B"), rec(3, "44", "C"), rec(3, "40", "C2"), rec(4, "44", "D"),
          rec(5, "44", "E"), rec(0, "18", "F")});
    TIntList list;
    list.Add(2);
    list.Add(4);
    // A remaining item drops by the number of listed items below it: 3 becomes 2, and 5 becomes 3.
    ASSERT_TRUE(DeleteGoodsListBackRows(table, list));
    EXPECT_EQ(recs(), (QStringList{u"1:44*:---:A/"_s, u"2:44*:---:C/"_s, u"2:40*:---:C2/"_s, u"3:44*:---:E/"_s,
                                   u"0:18*:---:F/"_s}));
    // An empty list gives false, unlike a deletion that was carried out.
    EXPECT_FALSE(DeleteGoodsListBackRows(table, TIntList()));
}

TEST_F(BackRowsTest, CorrectionFormGoodsNumberIntoK32) {
    make({Rec{2, "44", "*", u"K32"_s, u"1"_s}, row(2, "44", "*", {u"K4401;1"_s, u"K32;1"_s}),
          row(2, "31", "3", {u"K32;1"_s, u"NGR;31"_s}), row(2, "44", "*", {u"K4401;2"_s}),
          row(1, "44", "*", {u"K32;1"_s})});
    // K32 is rewritten in both forms, as a record of its own and as a line within the data, and in
    // box 31 as well as box 44. A row without K32 does not gain one, and item 1 keeps its value.
    ASSERT_TRUE(WriteKtsGoodsNumber(2, u"7"_s, table));
    EXPECT_EQ(recs(), (QStringList{u"2:44*:K32:7"_s, u"2:44*:---:K4401;1/K32;7/"_s, u"2:313:---:K32;7/NGR;31/"_s,
                                   u"2:44*:---:K4401;2/"_s, u"1:44*:---:K32;1/"_s}));
}

TEST_F(BackRowsTest, ATableThatDoesNotOpenChangesNothing) {
    TLTable missing;
    backrows::pointAt(missing, dir.file("NONE.DBF"));
    missing.SetSkipIfNotExist(true);
    EXPECT_FALSE(DeleteGoodsBackRows(missing, 1));
    EXPECT_FALSE(ShiftBackRowsForInsertedGoods(missing, 1));
    // The composer reports failure as an empty optional, which a caller can tell from an empty
    // text.
    EXPECT_FALSE(ComposeVehicleDescription(missing, 0, {}, 1, 0).has_value());
}

// --- composed texts -------------------------------------------------------------------------------

TEST_F(BackRowsTest, VehicleListGroupsByKindAndCountry) {
    make({row(0, "18", "*", {u"VIDTRANS;30"_s, u"NTRANS;AB1"_s, u"G212;276"_s, u"FV__002;ГЕРМАНИЯ"_s}),
          row(0, "18", "*", {u"VIDTRANS;30"_s, u"NTRANS;CD2"_s, u"G212;276"_s}),
          row(0, "18", "*", {u"VIDTRANS;20"_s, u"NTRANS;\"W 1\""_s}),
          row(0, "18", "*", {u"VIDTRANS;20"_s, u"NTRANS;"_s}),
          row(0, "18", "*", {u"VIDTRANS;40"_s, u"NTRANS;B9"_s}, true),
          row(0, "18", "*", {u"VIDTRANS;77"_s, u"NTRANS;X"_s}), row(0, "18", "*", {u"NTRANS;Y"_s}),
          row(0, "21", "*", {u"VIDTRANS;10"_s, u"NTRANS;Z"_s})});
    // The last argument picks the box: 0 reads box 18, 1 box 21, 3 box 31 and 8 box 53. The first
    // two rows share kind 30 and country 276, so they form one line under the country name only
    // the first carries. An empty NTRANS adds nothing, the row marked true is left out, the
    // unknown kind 77 gets a general prefix and a row without a kind shows its number alone.
    EXPECT_EQ(ComposeVehicleDescription(table, 4, u"870323"_s, 1, 0).value_or(u"none"_s),
              u"А/м (ГЕРМАНИЯ) AB1, CD2\r\nВагон № \"W 1\"\r\nТСX\r\nY\r\n"_s);
    EXPECT_EQ(ComposeVehicleDescription(table, 0, {}, 0, 1).value_or(u"none"_s), u"Т/х Z\r\n"_s);
    EXPECT_FALSE(ComposeVehicleDescription(table, 0, {}, 0, 8).has_value());
    EXPECT_FALSE(ComposeVehicleDescription(table, 0, {}, 0, 2).has_value());
}

TEST_F(BackRowsTest, TransitDocumentsShortenedDatedAndOnce) {
    make({row(0, "53", "*", {u"G531;00001020/0001234"_s, u"G532D;05.03.2011"_s}),
          row(0, "53", "*", {u"G531;00001020/0001234"_s, u"G532D;05.03.2011"_s}),
          row(0, "53", "*", {u"G531;XA12345678"_s, u"G532D;нет"_s}),
          row(0, "53", "*", {u"G531;SKIPPED"_s}, true)});
    // 00001020/0001234 is shortened to 102/0001234, and its identical second row is printed once.
    // "нет" is no date, so that document stands without one.
    EXPECT_EQ(ComposeVehicleDescription(table, 0, {}, 0, 8).value_or(u"none"_s),
              u"102/0001234 от 05.03.2011, XA12345678"_s);
}

TEST_F(BackRowsTest, CarsInDetailAndInSummary) {
    // The fourth argument picks the layout: 1 describes each car, 0 sums them up. The volumes
    // stand in falling order, 2400 then 1800, so the summary's "от 1800 до 2400" shows that the
    // range is sorted and not taken in row order. Equal powers of 150 give one number.
    make({row(3, "31", "*", {u"NAMEMRKCAR;AUDI"_s, u"KODMRK;AU"_s, u"MODEL;A6"_s, u"YEAR;2005"_s, u"PRICE;0.00"_s,
                             u"OBEM;2400"_s, u"PRIM;150"_s}),
          row(3, "31", "*", {u"NAMEMRKCAR;AUDI"_s, u"YEAR;2007"_s, u"PRICE;9000"_s, u"OBEM;1800"_s,
                             u"PRIM;150"_s})});
    // The seventh heading (8709) is the passenger car, new by the code's seventh character.
    EXPECT_EQ(ComposeVehicleDescription(table, 3, u"870900110"_s, 1, 3).value_or(u"none"_s),
              u"А/м легковой новый Марка  AUDI(AU) Модель  A6 \r\n"
              u"Год выпуска:  2005 \r\nСтоимость:  0.00 USD \r\nОбъём двиг.:  2400 см3 \r\n"
              u" 150 т \r\n\r\n"
              u"А/м легковой новый Марка  AUDI Год выпуска:  2007 \r\n"
              u"Стоимость:  9000 (в валюте контракта - см. гр.22) \r\nОбъём двиг.:  1800 см3 \r\n"
              u" 150 т \r\n\r\n"_s);
    // The summary: one brand, the ranges, the count in words with the new cars' word in front.
    EXPECT_EQ(ComposeVehicleDescription(table, 3, u"870900110"_s, 0, 3).value_or(u"none"_s),
              u"Два новых легковых а/м марки \"AUDI\"\r\n"
              u"2005 - 2007 годов выпуска объемом двгателя от 1800 до 2400\r\nмощностью 150 л.с.\r\n"_s);
    // The fourth heading is feminine.
    make({row(1, "31", "*", {u"NAMEMRKCAR;A"_s, u"PRIM;2"_s}), row(1, "31", "*", {u"NAMEMRKCAR;B"_s}),
          row(1, "31", "*", {u"YEAR;1999"_s, u"OBEM;1.5"_s}), row(1, "31", "*", {u"PRIM;2"_s}),
          row(1, "31", "*", {u"PRIM;2"_s})});
    // Rows without a value do not count towards a range: the single year 1999 and the single
    // volume 1.5 are printed alone. Brands A and B differ, so no brand is named.
    EXPECT_EQ(ComposeVehicleDescription(table, 1, u"8704"_s, 0, 3).value_or(u"none"_s),
              u"Пять бур. машин разных марок\r\n1999 года выпуска объем двигателя - 1.5\r\nмощностью 2 л.с.\r\n"_s);
    EXPECT_EQ(ComposeVehicleDescription(table, 1, u"8701"_s, 0, 3).value_or(u"none"_s).section(u"\r\n"_s, 0, 0),
              u"Пять с/х машин разных марок"_s);
    // A single car is always in detail; the second heading has the capacity piece.
    make({row(1, "31", "*", {u"PRIM;3"_s})});
    EXPECT_EQ(ComposeVehicleDescription(table, 1, u"8702"_s, 0, 3).value_or(u"none"_s),
              u"П/кран Грузоподъёмность:  3 \r\n\r\n"_s);
    make({row(1, "31", "*", {u"NAMEMRKCAR;A"_s}), row(1, "31", "*", {u"NAMEMRKCAR;A"_s})});
    // The seventh character is 0 here, which gives "б/у", where the 1 in 870900110 gave "новый".
    // Both rows have brand A, so it is named once.
    EXPECT_EQ(ComposeVehicleDescription(table, 1, u"870600090"_s, 0, 3).value_or(u"none"_s),
              u"Два автобуса б/у марки \"A\"\r\n"_s);
}

TEST_F(BackRowsTest, ComposesFromTheEditorsTemporaryTableAndFromAModelTable) {
    const std::string temp = dir.file("TEMP.DBF");
    treetest::makeTable(temp,
                        {{"VIDTRANS", 'C', 2, 0}, {"FV__000", 'C', 255, 0}, {"NTRANS", 'C', 30, 0},
                         {"G212", 'C', 3, 0}, {"FV__002", 'C', 255, 0}, {"G531", 'C', 23, 0},
                         {"G532D", 'D', 8, 0}, {"SKIP_PRT", 'L', 1, 0}},
                        {{u"30"_s, u""_s, u"AB1"_s, u"276"_s, u"ГЕРМАНИЯ"_s, u"00002110/0000001"_s, u"20110305"_s, u"F"_s},
                         {u"30"_s, u""_s, u"CD2"_s, u"276"_s, u""_s, u""_s, u""_s, u"F"_s},
                         {u"30"_s, u""_s, u"EF3"_s, u"276"_s, u""_s, u""_s, u""_s, u"T"_s}});
    TSouz souz;
    souz.setTableName(QString::fromStdString(temp));
    souz.setTranslate(false);
    souz.open();
    // Starts from the second record on purpose: the text must still begin with AB1 of the first,
    // and the table must be back on record 2 afterwards.
    souz.go(2);
    EXPECT_EQ(ComposeVehicleDescription(souz, 0, {}, 1, 0).value_or(u"none"_s), u"А/м (ГЕРМАНИЯ) AB1, CD2\r\n"_s);
    // The same rows also hold the box 53 columns; those with an empty G531 add nothing.
    EXPECT_EQ(ComposeVehicleDescription(souz, 0, {}, 1, 8).value_or(u"none"_s), u"211/0000001 от 05.03.2011"_s);
    EXPECT_EQ(souz.recNo(), 2u);
    souz.close();

    backtest::TestDoc doc;
    doc.prepare(1);
    backtest::fillRows(*doc.item(1)->cars, {{u"MODEL=X5"_s, u"ID=VIN1"_s}});
    EXPECT_EQ(ComposeVehicleDescription(*doc.item(1)->cars, 1, u"8716"_s, 0, 3).value_or(u"none"_s),
              u"А/м Модель  X5 \r\nVIN:  VIN1 \r\n\r\n"_s);
}

}  // namespace

namespace {

TEST_F(BackRowsTest, RowKeysOfAKindWrittenThroughTheDocument) {
    make({});
    backtest::TestDoc doc;
    doc.prepare(1, u"000077"_s);
    table.Open();
    // Pairs of table kind and goods number. Kind 3 gives item 4, box 31, mark "*"; kind 0 gives
    // box 18 and drops the 4 for a 0; kind 16 gives item 2, box 00, mark 1.
    for (const auto& [kind, goods] : {std::pair{3, 4}, std::pair{0, 4}, std::pair{16, 2}}) {
        // The keys are written into the current record, so a blank one has to be appended first
        // each time.
        table.AppendBlank();
        WriteBackRowKeysOfTable(table, kind, goods, doc);
    }
    table.Commit();
    QStringList keys;
    for (uint32_t n = 1; n <= table.RecCount(); ++n) {
        table.Go(n);
        keys << table.GetTrimText(u"FKOD_ARC"_s) + u':' + QString::number(table.GetInteger(u"N_TOV"_s)) +
                    table.GetTrimText(u"PR_GR"_s) + table.GetTrimText(u"D_GR"_s) + table.GetTrimText(u"FNZ"_s);
    }
    EXPECT_EQ(keys, (QStringList{u"000077:431*0"_s, u"000077:018*0"_s, u"000077:2001"_s + u"0"_s}));
    table.Close();
}

}  // namespace
