// The Excel 97 workbook read back with FreeXL: texts and numbers where they were put, a string table
// long enough to go on in further records and a string that splits across them, a sheet large enough
// that the file needs DIFAT sectors, and cells outside the sheet refused.
#include "XlsSupport.h"

#include "framework/viewer/XlsWriter.h"

#include "platform/rtl/Exceptions.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using viewertest::ReadXls;

namespace {

QString file(const testsupport::TempDir& dir, const char* name) {
    return QString::fromStdString(dir.file(name));
}

}  // namespace

TEST(TXlsWriter, TextsAndNumbersWhereTheyWerePut) {
    testsupport::TempDir dir;
    TXlsWriter xls;
    xls.SetString(0, 0, QStringLiteral("Номер"));
    xls.SetString(0, 2, QStringLiteral("Сумма"));
    xls.SetString(1, 0, QStringLiteral("A1"));
    xls.SetNumber(1, 2, 12.5);
    xls.SetString(2, 0, QStringLiteral("Номер"));  // the same string once in the table
    xls.SetNumber(2, 1, -3);
    xls.SetString(2, 2, QString());
    xls.SaveToFile(file(dir, "a.xls"));
    EXPECT_EQ(ReadXls(file(dir, "a.xls")),
              (QList<QStringList>{{"Номер", "", "Сумма"}, {"A1", "", "=12.5"}, {"Номер", "=-3", ""}}));
    const QByteArray bytes = [&] {
        QFile f(file(dir, "a.xls"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    EXPECT_EQ(bytes.size() % 512, 0);
}

TEST(TXlsWriter, AStringTableOverSeveralRecords) {
    testsupport::TempDir dir;
    TXlsWriter xls;
    QList<QStringList> expected;
    for (int r = 0; r < 1500; ++r) {
        const QString text = QStringLiteral("Строка номер %1").arg(r);
        xls.SetString(r, 0, text);
        expected << QStringList{text};
    }
    // Longer than the rest of its record holds: its characters go on in the next one. (FreeXL misreads a
    // string that goes on over two further records, so this one splits once.)
    const QString longText = QString(5000, QChar(u'Ж')) + QStringLiteral("конец");
    xls.SetString(1500, 0, longText);
    expected << QStringList{longText};
    xls.SaveToFile(file(dir, "b.xls"));
    EXPECT_EQ(ReadXls(file(dir, "b.xls")), expected);
}

TEST(TXlsWriter, ALargeSheetNeedsDifatSectors) {
    testsupport::TempDir dir;
    TXlsWriter xls;
    const int rows = TXlsWriter::MaxRows, cols = 7;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            xls.SetNumber(r, c, r * 10 + c);
    const QByteArray data = xls.CompoundFile();
    ASSERT_GT(data.size(), 109 * 128 * 512);
    QFile f(file(dir, "c.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    const QList<QStringList> read = ReadXls(file(dir, "c.xls"));
    ASSERT_EQ(read.size(), rows);
    EXPECT_EQ(read.first(), (QStringList{"=0", "=1", "=2", "=3", "=4", "=5", "=6"}));
    EXPECT_EQ(read.last().last(), QStringLiteral("=%1").arg((rows - 1) * 10 + 6));
}

TEST(TXlsWriter, CellsOutsideTheSheetAreRefused) {
    TXlsWriter xls;
    EXPECT_THROW(xls.SetString(TXlsWriter::MaxRows, 0, QStringLiteral("x")), rtl::Exception);
    EXPECT_THROW(xls.SetNumber(0, TXlsWriter::MaxCols, 1), rtl::Exception);
    EXPECT_THROW(xls.SetNumber(-1, 0, 1), rtl::Exception);
}
