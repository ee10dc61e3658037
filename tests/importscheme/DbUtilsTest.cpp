/*
 * Checks the helpers that carry table descriptions between an import schema and DBF files on disk.
 * Field types are mapped to DBF letters and back, tables are created from a schema area and their
 * structure is loaded again, and captions are read from a text file. The table tests work in a
 * temporary folder and go through real files, so what CreateTable writes is judged by what
 * LoadStructure reads. Order matters there: the extended properties choose the table type, so they
 * are set before a table is created or loaded.
 */
#include "importscheme/DbUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/xbase/Sx.h"
#include "support/DbfTables.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DbfReading.h"

namespace {

QString local(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(QString::fromLatin1(name));
}

TEST(DbUtils, TypesBetweenTheModelAndTheEngine) {
    struct Case {
        vcl::TFieldType type;
        const char* letter;
    } cases[] = {{vcl::ftString, "C"},  {vcl::ftSmallint, "N"}, {vcl::ftInteger, "N"}, {vcl::ftFloat, "N"},
                 {vcl::ftBoolean, "L"}, {vcl::ftDate, "D"},     {vcl::ftMemo, "M"}};
    // Smallint, integer and float all become "N", so the letter alone cannot lead back to the
    // model's type; the decimals are needed as well.
    for (const Case& c : cases)
        EXPECT_EQ(DbfTypeOf(c.type), c.letter);
    // EXPECT_THROW would not show the message, so the exception is caught by hand, and ADD_FAILURE
    // reports the case where nothing was thrown.
    try {
        DbfTypeOf(vcl::ftCurrency);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), "Field type \"Currency\" not supported by Apollo.");
    }
    // For "N" the decimals decide: 2 gives a float, 0 an integer. "F" is a float even with 0
    // decimals, the letter's case does not matter, and a whole word such as "Character" is
    // accepted.
    EXPECT_EQ(FieldTypeOfDbf("N", 2), vcl::ftFloat);
    EXPECT_EQ(FieldTypeOfDbf("n", 0), vcl::ftInteger);
    EXPECT_EQ(FieldTypeOfDbf("F", 0), vcl::ftFloat);
    EXPECT_EQ(FieldTypeOfDbf("Character", 0), vcl::ftString);
    EXPECT_THROW(FieldTypeOfDbf("Y", 4), rtl::Exception);

    // Names match in either case, and an unknown or empty one falls back to ttSXFOX instead of
    // raising.
    EXPECT_EQ(TableTypeFromName("ttsxntx"), ttSXNTX);
    EXPECT_EQ(TableTypeFromName("ttSXNSX"), ttSXNSX);
    EXPECT_EQ(TableTypeFromName("ttFOO"), ttSXFOX);
    EXPECT_EQ(TableTypeFromName(""), ttSXFOX);
}

TEST(DbUtils, CreateTableInItsTypesLayoutAndNeverAgain) {
    QTemporaryDir dir;
    TImportSchema schema;
    TDataSetArea* t = schema.Areas().Add();
    t->SetDataSetName("C:\\IMPORT\\GOODS.DBF");
    const struct {
        const char* name;
        vcl::TFieldType type;
        int size, decimals;
    } fields[] = {{"NAME", vcl::ftString, 20, 0}, {"QTY", vcl::ftInteger, 5, 0},
                  {"PRICE", vcl::ftFloat, 10, 2}, {"OK", vcl::ftBoolean, 1, 0},
                  {"DAY", vcl::ftDate, 8, 0},     {"NOTE", vcl::ftMemo, 10, 0}};
    for (const auto& f : fields) {
        TFieldArea* a = t->Areas().Add();
        a->SetFieldName(f.name);
        a->SetFieldType(f.type);
        a->SetFieldSize(f.size);
        a->SetFieldPrecision(f.decimals);
    }
    const QString folder = dir.path() + "/";
    for (const char* type : {"TableType=ttSXNTX", "TableType=ttFOO"}) {
        t->SetExtendedProps(type);
        // Index 12 is the first character after "TableType=tt": 'S' in ttSXNTX, 'F' in ttFOO. Each
        // type so gets a file of its own, and the table lands in the given folder, not in the
        // C:\IMPORT of its name.
        t->SetDataSetName(QString("C:\\IMPORT\\%1.DBF").arg(type[12] == 'S' ? "NTX" : "FOO"));
        CreateTable(*t, folder);
    }
    // The NOTE memo field makes the engine write a memo file, whose extension tells the table
    // type: DBT for ttSXNTX, FPT for the fallback that ttFOO takes.
    EXPECT_TRUE(QFile::exists(local(dir, "NTX.DBT")));
    EXPECT_TRUE(QFile::exists(local(dir, "FOO.FPT")));

    TDataSetArea read(&schema.Areas());
    read.SetExtendedProps("TableType=ttSXNTX");
    LoadStructure(read, local(dir, "NTX.DBF"));
    ASSERT_EQ(read.Areas().Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(read.Areas().Items(i)->FieldName(), fields[i].name);
        EXPECT_EQ(read.Areas().Items(i)->FieldSize(), fields[i].size) << i;
    }
    // QTY and PRICE are both stored as numbers; QTY comes back as an integer because it has 0
    // decimals, PRICE as a float because it has 2.
    EXPECT_EQ(read.Areas().Items(1)->FieldType(), vcl::ftInteger);
    EXPECT_EQ(read.Areas().Items(2)->FieldType(), vcl::ftFloat);
    EXPECT_EQ(read.Areas().Items(2)->FieldPrecision(), 2);

    // an existing file keeps its structure
    t->Areas().Clear();
    // Empty properties mean the fallback type again, the one FOO.DBF was made with. The area has
    // no fields now, so a rewritten table could not give back six.
    t->SetExtendedProps("");
    t->SetDataSetName("C:\\IMPORT\\FOO.DBF");
    CreateTable(*t, folder);
    LoadStructure(read, local(dir, "FOO.DBF"));
    // Six and not twelve: loading replaces the fields that the area held from NTX.DBF.
    EXPECT_EQ(read.Areas().Count(), 6);

    t->SetDataSetName("C:\\IMPORT\\..");
    EXPECT_THROW(CreateTable(*t, folder), rtl::Exception);
}

