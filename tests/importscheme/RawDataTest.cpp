/*
 * Checks how a workbook is read into sheets of text cells, and what state is left when there is no
 * file or the file is refused. TRawData takes a file name, is opened, and then gives out its
 * sheets by index or by name; a sheet addresses its cells by column and row, both counted from 1.
 * Fractions become text with the decimal separator in rtl::formatSettings(), which is shared
 * state, so the test that changes it holds a guard. Two tests end by laying a scheme over the raw
 * data, once with no sheets and once with a book that cannot be read.
 */
#include "importscheme/RawData.h"
#include "importscheme/SchemedData.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Workbooks.h"

namespace {

TEST(RawData, SheetsInStoredOrderWithEveryCellAsText) {
    // Puts the shared settings back when the test ends, also when an ASSERT leaves it early;
    // otherwise the separators set below would leak into later tests.
    rtl::FormatSettingsGuard keep;
    rtl::formatSettings().decimalSeparator = u',';
    TRawData raw;
    raw.OpenFile(workbook("types.xls"));
    ASSERT_TRUE(raw.Active());
    QStringList names;
    for (int i = 0; i < raw.DataSets().Count(); ++i)
        names << raw.DataSets().Sheets(i)->Name();
    EXPECT_EQ(names, (QStringList{"Лист1$", "Мой лист$", "Смещение$", "Пустой$"}));

    // The lookup ignores letter case: the stored name starts with a capital letter.
    const TSheetDataSet* s = raw.FindByName("лист1$");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ColCount(), 4);
    EXPECT_EQ(s->RowCount(), 5);
    // The last three entries lie outside the 4 by 5 sheet (column 5, column 0, row 6) and must
    // give an empty text, the same as the blank cell at 1:4, not an error.
    struct Cell {
        int col, row;
        const char* text;
    } cells[] = {{1, 1, "Товар"},
                 {1, 2, "Ёлка новогодняя"},
                 {1, 3, "O'Neil"},
                 {1, 4, ""},
                 {1, 5, "последняя"},
                 {2, 2, "12"},
                 {2, 3, "-7"},
                 {2, 4, "1234567"},
                 {3, 2, "1,5"},
                 {3, 3, "0,1"},
                 {3, 4, "2,675"},
                 {4, 2, "25.12.2005"},
                 {4, 3, "25.12.2005 13:45:30"},
                 {4, 4, "08:05:00"},
                 {5, 1, ""},
                 {0, 1, ""},
                 {4, 6, ""}};
    for (const Cell& c : cells)
        EXPECT_EQ(s->CellText(c.col, c.row), QString::fromUtf8(c.text)) << c.col << ":" << c.row;

    // the first used cell C3 is column 1, row 1, as old schemes address it
    const TSheetDataSet* offset = raw.FindByName("Смещение$");
    EXPECT_EQ(offset->ColCount(), 2);
    EXPECT_EQ(offset->RowCount(), 3);
    EXPECT_EQ(offset->CellText(1, 1), "C3");
    EXPECT_EQ(offset->CellText(2, 1), "D3");
    EXPECT_EQ(offset->CellText(1, 3), "C5");
    const TSheetDataSet* empty = raw.FindByName("Пустой$");
    // A sheet without cells is still listed, with both counts at 0.
    EXPECT_EQ(empty->ColCount(), 0);
    EXPECT_EQ(empty->RowCount(), 0);
    EXPECT_EQ(raw.FindByName("Мой лист$")->CellText(2, 2), "два");

    // a sheet is a dataset of its columns and rows
    TSheetDataSet* sheet = raw.FindByName("Лист1$");
    EXPECT_EQ(sheet->fieldNames(), (QStringList{"F1", "F2", "F3", "F4"}));
    // Record numbers are row numbers, so field F2 of record 2 is the cell 2:2 checked above. The
    // field name is matched in any letter case.
    sheet->SetRecNo(2);
    EXPECT_EQ(sheet->fieldValue("f2").toString(), "12");

