// A schemed dataset in the framework's banded grid, through the dataset face, as the designer's preview
// shows it: the grid reads the records the scheme computes, no copy made in between.
#include "framework/gridviews/dxDBGrid.h"
#include "importscheme/SchemedData.h"
#include "platform/vcl/DataSource.h"

#include <gtest/gtest.h>

#include "Workbooks.h"

namespace {

TEST(GridFace, TheGridShowsTheComputedRecords) {
    TImportSchema schema;
    TDataSetArea* table = schema.Areas().Add();
    for (int col : {1, 2}) {
        TFieldArea* f = table->Areas().Add();
        f->SetFieldName(col == 1 ? "NUM" : "LETTER");
        f->SetFieldType(vcl::ftString);
        f->SetFieldSize(10);
        TRange* r = f->Areas().Add();
        r->SetBounds(col, 2, col, 5);
        r->SetSourceDataSetName("Лист1$");
    }
    TRawData raw;
    raw.SetFileName(workbook("rows40.xls"));
    TSchemedDataSet data;
    data.SetDataSetArea(table);
    data.SetRawData(&raw);
    vcl::DataSource source;
    source.setDataset(&data);
    TdxDBGrid grid;
    grid.SetDataSource(&source);
    data.Open();
    ASSERT_EQ(grid.ColumnCount(), 2);
    ASSERT_EQ(grid.RecordRowCount(), 4);
    EXPECT_EQ(grid.CellText(0, 0), "1");
    EXPECT_EQ(grid.CellText(3, 1), "a");
    EXPECT_EQ(grid.CellText(2, 1), "c");
}

}  // namespace