TEST(DbUtils, LoadStructureEndsAtAnUnknownTypeAndFreesTheRanges) {
    QTemporaryDir dir;
    const QString path = local(dir, "ODD.DBF");
    // The third field's type "I" is the one the loader refuses, so D behind it is not reached.
    testsupport::makeDbfTable(path.toStdString(),
                              {{"A", 'N', 6, 0}, {"B", 'F', 8, 3}, {"C", 'I', 4}, {"D", 'C', 3}});
    TImportSchema schema;
    TDataSetArea* t = schema.Areas().Add();
    TFieldArea* old = t->Areas().Add();
    old->Areas().Add()->SetCaption("r1");
    old->Areas().Add()->SetCaption("r2");
    EXPECT_THROW(LoadStructure(*t, path), rtl::Exception);
    // A and B, read before the exception, stay in the area, while the old field is gone.
    ASSERT_EQ(t->Areas().Count(), 2);
    EXPECT_EQ(t->Areas().Items(0)->FieldType(), vcl::ftInteger);
    EXPECT_EQ(t->Areas().Items(1)->FieldType(), vcl::ftFloat);
    EXPECT_EQ(t->Areas().Items(1)->FieldPrecision(), 3);
    // The two ranges r1 and r2 outlive the field they were assigned to: they move to the schema's
    // unassigned ranges.
    EXPECT_EQ(schema.UnassignedRanges()->Areas().Count(), 2);
}

TEST(DbUtils, LoadCaptionsTakesEachNamesFirstLineTrimmed) {
    QTemporaryDir dir;
    const QString path = local(dir, "captions.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The lines cover blanks around name and value, a repeated name in another case, a line
    // without "=", both line endings and a value of 5000 characters.
    f.write(QByteArray(" FV32 =  Наименование товара \r\nfv32=второе\r\nno equals here\r\nFV10A=Страна\n"
                       "FV10E=") +
            QByteArray(5000, 'x') + "\r\n");
    f.close();
    // the file is Windows-1251
    QFile f2(path);
    ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
    const QString utf8 = QString::fromUtf8(f2.readAll());
    f2.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text was written as UTF-8 from the source literals; opening with WriteOnly truncates the
    // file, so only the converted bytes remain.
    f.write(QByteArray::fromStdString(win::fromUtf8(utf8.toStdString(), win::CodePage::Cp1251)));
    f.close();

    TImportSchema schema;
    TDataSetArea* t = schema.Areas().Add();
    // FV32 and fv32 both take the first matching line, as names are compared without case, so
    // "второе" is not used. OTHER has no line and keeps an empty caption.
    for (const char* name : {"FV32", "fv32", "FV10A", "FV10E", "OTHER"})
        t->Areas().Add()->SetFieldName(name);
    LoadCaptions(*t, path);
    EXPECT_EQ(t->Areas().Items(0)->Caption(), "Наименование товара");
    EXPECT_EQ(t->Areas().Items(1)->Caption(), "Наименование товара");
    EXPECT_EQ(t->Areas().Items(2)->Caption(), "Страна");
    EXPECT_EQ(t->Areas().Items(3)->Caption().size(), 5000);
    EXPECT_EQ(t->Areas().Items(4)->Caption(), "");
}

}  // namespace