    // Closing and opening again, without naming the file anew, reads the same book; the cell that
    // gave "1,5" now follows the new separator.
    rtl::formatSettings().decimalSeparator = u'.';
    raw.Close();
    raw.Open();
    EXPECT_EQ(raw.FindByName("Лист1$")->CellText(3, 2), "1.5");
}

TEST(RawData, OpeningWithoutAFileAndSettingTheName) {
    TRawData raw;
    raw.OpenFile(workbook("types.xls"));
    raw.SetFileName(workbook("rows40.xls"));
    EXPECT_FALSE(raw.Active());
    EXPECT_EQ(raw.DataSets().Count(), 4);  // kept until the next opening
    raw.Open();
    EXPECT_EQ(raw.DataSets().Count(), 1);

    // An empty name is not an error: the data counts as open and has no sheets, so the sheet of
    // the previous book must be gone.
    raw.OpenFile(QString());
    EXPECT_TRUE(raw.Active());
    EXPECT_EQ(raw.DataSets().Count(), 0);

    TImportSchema schema;
    TRange* r = schema.Areas().Add()->Areas().Add()->Areas().Add();
    // Rows 1 to 2 of one column make two records even though the sheet does not exist: the bounds
    // decide the count, and the cells come out empty.
    r->SetBounds(1, 1, 1, 2);
    r->SetSourceDataSetName("Лист1$");
    TSchemedDataSet ds;
    ds.SetDataSetArea(schema.Areas().Items(0));
    ds.SetRawData(&raw);
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldText(0), "");
}

TEST(RawData, WorkbooksFreeXLCannotReadAreRefusedNamingTheFile) {
    QTemporaryDir dir;
    QFile good(workbook("types.xls"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    QByteArray damaged = bytes;
    // The first 512 bytes stay intact and after them every seventh byte is overwritten, so the
    // file still begins like a workbook and the damage shows only further in.
    for (qsizetype i = 512; i < damaged.size(); i += 7)
        damaged[i] = char(0xA5);
    // The content that starts with PK has its length given as 8 because it holds zero bytes, at
    // the first of which a plain literal would end.
    struct Case {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"text.xls", "Товар;Количество\r\n"},
        {"book.xlsx", QByteArray("PK\x03\x04\x14\x00\x00\x00", 8) + QByteArray(200, '\0')},
        {"truncated.xls", bytes.left(bytes.size() / 3)},
        {"damaged.xls", damaged},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    QStringList names{"missing.xls"};
    for (const Case& c : cases)
        names << c.name;
    for (const QString& name : names) {
        TRawData raw;
        // A good book is opened first, so that the count of 0 below proves that its four sheets
        // were dropped and not that there were none to begin with.
        raw.OpenFile(workbook("types.xls"));
        try {
            raw.OpenFile(dir.filePath(name));
            if (name != "damaged.xls")
                ADD_FAILURE() << name.toStdString() << ": opened";
            continue;  // FreeXL may read past damage it does not notice; then the sheets are there
        } catch (const rtl::Exception& e) {
            EXPECT_TRUE(e.message().startsWith("Не удалось прочитать книгу \"" + dir.filePath(name) + "\": "))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("(FreeXL ")) << e.message().toStdString();
        }
        // A refusal leaves the same state as an empty name: open, with no sheets.
        EXPECT_TRUE(raw.Active()) << name.toStdString();
        EXPECT_EQ(raw.DataSets().Count(), 0) << name.toStdString();
    }
    // Neither a refusal nor the missing name may create or remove a file beside the books.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);

    TImportSchema schema;
    schema.SetDataBounds("Лист1$=2:40");
    TRawData raw;
    raw.SetFileName(dir.filePath("text.xls"));
    TSchemedDataBase base;
    base.SetRawData(&raw);
    base.SetSchema(&schema);
    // Prepare must fail before it touches the scheme: the bounds 2:40 have to outlive a book that
    // could not be read, because range anchors are worked out against them.
    EXPECT_THROW(base.Prepare(), rtl::Exception);
    EXPECT_EQ(schema.DataBounds(), "Лист1$=2:40");
}

}  // namespace
