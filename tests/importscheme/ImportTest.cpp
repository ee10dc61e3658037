/*
 * Runs ImportData from a real workbook into DBF tables in a temporary folder and reads the results
 * back with an independent reader. Each test describes its target tables in a scheme, often over a
 * table prepared beforehand, and compares the records, deleted ones included, after a run that
 * finishes, fails or is stopped. The xbase setting for deleted records is shared state: tests
 * switch it off before a run and expect it off afterwards, whether the run ended well or threw.
 */
#include "importscheme/Import.h"
#include "importscheme/ImportSchema.h"
#include "importscheme/Progress.h"
#include "importscheme/RawData.h"
#include "platform/rtl/Exceptions.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "support/DbfTables.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "DbfReading.h"
#include "Workbooks.h"

namespace {

// Rules that only put text before the value, used to turn a good number into a bad one.
TPreprocessRules prefixed(const QString& prefix) {
    TPreprocessRules rules;
    rules.Prefix = prefix;
    return rules;
}

// rows40.xls: column A 1..39 in rows 2..40, column B a, b, c, ...
class ImportRun : public ::testing::Test {
  protected:
    ImportRun() { raw.SetFileName(workbook("rows40.xls")); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // A target table NUM N(5), NAME C(10) with `records` records numbered 101.. of which `deleted` (1-based)
    // are deleted.
    void existing(const QString& name, int records, std::vector<int> deleted = {}) {
        // Old records carry numbers from 101 and the name "old", so they can't be mistaken for
        // imported ones, which start at 1.
        std::vector<std::vector<std::string>> rows;
        for (int i = 1; i <= records; ++i)
            rows.push_back({std::to_string(100 + i), "old"});
        testsupport::makeDbfTable(path(name).toStdString(), {{"NUM", 'N', 5, 0}, {"NAME", 'C', 10, 0}}, rows);
        if (deleted.empty())
            return;
        // The records are written first and marked afterwards: sx_Delete works on the current
        // record of the open table, so sx_Go has to come before it.
        sx_Use(path(name).toStdString(), "", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (int r : deleted) {
            sx_Go(uint32_t(r));
            sx_Delete();
        }
        sx_Commit();
        sx_Close();
    }
    // A table receiving column A of rows 2..count+1 into NUM and column B into NAME.
    TDataSetArea* table(const QString& name, int count,
                        const QString& props = "TableType=ttSXFOX;Translated=TRUE") {
        // The table is appended to the schema, so a test that runs several cases clears the
        // schema's areas first.
        TDataSetArea* t = schema.Areas().Add();
        t->SetDataSetName(path(name));
        t->SetExtendedProps(props);
        column(t, "NUM", vcl::ftInteger, 5, 1, count);
        column(t, "NAME", vcl::ftString, 10, 2, count);
        return t;
    }
    // Reading starts at row 2, where the workbook's data begins; a count of 2 gives rows 2 to 3.
    // The range is left at its default repeat count.
    static TFieldArea* column(TDataSetArea* t, const QString& field, vcl::TFieldType type, int size, int col,
                              int count) {
        TFieldArea* f = t->Areas().Add();
        f->SetFieldName(field);
        f->SetFieldType(type);
        f->SetFieldSize(size);
        TRange* r = f->Areas().Add();
        r->SetBounds(col, 2, col, count + 1);
        r->SetSourceDataSetName("Лист1$");
        return f;
    }
    // The variable yields a single value; auto fill carries it into the records the other columns
    // produce.
    static TFieldArea* constant(TDataSetArea* t, const QString& field, vcl::TFieldType type, int size,
                                const QString& value) {
        TFieldArea* f = t->Areas().Add();
        f->SetFieldName(field);
        f->SetFieldType(type);
        f->SetFieldSize(size);
        f->SetAutoFill(true);
        TRange* v = f->Areas().Add();
        v->SetKind(rkVariable);
        v->SetStartValue(value);
        return f;
    }
    // Visible records: "NUM NAME".
    static QStringList visible(const QStringList& records) {
        // The reader puts a blank before a live record and "*" before a deleted one. Deleted ones
        // are left out, and the mark is cut off the rest.
        QStringList v;
        for (const QString& r : records)
            if (r.startsWith(u' '))
                v << r.mid(1);
        return v;
    }
    // The records expected from the workbook's rows: the letters repeat every three, so 1 is a, 3
    // is c and 4 is a again. The tab matches the reader's separator.
    static QStringList numbered(int from, int to) {
        QStringList v;
        for (int i = from; i <= to; ++i)
            v << QString("%1\t%2").arg(i).arg(QChar(u'a' + (i - 1) % 3));
        return v;
    }

    QTemporaryDir dir;
    TImportSchema schema;
    TRawData raw;
};

// Live records are overwritten in order, then records are appended or the surplus is marked
// deleted. With 2 of 10 deleted beforehand, 8 live ones take the first 8 of 9 records and one is
// appended: 11 in all, still 2 deleted.
TEST_F(ImportRun, TargetsEndWithTheDatasetsRecords) {
    struct Case {
        const char* what;
        int before;
        std::vector<int> deletedBefore;
        int receive;
        int total;
        int deleted;
    } cases[] = {
        {"fewer: the surplus is deleted", 10, {}, 7, 10, 3},
        {"more: overwritten, then appended", 10, {}, 12, 12, 0},
        {"deleted records are neither reused nor counted", 10, {2, 3}, 9, 11, 2},
        {"a new table", -1, {}, 4, 4, 0},
    };
    for (const Case& c : cases) {
        // Schema and folder serve all the cases, so the scheme and the file of the case before
        // have to go first.
        schema.Areas().Clear();
        QFile::remove(path("GOODS.DBF"));
        // -1 stands for no table at all; the run then creates it, as its last argument allows.
        if (c.before >= 0)
            existing("GOODS.DBF", c.before, c.deletedBefore);
        table("GOODS.DBF", c.receive);
        sx_SetDeleted(false);
        EXPECT_TRUE(ImportData(raw, schema, QString(), true)) << c.what;
        EXPECT_EQ(sx_SysProp(xbase::kPropDeleted), 0) << c.what;
        const QStringList records = dbfRecords(path("GOODS.DBF"));
        EXPECT_EQ(records.size(), c.total) << c.what;
        EXPECT_EQ(records.size() - visible(records).size(), c.deleted) << c.what;
        EXPECT_EQ(visible(records), numbered(1, c.receive)) << c.what;
    }
}

// Values are shaped by the field they go into: text is cut to the width of 4, the date is stored
// as a date, and the memo is kept whole though its size is given as 10. The number has two
// decimals, but the reader shows whole numbers without them.
TEST_F(ImportRun, ValuesByTheTargetFieldsType) {
    TDataSetArea* t = schema.Areas().Add();
    t->SetDataSetName("C:\\IMPORT\\TYPES.DBF");
    t->SetExtendedProps("TableType=ttSXNTX;Translated=FALSE");
    column(t, "NUM", vcl::ftFloat, 8, 1, 2)->SetFieldPrecision(2);
    constant(t, "NAME", vcl::ftString, 4, "Ёлка новогодняя");
    constant(t, "DAY", vcl::ftDate, 8, "25.12.2005");
    constant(t, "OK", vcl::ftBoolean, 1, "T");
    constant(t, "NOTE", vcl::ftMemo, 10, "длинная заметка");
    // With a target folder given, only the file name of C:\IMPORT\TYPES.DBF is used.
    EXPECT_TRUE(ImportData(raw, schema, dir.path() + "/", true));
    EXPECT_EQ(
        dbfRecords(path("TYPES.DBF"), "cp1251"),
        (QStringList{" 1\tЁлка\t20051225\tT\tдлинная заметка", " 2\tЁлка\t20051225\tT\tдлинная заметка"}));

    schema.Areas().Clear();
    TDataSetArea* oem = schema.Areas().Add();
    oem->SetDataSetName(path("OEM.DBF"));
    oem->SetExtendedProps("TableType=ttSXFOX;Translated=TRUE");
    column(oem, "NUM", vcl::ftInteger, 5, 1, 1);
    constant(oem, "NAME", vcl::ftString, 10, "Ёлка");
    EXPECT_TRUE(ImportData(raw, schema, QString(), true));
    EXPECT_EQ(dbfRecords(path("OEM.DBF"), "cp866"), QStringList{" 1\tЁлка"});
}

TEST_F(ImportRun, ErrorsEndTheRunWithTheTablesBeforeWritten) {
    existing("FIRST.DBF", 0);
    table("FIRST.DBF", 2);
    table("MISSING.DBF", 2);
    sx_SetDeleted(false);
    // Creating tables is off, so the second target can't be opened and the run throws. The first
    // table, empty before, keeps its two records.
    EXPECT_THROW(ImportData(raw, schema, QString(), false), std::exception);
    EXPECT_EQ(visible(dbfRecords(path("FIRST.DBF"))), numbered(1, 2));
    EXPECT_FALSE(QFile::exists(path("MISSING.DBF")));
    EXPECT_EQ(sx_SysProp(xbase::kPropDeleted), 0);

    struct Case {
        const char* what;
        std::function<void(TDataSetArea*)> change;
        const char* message;
    } cases[] = {
        {"a field the target lacks", [](TDataSetArea* t) { constant(t, "X", vcl::ftString, 5, "x"); },
         "Поле 'X' не найдено"},
        {"a number wider than its field",
         [](TDataSetArea* t) {
             // The prefix goes before the cell's 1 and makes 12345671, eight digits for a field of
             // five.
             t->Areas().Items(0)->Areas().Items(0)->SetPreprocessRules(prefixed("1234567"));
         },
         "Таблица \"%T\", поле NUM, запись 1: значение \"12345671\" не помещается в поле шириной 5"},
        {"text in a number",
         [](TDataSetArea* t) { t->Areas().Items(0)->Areas().Items(0)->SetPreprocessRules(prefixed("x")); },
         "Таблица \"%T\", поле NUM, запись 1: значение \"x1\" не является числом"},
    };
    for (const Case& c : cases) {
        schema.Areas().Clear();
        existing("GOODS.DBF", 3);
        c.change(table("GOODS.DBF", 2));
        // The scheme now allows 10 characters while the table still has N(5), so the 5 in the
        // message comes from the target itself.
        schema.Areas().Items(0)->Areas().Items(0)->SetFieldSize(10);
        try {
            ImportData(raw, schema, QString(), false);
            // Reached only if the run did not throw, which is a failure in these cases.
            ADD_FAILURE() << c.what;
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QString::fromUtf8(c.message).replace("%T", path("GOODS.DBF")))
                << c.what;
        }
        EXPECT_EQ(sx_SysProp(xbase::kPropDeleted), 0) << c.what;
        // Two records were to replace three. A finished run would have deleted the surplus one, so
        // three visible records show that the run ended before that step.
        EXPECT_EQ(visible(dbfRecords(path("GOODS.DBF"))).size(), 3) << c.what;
    }
}

TEST_F(ImportRun, ATargetFolderTakesPlainNamesOnly) {
    QDir(dir.path()).mkdir("OUT");
    TDataSetArea* t = table("x", 2);
    t->SetDataSetName("C:\\IMPORT\\GOODS.DBF");
    EXPECT_TRUE(ImportData(raw, schema, path("OUT") + "/", true));
    EXPECT_EQ(visible(dbfRecords(path("OUT/GOODS.DBF"))), numbered(1, 2));

    // The last part of this name is "..", which would lead out of the target folder, so it has to
    // be refused. The listing below takes files only and therefore leaves out the OUT folder.
    t->SetDataSetName("C:\\IMPORT\\..");
    EXPECT_THROW(ImportData(raw, schema, path("OUT") + "/", true), rtl::Exception);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(ImportRun, TheUserStopsTheRun) {
    existing("GOODS.DBF", 10);
    existing("NEXT.DBF", 1);
    table("GOODS.DBF", 7);
    table("NEXT.DBF", 3);
    QString title;
    QString text;
    // The timer is set before the run but fires only when events are processed, which happens
    // inside ImportData once its progress window is up. If the window were not found, title and
    // text would stay empty and the checks after the run would fail.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<TfrmProgress*>(w); p && p->isVisible()) {
                title = p->windowTitle();
                text = p->findChild<QLabel*>("lblTitle")->text();
                EXPECT_EQ(p->findChild<QPushButton*>("Button")->text(), "Прервать");
                // Escape stops the run just as the user would from the keyboard.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(p, &escape);
            }
        }
    });
    EXPECT_FALSE(ImportData(raw, schema, QString(), false));
    EXPECT_EQ(title, "Импорт данных...");
    EXPECT_EQ(text, path("GOODS.DBF"));
    // The stop takes effect after the first record: that one is new, 102 to 110 are still old, and
    // none is deleted as surplus although only 7 were to come. The next table is not touched.
    QStringList expected = numbered(1, 1);
    for (int i = 2; i <= 10; ++i)
        expected << QString("%1\told").arg(100 + i);
    EXPECT_EQ(visible(dbfRecords(path("GOODS.DBF"))), expected);
    EXPECT_EQ(visible(dbfRecords(path("NEXT.DBF"))), QStringList{"101\told"});
}

}  // namespace
