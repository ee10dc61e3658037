/*
 * Tests how the rows of a box 44 table become the text printed in the box and the text of the
 * additional sheet. A test fills the table of a goods item, adjusts print settings or document
 * properties, and has BuildGr44Text fill a front and a back list. The smaller helpers for finding
 * rows, writing prefixes, testing for filled values and comparing rows are also called directly.
 * Print settings and the global BackPrintFields steer the result, so they have to be in place
 * before the build.
 */
#include "model/boxes/Box44Text.h"

#include "BackTableTestSupport.h"
#include "core/data/CommonTables.h"
#include "core/settings/SetGroupsPrint.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using backtest::BackSheetTest;
using backtest::TestDoc;

namespace {

// Box 44 tests that share the print settings and start with an empty list of printable fields.
class Box44TextTest : public BackSheetTest {
  protected:
    // BackPrintFields is global and outlives a test, so it is emptied before and after each one.
    // Otherwise the list set by the printable-field test could reach later tests.
    void SetUp() override {
        BackSheetTest::SetUp();
        BackPrintFields.clear();
    }
    void TearDown() override {
        BackPrintFields.clear();
        BackSheetTest::TearDown();
    }
    // Gives the live settings object, not a copy, so a value set through it applies to the next
    // build.
    TSetPrint& print() { return *settings().SetPrint; }
};

// Rows that are printed on the additional sheet give back lines as they were built; the front then
// only refers to the back side.
TEST_F(Box44TextTest, FixedLayout_TextsPerCodeAndNumber) {
    // One table content with the back lines it must give. The text in what is shown when a
    // comparison fails.
    struct Case {
        const char* what;
        // A missing G4402 counts as number 0, and leading zeros of a code do not matter: "05" with
        // number 1 is written as 5.1.
        std::vector<QStringList> rows;
        // Compared exactly, including trailing blanks. In the first case two rows of code 5 and
        // number 1 differ only in G442, so they give one line with "К-1, К-2" and the date once.
        QStringList back;
        // Left null by cases that run with default settings in an import document of mode 0.
        std::function<void(TSetPrint&, TestDoc&)> setup = nullptr;
    } cases[] = {
        {"rows differing only in the number share one text",
         {{u"G4401=05"_s, u"G4402=1"_s, u"G444=Контракт"_s, u"G442=К-1"_s, u"G443=01.02.2024"_s},
          {u"G4401=05"_s, u"G4402=1"_s, u"G444=Контракт"_s, u"G442=К-2"_s, u"G443=01.02.2024"_s}},
         {u"5.1 Контракт К-1, К-2 от 01.02.2024 "_s}},
        {"a detail that differs starts a second group, the shared date written once at its end",
         {{u"G4401=03"_s, u"G4402=1"_s, u"G442=A1"_s, u"G443=01.02.2024"_s, u"G445=x"_s},
          {u"G4401=03"_s, u"G4402=1"_s, u"G442=A2"_s, u"G443=01.02.2024"_s, u"G445=x"_s},
          {u"G4401=03"_s, u"G4402=1"_s, u"G442=A3"_s, u"G443=01.02.2024"_s, u"G445=y"_s}},
         {u"3.1 A1, A2 x, A3 от 01.02.2024 y "_s}},
        {"number 0 has no point and number; codes without a number are passed over",
         {{u"G4401=07"_s, u"G4402=0"_s, u"G442=X"_s}, {u"G4401=abc"_s, u"G442=Y"_s}, {u"G442=Z"_s}},
         {u"7 X "_s}},
        {"number 0 with Print44SubZero and a delimiter of its own",
         {{u"G4401=07"_s, u"G442=X"_s}},
         {u"7.0-X "_s},
         [](TSetPrint& p, TestDoc&) {
             // The row has no number, so the prefix is "7" by default and "7.0" with this setting.
             // The delimiter then takes the place of the blank after it, giving "7.0-X ".
             p.Print44SubZero->Value = true;
             p.Print44Delim->Value = u"-"_s;
         }},
        {"code 11 gives only its deadline, worded for an import",
         {{u"G4401=11"_s, u"G442=N"_s, u"G447=01.06.2025"_s}, {u"G4401=11"_s, u"G4402=1"_s, u"G442=M"_s}},
         {u"11 Срок обратного вывоза до - 01.06.2025"_s}},
        {"code 11 outside an import",
         {{u"G4401=11"_s, u"G447=01.06.2025"_s}},
         {u"11 Срок обратного ввоза до - 01.06.2025"_s},
         [](TSetPrint&, TestDoc& doc) { doc.import = false; }},
        {"code 2: the registration number with its further part, the slash not doubled",
         {{u"G4401=02"_s, u"G442=R"_s, u"G442R=  77"_s, u"FV_001=A"_s},
          {u"G4401=02"_s, u"G4402=1"_s, u"G442=S"_s, u"G442R=78"_s, u"FV_001=/B"_s}},
         {u"2 R рег. № 77/A "_s, u"2.1 S рег. № 78/B "_s}},
        {"code 3: the registration number after the trimmed line",
         {{u"G4401=03"_s, u"G442=D"_s, u"G442R=9"_s, u"G443=05.05.2024"_s}},
         {u"3 D рег. № 9 от 05.05.2024 "_s}},
        {"licence with its amount by SummToLic44 1, and a discount for number 1",
         {{u"G4401=4"_s, u"G442=Л-5"_s, u"G442R= 12 "_s, u"G44S=1000"_s, u"G44NV=USD"_s},
          {u"G4401=4"_s, u"G4402=1"_s, u"G442=Л-6"_s, u"G44S=50"_s, u"G44NV=EUR"_s},
          {u"G4401=4"_s, u"G4402=2"_s, u"G442=Л-7"_s, u"G44S=0"_s, u"G44NV=EUR"_s}},
         {u"4 Л-5 рег.№ 12 на сумму 1000  USD "_s, u"4.1 Л-6 Сумма скидки 50  EUR "_s, u"4.2 Л-7 "_s}},
        {"licence amount by SummToLic44 2",
         {{u"G4401=4"_s, u"G442=Л-5"_s, u"G44S=1000"_s, u"G44NV=USD"_s}},
         {u"4 Л-5  1000 "_s},
         [](TSetPrint& p, TestDoc&) { p.SummToLic44->Value = u"2"_s; }},
        {"code 8: the use mark words the date, without it the date is an end date",
         {{u"G4401=8"_s, u"G442=L1"_s, u"G44CODE=08ABC01"_s, u"G447=01.03.2025"_s},
          {u"G4401=8"_s, u"G4402=1"_s, u"G442=L2"_s, u"G44CODE=08ABC02"_s, u"G447=02.03.2025"_s},
          {u"G4401=8"_s, u"G4402=2"_s, u"G442=L3"_s, u"G44CODE=08ABC00"_s, u"G447=03.03.2025"_s}},
         {u"8 L1  гарантирую использовать до 01.03.2025"_s, u"8.1 L2  срок использования до 02.03.2025"_s,
          u"8.2 L3 по 03.03.2025 "_s}},
        {"code 9: registration number and amount after the line",
         {{u"G4401=9"_s, u"G442=T"_s, u"G442R= 55"_s, u"G44S=10"_s, u"G44KV=840"_s, u"G44NV=USD"_s}},
         {u"9 T  рег.№55 на сумму 10 USD"_s}},
        {"code 9 \"АС\" row: its route text replaces the line and shows the registration number once",
         {{u"G4401=9"_s, u"G441=АС"_s, u"G442=15"_s, u"G442R=R7"_s, u"G443=02.02.2025"_s, u"G4480ET=АС-1"_s,
           u"G4481ET=01.01.2025"_s, u"G44S=120"_s, u"G441A=3"_s}},
         {u"9 №АС-1 от 01.01.2025 рег.№R7  маршрут №15  120км. кол-во грузополучателей - 3"_s}},
        {"code 10: a start date, an end date in mode 2",
         {{u"G4401=10"_s, u"G442=P"_s, u"G446=01.01.2025"_s, u"G44OKPO=123"_s, u"G44DD=09.09.2025"_s}},
         {u"10 P с 01.01.2025 *123 Обязуюсь предоставить до 09.09.2025 "_s}},
        {"code 10 in mode 2",
         {{u"G4401=10"_s, u"G442=P"_s, u"G446=01.01.2025"_s}},
         {u"10 P до 01.01.2025 "_s},
         [](TSetPrint&, TestDoc& doc) { doc.mode = 2; }},
        {"DocCodePrintMode 3 writes the kind text once while it stays the same",
         {{u"G4401=6"_s, u"G441=ИНВ"_s, u"G442=1"_s},
          {u"G4401=7"_s, u"G441=ИНВ"_s, u"G442=2"_s},
          {u"G4401=8"_s, u"G441=СЧ"_s, u"G442=3"_s}},
         {u"6 ИНВ 1 "_s, u"7 2 "_s, u"8 СЧ 3 "_s},
         [](TSetPrint& p, TestDoc&) { p.DocCodePrintMode->Value = u"3"_s; }},
        {"DocCodePrintMode 2 writes it for code 6 with number 0 only",
         {{u"G4401=6"_s, u"G441=ИНВ"_s, u"G442=1"_s},
          {u"G4401=6"_s, u"G4402=1"_s, u"G441=ИНВ"_s, u"G442=2"_s}},
         {u"6 ИНВ 1 "_s, u"6.1 2 "_s},
         [](TSetPrint& p, TestDoc&) { p.DocCodePrintMode->Value = u"2"_s; }},
    };
    for (const Case& c : cases) {
        // Some cases change settings that outlive the loop pass, so each one starts again from the
        // defaults.
        settings().SetPrint->SetDefaults();
        TestDoc doc;
        doc.prepare(1);
        // Runs before the rows are filled and the text is built, so both see the changed settings
        // and document.
        if (c.setup)
            c.setup(print(), doc);
        TBack44Table& table = *doc.item(1)->gr44;
        backtest::fillRows(table, c.rows);
        // The lists start with a stale line, to show that the build replaces their content and
        // does not append to it.
        QStringList front{u"old"_s}, back{u"old"_s};
        EXPECT_TRUE(BuildGr44Text(table, true, front, back));
        EXPECT_EQ(back, c.back) << c.what;
        // No row here has SkipPrint, so the front holds nothing but the reference to the back.
        EXPECT_EQ(front, QStringList{u"см. на обороте"_s}) << c.what;
    }
}

TEST_F(Box44TextTest, SkipPrintRowsGoToTheFrontWithTheRowsThatFollowThem) {
    TestDoc doc;
    doc.prepare(1);
    TBack44Table& table = *doc.item(1)->gr44;
    backtest::fillRows(table, {{u"G4401=01"_s, u"G442=N1"_s},
                               {u"G4401=01"_s, u"G442=N2"_s, u"G445=z"_s},
                               {u"G4401=02"_s, u"G442=R"_s}});
    // Only the first row is marked, yet the second has the same code and number and goes to the
    // front with it. Row three has code 2 and stays on the back, so the front also gets the
    // reference line.
    table.DataItem(1)->SkipPrint = true;
    QStringList front, back;
    BuildGr44Text(table, true, front, back);
    EXPECT_EQ(front, (QStringList{u"1 N1, N2 z"_s, u"см. на обороте"_s}));
    EXPECT_EQ(back, QStringList{u"2 R "_s});

    // Front texts only: wrapped into the box, nothing on the back.
    table.DataItem(3)->SkipPrint = true;
    // With no row left for the back the reference line goes too. The front lines lack the trailing
    // blank that the back lines have.
    BuildGr44Text(table, true, front, back);
    EXPECT_EQ(front, (QStringList{u"1 N1, N2 z"_s, u"2 R"_s}));
    EXPECT_TRUE(back.isEmpty());

    // Without the build flag nothing is read.
    settings().SetPrint->SortG44->Value = true;
    // Code 9 would move this row behind codes 1 and 2 if the table were sorted. N1 still being in
    // row 1 at the end shows that the call without the flag leaves the order alone.
    table.DataItem(1)->SetField(u"G4401"_s, u"09"_s);
    // The result is true although nothing is built, so it does not tell whether there is text;
    // both lists are emptied.
    EXPECT_TRUE(BuildGr44Text(table, false, front, back));
    EXPECT_TRUE(front.isEmpty());
    EXPECT_TRUE(back.isEmpty());
    EXPECT_EQ(table.DataItem(1)->GetField(u"G442"_s), u"N1"_s);
}

TEST_F(Box44TextTest, SortOrdersByCodeNumberAndEntryAndTheTableKeepsIt) {
    TestDoc doc;
    doc.prepare(1);
    TBack44Table& table = *doc.item(1)->gr44;
    // Mixes "1" with "01", and adds a code that is no integer and two rows with the same code and
    // number, to test the comparison as numbers and the order among equals.
    const std::vector<QStringList> rows{{u"G4401=05"_s, u"G442=e"_s},
                                        {u"G4401=1"_s, u"G4402=2"_s, u"G442=c"_s},
                                        {u"G4401=01"_s, u"G4402=1"_s, u"G442=a"_s},
                                        {u"G4401=x"_s, u"G442=z"_s},
                                        {u"G4401=1"_s, u"G4402=1"_s, u"G442=b"_s, u"G445=w"_s}};
    backtest::fillRows(table, rows);
    QStringList front, back;
    settings().SetPrint->SortG44->Value = false;
    BuildGr44Text(table, true, front, back);
    // Unsorted, the lines follow the rows. Rows a and b share code 1 and number 1 and so one line,
    // but G445 differs, which is why "w" follows b alone.
    EXPECT_EQ(back, (QStringList{u"5 e "_s, u"1.2 c "_s, u"1.1 a, b w "_s}));

    settings().SetPrint->SortG44->Value = true;
    BuildGr44Text(table, true, front, back);
    EXPECT_EQ(back, (QStringList{u"1.1 a, b w "_s, u"1.2 c "_s, u"5 e "_s}));
    QStringList order;
    for (int i = 1; i <= table.RowCount(); ++i)
        order << table.DataItem(i)->GetField(u"G442"_s);
    // Sorting changes the table itself, not only the text. The row with code "x" comes first
    // although it is not printed, and a stays before b because equal rows keep their order of
    // entry.
    EXPECT_EQ(order, (QStringList{u"z"_s, u"a"_s, u"b"_s, u"c"_s, u"e"_s}));
    // The empty row behind the last data row has to stay at the end after sorting.
    EXPECT_TRUE(table.Row(table.RowCount() + 1)->IsEmptyRow());
}

// Needs no folder or document: the table has no owner, and the search works on its rows alone.
TEST(Box44Rows, FindGr44RowMatchesCodeAndNumber) {
    TBack44Table table(u"t"_s, QString(), 3, nullptr, {u"X"_s}, u"44"_s, u"*"_s);
    backtest::fillRows(table, {{u"G4401=05"_s, u"G4402=1"_s},
                               {u"G4401=x"_s},
                               {u"G4401=05"_s},
                               {u"G4401=05"_s, u"G4402=y"_s},
                               {u"G4401=5"_s, u"G4402=2"_s}});
    struct Case {
        // The number -1 accepts any integer number, start is the first row looked at, and a start
        // below 1 begins at row 1. So {5, -1, 2, 3} passes the "x" row and finds row 3, whose
        // missing number also matches 0 in {5, 0, 1, 3}. No match gives -1, as does a start behind
        // the last row; code 0 does not match the unreadable "x".
        int code, number, start, found;
    } cases[] = {
        {5, 1, 0, 1},   {5, -1, 2, 3},  {5, 0, 1, 3},
        {5, 2, -4, 5},  {5, -1, 4, 5},  // the row whose number is no integer is passed over
        {5, -1, 6, -1}, {7, -1, 1, -1}, {0, -1, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindGr44Row(table, c.code, c.number, c.start), c.found)
            << c.code << "." << c.number << " from " << c.start;
}

TEST_F(Box44TextTest, PrefixAndFilledValues) {
    // Called for its effect alone: the settings are to exist before Gr44Prefix is first used,
    // whose result depends on Print44SubZero.
    settings();
    EXPECT_EQ(Gr44Prefix(5, 0), u"5 "_s);
    EXPECT_EQ(Gr44Prefix(5, 3), u"5.3 "_s);
    print().Print44SubZero->Value = true;
    EXPECT_EQ(Gr44Prefix(12, 0), u"12.0 "_s);

    struct Case {
        QChar type;
        QString value;
        bool filled;
    } cases[] = {
        {u'D', u"01.02.2024"_s, true}, {u'D', u"  .  .    "_s, false}, {u'D', u"32.01.2024"_s, false},
        {u'F', u"0.00"_s, false},      {u'N', u"1.5"_s, true},         {u'F', u"abc"_s, false},
        {u'I', u"12"_s, true},         {u'I', u"0"_s, false},          {u'I', u"1.5"_s, false},
        {u'C', u"  "_s, false},        {u'C', u" a "_s, true},         {QChar(), u"x"_s, true},
    };
    for (const Case& c : cases) {
        QString target = u">"_s;
        EXPECT_EQ(AppendIfFilled(c.type, c.value, u"[%s] "_s, target), c.filled) << c.value.toStdString();
        EXPECT_EQ(target, c.filled ? u">["_s + c.value + u"] "_s : u">"_s) << c.value.toStdString();
    }
}

TEST_F(Box44TextTest, PrintableFieldList_BuildsTheLineFromTheListedFields) {
    TestDoc doc;
    doc.prepare(1);
    print().Pt44FldsFromBack->Value = true;
    // The list runs in groups of name, label and type between bars. G445 has an empty label, and
    // NOTE is left out on purpose.
    BackPrintFields = u"|G4401|Код|C|G441|Вид|C|G442|№|C|G443|от|D|G445||C|G44S|на сумму|N|"_s;
    // A label comes back with a blank after it, ready to stand before the value. An empty label
    // and a field that is not listed both give an empty text.
    EXPECT_EQ(PrintFieldLabel(u"G443"_s), u"от "_s);
    EXPECT_EQ(PrintFieldLabel(u"G445"_s), QString());
    EXPECT_EQ(PrintFieldLabel(u"G447"_s), QString());

    TBack44Table& table = *doc.item(1)->gr44;
    // NOTE is no printable field, so the rows still form one group.
    backtest::fillRows(table, {{u"G4401=5"_s, u"G441=КОН"_s, u"G442=K1"_s, u"G443=01.02.2024"_s, u"G445=aa"_s,
                                u"NOTE=1"_s, u"G44S=0"_s},
                               {u"G4401=5"_s, u"G441=КОН"_s, u"G442=K2"_s, u"G443=01.02.2024"_s, u"G445=aa"_s,
                                u"NOTE=2"_s, u"G44S=0"_s},
                               {u"G4401=6"_s, u"G442=M"_s, u"G44S=12.5"_s}});
    // The rows differ in G442 and NOTE. A differing G442 does not split a group, and NOTE does not
    // count while the list decides which fields matter.
    EXPECT_TRUE(SameGr44Group(*table.DataItem(1), *table.DataItem(2)));
    QStringList front, back;
    BuildGr44Text(table, true, front, back);
    // G44S is listed as a number, so its 0 is left out while 12.5 is written with its label. The
    // second G442 joins the first after a comma, and the fields that both rows share are written
    // once.
    EXPECT_EQ(back, (QStringList{u"5 Вид КОН K1, K2 от 01.02.2024 aa "_s, u"6 M на сумму 12.5 "_s}));

    print().Pt44FldsFromBack->Value = false;
    // The same rows with the list switched off: the difference in NOTE now separates them.
    EXPECT_FALSE(SameGr44Group(*table.DataItem(1), *table.DataItem(2)));
}

TEST_F(Box44TextTest, ValueCorrectionForm_ReadsTheKNames) {
    // Kind 14 makes the table read K4401, K4402 and so on in place of the G names.
    TestDoc doc(14);
    doc.prepare(1);
    TBack44Table& table = *doc.item(1)->gr44;
    backtest::fillRows(table, {{u"K4401=5"_s, u"K4402=1"_s, u"K442=A"_s, u"K443=01.02.2024"_s},
                               {u"K4401=5"_s, u"K4402=1"_s, u"K442=B"_s, u"K443=01.02.2024"_s},
                               {u"G4401=7"_s, u"G442=C"_s}});
    // The search starts at row 2 and finds that same row, so the start row itself is included.
    // Code 7 stands only under a G name in row 3 and is not found.
    EXPECT_EQ(FindGr44Row(table, 5, 1, 2), 2);
    EXPECT_EQ(FindGr44Row(table, 7, -1, 1), -1);
    QStringList front, back;
    BuildGr44Text(table, true, front, back);
    // The row with G names gives no line of its own, and grouping and the shared date work under
    // the K names as they do under the G names.
    EXPECT_EQ(back, QStringList{u"5.1 A, B от 01.02.2024 "_s});
}

}  // namespace
