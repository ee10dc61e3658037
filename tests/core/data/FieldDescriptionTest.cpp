/*
 * Checks the path from a catalogue record to a real table. A record's structure text is parsed
 * into a field list; that list is then used to compare a table on disk, to create an empty one, or
 * to copy records from an old layout into a new one. The description reads the record the
 * catalogue stands on, so a test opens and positions the catalogue before ReadStructure, and
 * parses before the calls that need the fields. The folder globals decide where catalogued tables
 * are looked for.
 */
#include "core/data/FieldDescription.h"

#include "TableTestSupport.h"
#include "core/base/ProgramLocale.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Catalogues.h"
#include "core/data/Souz.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/CatalogueTables.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tabletest;
using namespace cataloguetest;

namespace {

class FieldDescriptionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramLocale();
        saved = {WorkDir, ArchiveFolderPath, SharedFolderPath};
        WorkDir = dir.folder() + QStringLiteral("\\WORK\\");
        ArchiveFolderPath = dir.folder() + QStringLiteral("\\ARCH\\");
        SharedFolderPath = dir.folder() + QStringLiteral("\\COMMON\\");
        description.Catalog = &catalogue;
    }
    void TearDown() override {
        catalogue.close();
        xbase::workAreas().closeAll();
        WorkDir = saved[0];
        ArchiveFolderPath = saved[1];
        SharedFolderPath = saved[2];
    }
    // Closes the old catalogue first, since the same file is written anew when a test calls this
    // in a loop. The table stays open for description, which points at it. A failed ASSERT leaves
    // this helper only, not the calling test.
    void openCatalogue(const std::vector<Entry>& entries) {
        catalogue.close();
        makeCatalogue(dir.file("DBNAMES.DBF"), entries);
        catalogue.SetNormalName(dir.folder() + QStringLiteral("\\DBNAMES.DBF"));
        ASSERT_EQ(catalogue.OpenWithRetry(), 1);
    }
    QString stored(const char* name) const { return dir.folder() + u'\\' + QString::fromUtf8(name); }

    rtl::FormatSettingsGuard guard;
    std::vector<QString> saved;
    TempDir dir;
    TSouz catalogue;
    // Holds a pointer to catalogue, so it is declared after it and destroyed first.
    TFieldDescription description;
};

TEST_F(FieldDescriptionTest, ReadStructure_ParsesColumnsAndNamesTheRecordAndLineOfAnError) {
    struct Case {
        std::string text;
        int count;          // fields read, also when an error stops the reading
        const char* error;  // the message, or null
    };
    // Two good lines. The cases that fail on a third line put it after these, so the two fields
    // already read stay counted.
    const std::string good = line("NAME", 'C', 10) + line("SUM", 'N', 12, 2, "VAL(OLDSUM)");
    // The check for repeated fields ignores case: name repeats NAME. A space inside the width or a
    // minus sign in it is an error too, but an empty text is not: ReadStructure just returns
    // false.
    const std::vector<Case> cases = {
        {"NAME       C 010 00\r\n", 1, nullptr},
        {good, 2, nullptr},
        {good + line("KIND", 'X', 1), 2,
         "Ошибка в описании структуры:\rЗапись 2; строка 3; поле 'KIND'\r(Тип поля - 'X' - неверен)"},
        {good + line("name", 'C', 5), 2,
         "Ошибка в описании структуры:\rЗапись 2; строка 3\r(Повторение поля)"},
        {"A          C 1 0 00\r\n", 0,
         "Ошибка в описании структуры:\rЗапись 2; строка 1; поле 'A'\r(Тип поля неверен)"},
        {"A          C -01 00\r\n", 0,
         "Ошибка в описании структуры:\rЗапись 2; строка 1; поле 'A'\r(Тип поля неверен)"},
        {"", 0, nullptr},
    };
    for (const Case& c : cases) {
        // The structure goes into the second record, which is why the messages name record 2.
        openCatalogue({{"FIRST"}, {"T", "N", "", c.text}});
        catalogue.go(2);
        if (c.error) {
            try {
                description.ReadStructure();
                ADD_FAILURE() << c.text;
            } catch (const ECheckStrError& e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
            }
        } else {
            EXPECT_EQ(description.ReadStructure(), c.count > 0) << c.text;
        }
        EXPECT_EQ(description.Count(), c.count) << c.text;
    }
    openCatalogue({{"T", "N", "", good}});
    ASSERT_TRUE(description.ReadStructure());
    // Indexes start at 0, and 5 is past the end of two fields, so it is brought back to the last
    // one, SUM.
    description.SetCurrent(5);
    EXPECT_EQ(description.FieldName(), QStringLiteral("SUM"));
    EXPECT_EQ(description.FieldType(), u'N');
    EXPECT_EQ(description.FieldWidth(), 12);
    EXPECT_EQ(description.FieldDecimals(), 2);
    EXPECT_EQ(description.FieldExpression(), QStringLiteral("VAL(OLDSUM)"));
    description.SetCurrent(0);
    EXPECT_EQ(description.FieldExpression(), QString());
    description.Clear();
    EXPECT_EQ(description.FieldType(), u' ');
    EXPECT_EQ(description.FieldWidth(), 0);
}

