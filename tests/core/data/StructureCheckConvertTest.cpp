/*
 * Checks how records move from an old table layout into a new one. For each case the main test
 * builds both files, fills only the old one, lets ChooseConverter pick a converter from the table
 * name and the two open tables, and has CopyTableRecords move the records. It then walks the new
 * table and compares it with the expected rows. A separate test covers the lookup of a table's
 * number field.
 */
#include "core/data/StructureConvert.h"

#include "TableTestSupport.h"
#include "core/data/Souz.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

#include <map>

using namespace tabletest;

namespace {

using Row = std::vector<std::string>;
using Expected = std::map<std::string, std::string>;  // field -> stored text without trailing blanks

// One conversion: the old layout with its records, the new layout, and the rows that must result,
// in record order. The number of expected rows must equal the number of records, because the test
// requires the end of the table right after the last one.
struct Case {
    std::string table;  // the file name the converter is chosen by
    std::vector<Field> oldFields;
    std::vector<Row> oldRows;
    std::vector<Field> newFields;
    // A field left out of a row is not checked, so a case names only what matters to it.
    std::vector<Expected> newRows;
};

// Shorthand for layouts made of character fields alone, where only names and widths differ.
std::vector<Field> charFields(std::initializer_list<std::pair<const char*, int>> list) {
    std::vector<Field> fields;
    for (const auto& [name, width] : list)
        fields.push_back({name, 'C', width});
    return fields;
}

// "123/050304/000345" is split at the slashes, and its middle part, read as day, month and year,
// becomes 20040305; "12/34" lacks a part and leaves all three blank. Joined boxes skip blanks, so
// "Name", "" and "Town" give "Name Town", and some pairs are joined with " | ". Old widths decide
// as well: in ARCH_PAS.DBF a P5D of 25 is merged into P6 as "a b", while one of 30 is kept apart.
// In REG_IN.DBF, INN is copied to INN_SUBJ only when the old table has no INN_SUBJ.
const Case kCases[] = {
    // The declaration number split into its parts; a number that is none gives blank parts.
    {"ARCHIV.DBF",
     charFields({{"FV7", 22}, {"FV2E", 100}}),
     {{"123/050304/000345", "Town"}, {"12/34", ""}},
     {{"FV7", 'C', 22}, {"FV7_1", 'C', 8}, {"FV7_2", 'D', 8}, {"FV7_3", 'C', 7}, {"FV2E", 'C', 100}},
     {{{"FV7_1", "123"}, {"FV7_2", "20040305"}, {"FV7_3", "000345"}, {"FV2E", "Town"}},
      {{"FV7_1", ""}, {"FV7_2", ""}, {"FV7_3", ""}}}},
    {"backosn.dbf",
     charFields({{"FV7", 22}}),
     {{"123/050304/000345"}},
     {{"FV7", 'C', 22}, {"FV7_1", 'C', 8}, {"FV7_2", 'D', 8}, {"FV7_3", 'C', 7}},
     {{{"FV7_1", "123"}, {"FV7_3", "000345"}}}},
    // Number parts already there: the narrow name, street and town boxes are joined.
    {"ARCHIV.DBF",
     charFields({{"FV7", 22},
                 {"FV7_1", 8},
                 {"FV2B", 20},
                 {"FV2D", 20},
                 {"FV2E", 20},
                 {"FV2C", 30},
                 {"FV2C1", 30},
                 {"FV50B_1", 10},
                 {"FV50B_2", 10}}),
     {{"", "", "Name", "Street", "Town", "Text", "more", "", "x"}},
     charFields({{"FV7_1", 8},
                 {"FV2B", 20},
                 {"FV2D", 20},
                 {"FV2E", 100},
                 {"FV2C", 100},
                 {"FV2C1", 30},
                 {"FV50B_1", 10},
                 {"FV50B_2", 30}}),
     {{{"FV2E", "Name Street Town"},
       {"FV2B", ""},
       {"FV2D", ""},
       {"FV2C", "Text more"},
       {"FV2C1", ""},
       {"FV50B_2", "x"}}}},
    {"REG_IN.DBF",
     charFields({{"INN", 12}}),
     {{"7701234567"}},
     charFields({{"INN", 12}, {"INN_SUBJ", 12}}),
     {{{"INN", "7701234567"}, {"INN_SUBJ", "7701234567"}}}},
    {"REG_IN.DBF",
     charFields({{"INN", 12}, {"INN_SUBJ", 12}}),
     {{"7701234567", "1"}},
     charFields({{"INN", 12}, {"INN_SUBJ", 12}}),
     {{{"INN_SUBJ", "1"}}}},
    {"ARCH_TOV.DBF",
     {{"FV31DESC", 'M', 10}},
     {{"Болты\r\n  и   гайки "}},
     {{"FV31DESC", 'M', 10}, {"FF31DESC", 'C', 60}},
     {{{"FF31DESC", "БОЛТЫ И ГАЙКИ"}}}},
    {"ARCH_D1.DBF",
     charFields({{"FS1C", 20}, {"FS1D", 50}, {"FS1B", 100}, {"FS1B1", 50}}),
     {{"Name", "Addr", "Text", "more"}},
     charFields({{"FS1C", 20}, {"FS1D", 100}, {"FS1B", 150}, {"FS1B1", 50}}),
     {{{"FS1D", "Name Addr"}, {"FS1C", ""}, {"FS1B", "Text | more"}, {"FS1B1", ""}}}},
    {"USERDKD.DBF",
     charFields({{"FV8B", 20}, {"FV8D", 20}, {"FV8E", 20}, {"FV50A", 100}, {"FV50A1", 50}}),
     {{"Name", "Street", "Town", "a", "b"}},
     charFields({{"FV8B", 20}, {"FV8D", 20}, {"FV8E", 100}, {"FV50A", 150}, {"FV50A1", 50}}),
     {{{"FV8E", "Name Street Town"}, {"FV50A", "a | b"}}}},
    {"ARCH_K.DBF",
     charFields({{"FV14B", 20}, {"FV14D", 20}, {"FV14E", 20}, {"FV14C", 50}, {"FV14C1", 50}, {"FV2E", 50}}),
     {{"Name", "", "Town", "a", "b", ""}},
     charFields(
         {{"FV14B", 20}, {"FV14D", 20}, {"FV14E", 100}, {"FV14C", 150}, {"FV14C1", 50}, {"FV2E", 100}}),
     {{{"FV14E", "Name Town"}, {"FV14C", "a | b"}, {"FV14B", ""}}}},
    // Wide enough already: the converter stops and the records move by name alone.
    {"ARCH_K.DBF",
     charFields({{"FV2B", 20}, {"FV2E", 100}}),
     {{"Name", "Town"}},
     charFields({{"FV2B", 20}, {"FV2E", 100}}),
     {{{"FV2B", "Name"}, {"FV2E", "Town"}}}},
    {"ARCH_PAS.DBF",
     charFields({{"P5D", 25}, {"P6", 30}, {"P8D", 10}, {"P10", 30}}),
     {{"a", "b", "c", "d"}},
     charFields({{"P5D", 25}, {"P6", 60}, {"P8D", 10}, {"P10", 60}}),
     {{{"P6", "a b"}, {"P5D", ""}, {"P10", "c d"}}}},
    {"ARCH_PAS.DBF",
     charFields({{"P5D", 30}, {"P6", 30}}),
     {{"a", "b"}},
     charFields({{"P5D", 30}, {"P6", 60}}),
     {{{"P5D", "a"}, {"P6", "b"}}}},
    {"USERSMG.DBF",
     charFields({{"G1_2B", 20}, {"G1_2C", 50}}),
     {{"a", "b"}},
     charFields({{"G1_2B", 20}, {"G1_2C", 100}}),
     {{{"G1_2C", "a b"}, {"G1_2B", ""}}}},
    {"BACKSF.DBF",
     charFields({{"FV01D", 20}, {"FV01E", 50}, {"FV04D", 20}, {"FV04E", 50}}),
     {{"a", "b", "c", "d"}},
     charFields({{"FV01D", 20}, {"FV01E", 100}, {"FV04D", 20}, {"FV04E", 100}}),
     {{{"FV01E", "a b"}, {"FV04E", "c d"}}}},
    {"ARCH_CMR.DBF",
     charFields({{"FV1C", 100}, {"FV1C1", 50}, {"FV1D", 20}, {"FV1E", 20}, {"FV1E1", 20}}),
     {{"a", "b", "c", "d", "e"}},
     charFields({{"FV1C", 150}, {"FV1C1", 50}, {"FV1D", 20}, {"FV1E", 100}, {"FV1E1", 20}}),
     {{{"FV1C", "a | b"}, {"FV1E", "c d e"}, {"FV1E1", ""}}}},
    {"ARCH_TSD.DBF",
     charFields({{"FV2D", 20}, {"FV2E", 50}, {"FV1E", 50}}),
     {{"a", "b", ""}},
     charFields({{"FV2D", 20}, {"FV2E", 100}, {"FV1E", 100}}),
     {{{"FV2E", "a b"}}}},
    // Only FV14E is narrow: every record is converted.
    {"BACKOP.DBF",
     charFields({{"FV14B", 20}, {"FV14D", 20}, {"FV14E", 20}, {"FV14C", 150}, {"FV14C1", 50}}),
     {{"a", "b", "c", "x", "y"}, {"d", "", "f", "z", ""}},
     charFields({{"FV14B", 20}, {"FV14D", 20}, {"FV14E", 100}, {"FV14C", 150}, {"FV14C1", 50}}),
     {{{"FV14E", "a b c"}, {"FV14C", "x"}, {"FV14C1", "y"}}, {{"FV14E", "d f"}, {"FV14C", "z"}}}},
    // No converter for a table not listed.
    {"GOODS.DBF",
     charFields({{"FV2B", 20}, {"FV2E", 20}}),
     {{"a", "b"}},
     charFields({{"FV2B", 20}, {"FV2E", 100}}),
     {{{"FV2B", "a"}, {"FV2E", "b"}}}},
};

class StructureConvertTest : public ::testing::Test {
  protected:
    // Also closes the areas of a case that stopped early at an ASSERT, before its own close calls.
    void TearDown() override { xbase::workAreas().closeAll(); }
    TempDir dir;
};

// Reads a field of the current record without outer blanks. A missing field gives a marker text
// instead of a null access, so it fails the comparison even where a blank value is expected.
QString trimmedText(TSouz& table, const std::string& field) {
    const vcl::Field* f = table.findField(QString::fromStdString(field));
    return f ? f->text().trimmed() : QStringLiteral("<no field>");
}

}  // namespace

