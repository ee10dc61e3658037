// The workbook reader: the sheets of an Excel 97-2003 workbook, read with FreeXL, each as a dataset of its
// used range (from the first used cell to the last, so the first used cell is column 1, row 1) whose
// fields F1.. are the columns and whose records are the rows, every cell as text. A sheet is read once
// when the workbook opens; reading writes nothing.
#pragma once

#include "importscheme/DataSetList.h"

#include <QString>

#include <vector>

class TSheetDataSet : public TTextDataSet {
    Q_OBJECT
  public:
    // rows of cell texts, each as long as it has cells up to its last non-empty one
    TSheetDataSet(const QString& name, int colCount, std::vector<QStringList> rows);

    // the name as listed: the stored name and "$"
    const QString& Name() const { return name_; }
    int ColCount() const { return colCount_; }
    int RowCount() const { return int(rows_.size()); }
    // 1-based; empty outside the sheet.
    QString CellText(int col, int row) const;

    int RecordCount() const override { return RowCount(); }

  protected:
    bool Prepare(QStringList& names, QStringList& labels) override;
    QString ComputeText(int field, int record) const override { return CellText(field + 1, record + 1); }

  private:
    QString name_;
    int colCount_;
    std::vector<QStringList> rows_;
};

class TRawData {
  public:
    TRawData() = default;
    TRawData(const TRawData&) = delete;
    TRawData& operator=(const TRawData&) = delete;

    const QString& FileName() const { return fileName_; }
    // Closes the reader and does not reopen it.
    void SetFileName(const QString& name);
    bool Active() const { return active_; }
    // Opening with a file name reads its sheets; without one the reader counts as open with no sheets.
    // A workbook FreeXL cannot read raises rtl::Exception naming the file and the reason, with the reader
    // open and no sheets. Closing keeps the sheets until the next opening.
    void SetActive(bool on);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    void OpenFile(const QString& name);

    TADODataSetList& DataSets() { return sheets_; }
    const TADODataSetList& DataSets() const { return sheets_; }
    TSheetDataSet* FindByName(const QString& name) const { return sheets_.FindByName(name); }

  private:
    void readWorkbook();

    QString fileName_;
    bool active_ = false;
    TADODataSetList sheets_;
};
