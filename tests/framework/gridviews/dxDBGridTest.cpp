/*
 * Checks how the banded grid turns a dataset's fields into columns, and how bands, order and
 * visibility decide which of them the view shows. Each test builds its own Shown, whose grid is
 * bound to the declaration dataset in decl. Changes to a column or band reach ShownColumns() at
 * once, except between BeginUpdate and EndUpdate, where they wait for the end. Two orders are
 * compared throughout: columnOrder lists the grid's own columns, while ShownColumns() goes band by
 * band and leaves out hidden ones.
 */
#include "framework/gridviews/dxDBGrid.h"

#include "GridSupport.h"

#include <gtest/gtest.h>

using gridtest::columnOrder;
using gridtest::fieldsOf;
using gridtest::Shown;

TEST(TdxDBGrid, AnOpenDatasetGetsAColumnPerField) {
    Shown s;
    EXPECT_EQ(columnOrder(*s.grid), (QStringList{"NUM", "NUM2", "G072", "SUMMA", "NOTE"}));
    EXPECT_EQ(fieldsOf(s.grid->ShownColumns()), columnOrder(*s.grid));
    EXPECT_EQ(s.grid->BandCount(), 1);
    EXPECT_FALSE(s.grid->ShowBands());
    EXPECT_FALSE(s.grid->BandHeader()->isVisibleTo(s.grid.get()));
    EXPECT_EQ(s.column("NUM")->BandIndex(), 0);
    // Columns are found by field name whatever its case.
    EXPECT_EQ(s.column("num")->Field(), s.decl->FindField(QStringLiteral("NUM")));
    // The table grid shows the same columns and the table's rows.
    EXPECT_EQ(s.grid->View()->Columns().Count(), 5);
    EXPECT_EQ(s.grid->View()->Columns().ColumnInfAt(3)->ColumnName, QStringLiteral("SUMMA"));
    EXPECT_EQ(s.grid->View()->RowCount(), 4);
}

TEST(TdxDBGrid, ColumnsShowBandByBandInColumnOrder) {
    Shown s;
    TdxGridBand* second = s.grid->AddBand();
    s.column("NUM")->SetBandIndex(1);
    s.column("SUMMA")->SetBandIndex(1);
    // Band 0 keeps NUM2, G072 and NOTE in their order, then come the two columns moved to band 1.
    EXPECT_EQ(fieldsOf(s.grid->ShownColumns()), (QStringList{"NUM2", "G072", "NOTE", "NUM", "SUMMA"}));
    // ColIndex counts inside the band: SUMMA is fourth in the grid's own order but second of its
    // band, hence 1.
    EXPECT_EQ(s.column("SUMMA")->ColIndex(), 1);
    s.column("SUMMA")->SetColIndex(0);
    EXPECT_EQ(columnOrder(*s.grid), (QStringList{"SUMMA", "NUM", "NUM2", "G072", "NOTE"}));
    s.column("NUM2")->SetColIndex(5);  // past the last: the end of its band
    EXPECT_EQ(fieldsOf(s.grid->ShownColumns()), (QStringList{"G072", "NOTE", "NUM2", "SUMMA", "NUM"}));
    second->SetIndex(0);
    // Moving a band carries its columns along, and the order inside each band stays.
    EXPECT_EQ(fieldsOf(s.grid->ShownColumns()), (QStringList{"SUMMA", "NUM", "G072", "NOTE", "NUM2"}));
    s.column("G072")->SetVisible(false);
    second->SetVisible(false);
    // A hidden band hides its columns too, although SUMMA and NUM are themselves still visible.
    EXPECT_EQ(fieldsOf(s.grid->ShownColumns()), (QStringList{"NOTE", "NUM2"}));
    // With two bands the valid indexes are 0 and 1, and a hidden band still counts.
    EXPECT_THROW(s.column("NOTE")->SetBandIndex(2), std::out_of_range);
    // A band's columns go to the first band left when it goes.
    s.grid->DeleteBand(second);
    EXPECT_EQ(s.grid->BandCount(), 1);
    EXPECT_EQ(s.column("NUM")->BandIndex(), 0);
}

