// The records every target table of a scheme gives from the open workbook, a tab per table, in a grid
// that reads them from the table's schemed dataset as it shows them. The zoom box makes the grid's type
// smaller; a double click or Enter shows the current record field by field.
#pragma once

#include "importscheme/SchemedData.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QTabBar;
class QToolButton;
class TdxDBGrid;

namespace vcl {
class DataSource;
}

class TfrmPreviewImport : public QDialog {
    Q_OBJECT
  public:
    TfrmPreviewImport(TImportSchema* schema, TRawData* raw, QWidget* parent = nullptr);
    ~TfrmPreviewImport() override;

    QToolButton* btnClose;
    QComboBox* cbZoom;
    TdxDBGrid* grResult;
    QTabBar* tsDataSet;
    QLabel* StatusCount;
    QLabel* StatusName;

    TSchemedDataSet* CurrentDataSet();
    TSchemedDataBase& DataBase() { return base_; }

  private:
    void showTab(int index);
    void zoom(int index);
    // The columns in the grid's type, headed by the fields' labels.
    void rebuildColumns();
    void viewRecord();

    TSchemedDataBase base_;
    std::unique_ptr<vcl::DataSource> source_;
};
