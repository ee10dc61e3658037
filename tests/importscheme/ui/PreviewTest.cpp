/*
 * Runs the import preview and the single-record view over a small scheme fed from rows40.xls. Each
 * test maps fields to sheet columns, loads the workbook, queues scripts and then opens the window.
 * The preview shows a tab per table and a grid of the records computed from the ranges, and Enter
 * on the grid leads to the record view, which has its own navigator. Expected values follow from
 * the row number and the three-letter cycle of the sheet.
 */
#include "framework/gridviews/dxDBGrid.h"
#include "importscheme/SchemedData.h"
#include "importscheme/ui/SchemeDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include "../Workbooks.h"
#include "SchemeFixture.h"
#include "support/FormScript.h"

namespace {

void key(QWidget* w, int k) {
    // The event is sent, not posted, so the widget has handled the key by the time the helper
    // returns.
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Column A of rows40.xls numbers its rows 1..39 from row 2, column B cycles "a", "b", "c".
void fromColumn(SchemeFixture& s, TFieldArea* f, int col, int rows) {
    // The block starts below the heading row: 4 rows of column 1 give the cells from row 2 to row
    // 5, that is the values 1 to 4.
    s.block(f, col, 2, col, 1 + rows);
}

TEST(Preview, ATabPerTableWithItsCountNameAndZoom) {
    SchemeFixture s;
    s.goods->SetDataSetName("C:\\IMPORT\\GOODS.DBF");
    s.field(s.goods, 0)->SetCaption("Номер");
    fromColumn(s, s.field(s.goods, 0), 1, 4);
    fromColumn(s, s.field(s.goods, 1), 2, 4);
    // Two rows here against four in the other table, so that the count in the status line has to
    // change with the tab.
    fromColumn(s, s.field(s.prices, 0), 1, 2);
    TRawData raw;
    raw.OpenFile(workbook("rows40.xls"));
    form_script::FormScript user;
    user.act([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Предварительный просмотр");
        EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
        auto* tabs = control<QTabBar>(d, "tsDataSet");
        auto* grid = control<TdxDBGrid>(d, "grResult");
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), "Товары");
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(control<QLabel>(d, "StatusCount")->text(), "Записей 4");
        EXPECT_EQ(control<QLabel>(d, "StatusName")->text(), "C:\\IMPORT\\GOODS.DBF");
        ASSERT_EQ(grid->ColumnCount(), 2);
        EXPECT_EQ(grid->Columns(0)->Caption(), "Номер");
        // Grid rows and columns count from 0, so this is the third record of the second field, and
        // the third letter of the cycle is "c".
        EXPECT_EQ(grid->CellText(2, 1), "c");

        auto* zoom = control<QComboBox>(d, "cbZoom");
        zoom->setCurrentText("50%");
        EXPECT_EQ(grid->font().family(), "Small Fonts");
        EXPECT_EQ(grid->font().pointSize(), 5);
        EXPECT_EQ(grid->ColumnCount(), 2);
        zoom->setCurrentText("100%");
        // Full zoom has to restore the dialog's own font, undoing the small one set at 50%.
        EXPECT_EQ(grid->font(), d.font());

        tabs->setCurrentIndex(1);
        EXPECT_EQ(control<QLabel>(d, "StatusCount")->text(), "Записей 2");
        EXPECT_EQ(grid->RecordRowCount(), 2);
        key(&d, Qt::Key_Escape);
    });
    PreviewImport(&s.schema, &raw);
}

TEST(Preview, EnterShowsTheCurrentRecordAndTheViewMovesThroughThem) {
    SchemeFixture s;
    s.field(s.goods, 0)->SetCaption("Номер");
    fromColumn(s, s.field(s.goods, 0), 1, 5);
    fromColumn(s, s.field(s.goods, 1), 2, 5);
    TRawData raw;
    raw.OpenFile(workbook("rows40.xls"));
    // Flattens the two-column list into "name=value" strings, one per field, so that a whole
    // record is compared at once.
    auto values = [](QDialog& d) {
        auto* list = control<QTableWidget>(d, "vleRecord");
        QStringList out;
        for (int i = 0; i < list->rowCount(); ++i)
            out << list->item(i, 0)->text() + "=" + list->item(i, 1)->text();
        return out;
    };
    form_script::FormScript user;
    user.act([&](QDialog& d) {
        auto* grid = control<TdxDBGrid>(d, "grResult");
        // Record numbers count from 1, unlike grid rows, so 3 matches the title of the record view
        // checked in the next script.
        static_cast<TTextDataSet*>(grid->CustomDataSet())->SetRecNo(3);
        // Enter goes to the grid's inner view, while the Escape that closes the preview goes to
        // the dialog itself.
        key(grid->View(), Qt::Key_Return);
        key(&d, Qt::Key_Escape);
    });
    user.act([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Запись №3");
        auto* list = control<QTableWidget>(d, "vleRecord");
        EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(list->horizontalHeaderItem(0)->text(), "Поле");
        EXPECT_EQ(list->columnWidth(1), 388);
        // The second field was given no caption, so its field name stands in for it, here and in
        // the status text.
        EXPECT_EQ(values(d), (QStringList{"Номер=3", "QTY=c"}));
        EXPECT_EQ(control<QLabel>(d, "StatusText")->text(), "Номер (NAME)");
        list->setCurrentCell(1, 1);
        EXPECT_EQ(control<QLabel>(d, "StatusText")->text(), "QTY (QTY)");
        key(list, Qt::Key_Right);
        EXPECT_EQ(values(d), (QStringList{"Номер=4", "QTY=a"}));
        // From record 4 two steps back lead to record 2, whose letter is "b". Record 5 has "b" as
        // well, being the second of the next cycle.
        key(list, Qt::Key_Left);
        key(list, Qt::Key_Left);
        EXPECT_EQ(values(d), (QStringList{"Номер=2", "QTY=b"}));
        control<QToolButton>(d, "btnLast")->click();
        EXPECT_EQ(values(d), (QStringList{"Номер=5", "QTY=b"}));
        EXPECT_EQ(d.windowTitle(), "Запись №5");
        control<QToolButton>(d, "btnClose")->click();
    });
    PreviewImport(&s.schema, &raw);
}

TEST(RecordView, OneFieldFollowsTheNavigator) {
    SchemeFixture s;
    TFieldArea* f = s.field(s.prices, 0);
    fromColumn(s, f, 2, 3);
    TRawData raw;
    raw.OpenFile(workbook("rows40.xls"));
    // The data set is given pointers to the table and the raw data, so both are declared before it
    // and outlive it. They are set before it is opened.
    TSchemedDataSet data;
    data.SetDataSetArea(s.prices);
    data.SetRawData(&raw);
    data.Open();
    form_script::FormScript user;
    user.act([&](QDialog& d) {
        auto* list = control<QTableWidget>(d, "vleRecord");
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(list->item(0, 1)->text(), "a");
        control<QToolButton>(d, "btnNext")->click();
        EXPECT_EQ(list->item(0, 1)->text(), "b");
        control<QToolButton>(d, "btnFirst")->click();
        EXPECT_EQ(list->item(0, 1)->text(), "a");
        key(&d, Qt::Key_Escape);
    });
    ViewRecord(&data);
    // Next and then First bring the data set itself back to record 1, where it stays after the
    // view closes.
    EXPECT_EQ(data.RecNo(), 1);
}

}  // namespace