TEST_F(FieldDescriptionTest, CatalogTablePath_ByRolePlaceAndMacros) {
    struct Case {
        Entry entry;
        int role;
        QString expected;
    };
    const QString d = dir.folder();
    Entry archive{"ARCHIV", "A", "%A%2004\\"};
    archive.backfile = "BACKOSN";
    Entry noMacro{"ARCHIV", "A", "X\\"};
    Entry dbf{"VALUTA", "N", "%D%SUB"};
    Entry user{"USEROSN", "U", "%D%BOOKS"};
    user.userfile = "USEROSN";
    Entry only{"MYBOOK", "C", "BOOKS\\"};
    only.useronly = true;
    const std::vector<Case> cases = {
        {archive, trData, d + "\\ARCH\\2004\\ARCHIV.DBF"},
        {archive, trBackup, d + "\\ARCH\\2004\\BACKOSN.DBF"},
        {noMacro, trData, d + "\\ARCH\\ARCHIV.DBF"},
        {dbf, trData, d + "\\SUB\\VALUTA.DBF"},
        {user, trUser, d + "\\WORK\\BOOKS\\USEROSN.DBF"},
        {user, trCommon, d + "\\COMMON\\BOOKS\\USEROSN.DBF"},
        {only, trUser, d + "\\COMMON\\BOOKS\\MYBOOK.DBF"},
    };
    for (const Case& c : cases) {
        openCatalogue({c.entry});
        EXPECT_EQ(CatalogTablePath(catalogue, c.role), c.expected) << c.entry.dbname << ' ' << c.role;
    }
}

TEST_F(FieldDescriptionTest, OpenAndCompare_DescribedFieldsDecideExtraFieldsDoNot) {
    makeTable(dir.file("T.DBF"), {{"NAME", 'C', 10}, {"SUM", 'N', 12, 2}, {"EXTRA", 'L', 1}});
    struct Case {
        std::string structure;
        bool createnull;
        const char* table;
        int expected;
    };
    // 1 is a match, which the undescribed EXTRA does not spoil. -1 is a difference: 3 decimals
    // against 2, or a described field the table lacks. -2 is a table that is not there, in an
    // entry with createnull.
    const std::vector<Case> cases = {
        {line("NAME", 'C', 10) + line("SUM", 'N', 12, 2), false, "T", 1},
        {line("NAME", 'C', 10) + line("SUM", 'N', 12, 3), false, "T", -1},
        {line("NAME", 'C', 10) + line("GONE", 'C', 1), false, "T", -1},
        {line("NAME", 'C', 10), true, "MISSING", -2},
    };
    for (const Case& c : cases) {
        Entry e{c.table, "N", "", c.structure};
        e.createnull = c.createnull;
        openCatalogue({e});
        ASSERT_TRUE(description.ReadStructure());
        TSouz table;
        EXPECT_EQ(description.OpenAndCompare(table, trData, nullptr), c.expected) << c.structure;
        // The open check must be back at 0 after the call, whatever its result.
        EXPECT_EQ(sx_SysProp(xbase::kPropOpenCheck), 0);
    }
}

TEST_F(FieldDescriptionTest, CreateTable_MakesAnEmptyTableOfTheDescribedFields) {
    openCatalogue({{"T", "N", "", line("NAME", 'C', 10) + line("SUM", 'N', 12, 2) + line("NOTE", 'M', 10)}});
    ASSERT_TRUE(description.ReadStructure());
    const QString name = description.CreateTable(nullptr);
    ASSERT_FALSE(name.isEmpty());
    TSouz table;
    table.SetNormalName(name);
    ASSERT_EQ(table.OpenWithRetry(), 1);
    EXPECT_EQ(table.recordCount(), 0u);
    ASSERT_EQ(table.fieldCount(), 3);
    EXPECT_EQ(table.field(1)->size(), 12);
    EXPECT_EQ(table.field(1)->decimals(), 2);
    EXPECT_EQ(table.field(2)->dataType(), 'M');
    table.close();
    // The memo field NOTE has a file of its own beside the table, so two files are removed, and
    // only after the close.
    for (const char* ext : {".TMP", ".FPT"})
        std::filesystem::remove(std::filesystem::path(name.toStdString()).replace_extension(ext));
}