TEST(TdxDBGrid, BandHeadersShowWhenAsked) {
    Shown s;
    s.grid->SetShowBands(true);
    EXPECT_TRUE(s.grid->BandHeader()->isVisibleTo(s.grid.get()));
    s.grid->Bands(0)->SetCaption(QStringLiteral("Декларация"));
    s.grid->grab();  // paints the band header over its columns
    s.grid->SetShowBands(false);
    EXPECT_FALSE(s.grid->BandHeader()->isVisibleTo(s.grid.get()));
}

TEST(TdxDBGrid, ChangesInsideAnUpdateShowOnceAtItsEnd) {
    Shown s;
    int layouts = 0;
    QObject::connect(s.grid.get(), &TdxDBGrid::layoutChanged, [&] { ++layouts; });
    s.grid->BeginUpdate();
    s.column("NUM")->SetVisible(false);
    s.column("NOTE")->SetWidth(120);
    // The hidden column is still listed until EndUpdate, which then announces both changes with
    // one layoutChanged.
    EXPECT_EQ(s.grid->ShownColumns().size(), 5u);
    s.grid->EndUpdate();
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(s.grid->ShownColumns().size(), 4u);
    // With NUM gone, NOTE is the fourth shown column. ColWidth counts it as 4, whereas ColumnInfAt
    // counts from 0.
    EXPECT_EQ(s.grid->View()->ColWidth(4), 120);
}

TEST(TdxDBGrid, AClosedDatasetShowsNoRowsAndItsColumnsComeWhenItOpens) {
    Shown s;
    s.decl->SetActive(false);
    EXPECT_EQ(s.grid->View()->Table(), nullptr);
    // Emptying the list first proves that opening the dataset creates the columns anew.
    s.grid->DestroyColumns();
    EXPECT_EQ(s.grid->ColumnCount(), 0);
    s.decl->SetActive(true);
    EXPECT_EQ(s.grid->ColumnCount(), 5);
    EXPECT_EQ(s.grid->View()->Table(), s.decl->GetDataSet());
}

TEST(TdxDBGrid, TheFocusedColumnFollowsTheFocusedField) {
    Shown s;
    TdxDBGridColumn* told = nullptr;
    QObject::connect(s.grid.get(), &TdxDBGrid::focusedColumnChanged, [&](TdxDBGridColumn* c) { told = c; });
    EXPECT_EQ(s.grid->FocusedColumn(), s.column("NUM"));
    EXPECT_TRUE(s.grid->SetFocusedField(QStringLiteral("summa")));
    EXPECT_EQ(s.grid->FocusedColumn(), s.column("SUMMA"));
    EXPECT_EQ(told, s.column("SUMMA"));
    s.column("NOTE")->SetVisible(false);
    // A hidden field and an unknown one are both refused by the result, without an exception.
    EXPECT_FALSE(s.grid->SetFocusedField(QStringLiteral("NOTE")));
    EXPECT_FALSE(s.grid->SetFocusedField(QStringLiteral("PRICE")));
    // A layout keeps the focused column.
    s.column("NUM")->SetVisible(false);
    // Hiding NUM moves SUMMA one place to the left, so the focus has to follow the column and not
    // its position.
    EXPECT_EQ(s.grid->FocusedColumn(), s.column("SUMMA"));
}

TEST(TdxDBGrid, MarkedRowsComeBackAsBookmarks) {
    Shown s;
    EXPECT_TRUE(s.grid->SelectedBookmarks().isEmpty());
    s.grid->View()->SetEnableMark(true);
    s.grid->View()->SetMark(3, true);
    s.grid->View()->SetMark(1, true);
    // Row 3 was marked before row 1, yet the bookmarks come in row order.
    EXPECT_EQ(s.grid->SelectedBookmarks(), (QList<vcl::Bookmark>{{1}, {3}}));
}