TEST_F(StructureConvertTest, EachConverter_MovesTheOldBoxesIntoTheNewLayout) {
    int n = 0;
    for (const Case& c : kCases) {
        // Several cases share a table name, so the number is needed to tell which one failed.
        SCOPED_TRACE(c.table + " case " + std::to_string(n));
        // The number gives each case its own pair of files. The name in the case is used only to
        // choose the converter and need not match the file on disk.
        const std::string oldPath = dir.file("OLD" + std::to_string(n) + ".DBF");
        const std::string newPath = dir.file("NEW" + std::to_string(n) + ".DBF");
        ++n;
        makeTable(oldPath, c.oldFields, c.oldRows);
        makeTable(newPath, c.newFields);
        TSouz oldTable, newTable;
        oldTable.SetNormalName(QString::fromStdString(oldPath));
        newTable.SetNormalName(QString::fromStdString(newPath));
        // Has to be set before the open, which is when the mode takes effect.
        newTable.setExclusive(true);
        ASSERT_EQ(oldTable.OpenWithRetry(), 1);
        ASSERT_EQ(newTable.OpenWithRetry(), 1);
        // Both tables must be open by now, because the choice depends on their layouts and not on
        // the name alone: ARCH_K.DBF is joined in one case and left as it is in another.
        const TRecordConverter converter =
            ChooseConverter(QString::fromStdString(c.table), oldTable, newTable);
        // The call is the same when no converter applies. For GOODS.DBF the fields then move by
        // name, so FV2E holds b and not "a b".
        CopyTableRecords(oldTable, newTable, converter, nullptr, nullptr);
        // Rereads the table and goes to its start, since copying leaves it elsewhere than at the
        // first record.
        newTable.refresh();
        newTable.first();
        for (const Expected& row : c.newRows) {
            // Stops the test if there are too few records; the check after the loop catches too
            // many.
            ASSERT_FALSE(newTable.eof());
            for (const auto& [field, value] : row)
                EXPECT_EQ(trimmedText(newTable, field), QString::fromStdString(value)) << field;
            newTable.next();
        }
        EXPECT_TRUE(newTable.eof());
        oldTable.close();
        newTable.close();
    }
}

TEST(StructureConvert, NumberFieldOf_ListedTablesWithoutLetterCase) {
    // The table name is matched without regard to letter case, and a table that is not listed
    // gives an empty string.
    EXPECT_EQ(NumberFieldOf("archiv.dbf"), "FV7");
    EXPECT_EQ(NumberFieldOf("USERKAR.DBF"), "GTD");
    EXPECT_EQ(NumberFieldOf("BACKPR8.DBF"), "G07");
    EXPECT_EQ(NumberFieldOf("ARCH_TOV.DBF"), QString());
}