TEST_F(FieldDescriptionTest, CopyRecordFields_ExpressionsFillOnlyEmptyFieldsAndKeepTheCentury) {
    makeTable(dir.file("OLD.DBF"), {{"NAME", 'C', 10}, {"SUM", 'C', 8}, {"DAY", 'C', 8}, {"OK", 'C', 1}},
              {{"Old", "12.5", "20750301", "Y"}, {"Kept", "7", "19310105", "N"}});
    makeTable(dir.file("NEW.DBF"), {{"NAME", 'C', 10}, {"SUM", 'N', 6}, {"DAY", 'D', 8}, {"OK", 'L', 1}});
    openCatalogue({{"NEW", "N", "",
                    line("NAME", 'C', 10) + line("SUM", 'N', 6, 0, "VAL(SUM)") +
                        line("DAY", 'D', 8, 0, "DAY") + line("OK", 'L', 1, 0, "OK='Y'")}});
    ASSERT_TRUE(description.ReadStructure());
    TSouz source, target;
    source.SetNormalName(stored("OLD.DBF"));
    target.SetNormalName(stored("NEW.DBF"));
    ASSERT_EQ(source.OpenWithRetry(), 1);
    ASSERT_EQ(target.OpenWithRetry(), 1);
    target.append();
    // The target is on a blank record, so the expressions apply: VAL of 12.5 goes into a field of
    // no decimals as 13, and OK='Y' gives true. NAME has no expression and is copied from the
    // field of the same name.
    CopyRecordFields(description, source, target);
    target.post();
    EXPECT_EQ(target.fieldByName("NAME").asString(), QStringLiteral("Old"));
    EXPECT_EQ(target.fieldByName("SUM").asInteger(), 13);
    EXPECT_EQ(target.fieldByName("DAY").text(), QStringLiteral("20750301"));
    EXPECT_TRUE(target.fieldByName("OK").asBoolean());
    // Values already there stay.
    source.next();
    target.edit();
    // NAME is overwritten because it has no expression. SUM, DAY and OK already hold values, so
    // the second record's 7, 1931 date and N are not taken.
    CopyRecordFields(description, source, target);
    target.post();
    EXPECT_EQ(target.fieldByName("NAME").asString(), QStringLiteral("Kept"));
    EXPECT_EQ(target.fieldByName("SUM").asInteger(), 13);
    EXPECT_EQ(target.fieldByName("DAY").text(), QStringLiteral("20750301"));
    EXPECT_TRUE(target.fieldByName("OK").asBoolean());
}

TEST_F(FieldDescriptionTest, CopyTableRecords_CopiesEveryRecordAndStopsTheConverterWhenItSaysSo) {
    makeTable(dir.file("OLD.DBF"), {{"NAME", 'C', 10}, {"SUM", 'N', 6, 1}},
              {{"A", "1.5"}, {"B", "2.5"}, {"C", "3"}});
    makeTable(dir.file("NEW.DBF"), {{"NAME", 'C', 10}, {"SUM", 'N', 6}, {"MARK", 'C', 4}});
    TSouz source, target;
    source.SetNormalName(stored("OLD.DBF"));
    target.SetNormalName(stored("NEW.DBF"));
    ASSERT_EQ(source.OpenWithRetry(), 1);
    ASSERT_EQ(target.OpenWithRetry(), 1);
    int calls = 0;
    const TRecordConverter mark = [&](QObject*, TSouz& to, TSouz&, bool& active) {
        // sx_Replace writes to the selected area, so the converter selects the target itself.
        sx_Select(to.workArea());
        sx_Replace("MARK", xbase::kReplaceText, "conv");
        // True on the first call, false on the second: the third record is then copied without the
        // converter, which is why its MARK stays blank.
        active = ++calls < 2;
    };
    // sx_Select returns the area selected before, so this pair of calls reads the current area and
    // puts it back. The same call after the copy proves that the selection was left as it was.
    const int before = sx_Select(source.workArea());
    sx_Select(before);
    CopyTableRecords(source, target, mark, nullptr, nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(sx_Select(before), before);
    QStringList rows;
    target.refresh();
    for (target.first(); !target.eof(); target.next())
        rows << target.FieldAsTrimString("NAME") + u'/' + target.fieldByName("SUM").asString() + u'/' +
                    target.FieldAsTrimString("MARK");
    // SUM loses its decimal on the way: 1.5 becomes 2 and 2.5 becomes 3.
    EXPECT_EQ(rows, QStringList({"A/2/conv", "B/3/conv", "C/3/"}));
}

}  // namespace
