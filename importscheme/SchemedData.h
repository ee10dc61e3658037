// One target table of a scheme as a read-only dataset: a text field per field of the table, a record per
// value index the scheme gives from the open workbook. Nothing is copied ahead: each record is computed
// from the ranges and the sheets' cells when the cursor comes to it, and the count is asked anew each time.
// The database holds one such dataset per table of a scheme and lays the scheme onto the workbook.
#pragma once

#include "importscheme/DataSetList.h"
#include "importscheme/ImportSchema.h"
#include "importscheme/RawData.h"

class TSchemedDataSet : public TTextDataSet {
    Q_OBJECT
  public:
    using TTextDataSet::TTextDataSet;

    TDataSetArea* DataSetArea() const { return table_; }
    void SetDataSetArea(TDataSetArea* table);
    TRawData* RawData() const { return raw_; }
    void SetRawData(TRawData* raw);

    // The largest value count of the fields that are not auto-filled; 0 when there is none.
    int RecordCount() const override;
    // Characters a field holds: its size for a string field, size + decimals + 1 for the others.
    static int FieldDataSize(const TFieldArea& field);
    // The text of field f (0-based) in record r (0-based), cut to the field's size.
    QString FieldValue(int field, int record) const;
    // The same before the cut: what the import run gives the target table, whose fields take it by type.
    QString FullFieldValue(int field, int record) const;
    // The text of a range's value for record r of a field whose values of this range start at `start`.
    QString RangeValue(const TRange& range, int start, int record) const;

  protected:
    bool Prepare(QStringList& names, QStringList& labels) override;
    QString ComputeText(int field, int record) const override { return FieldValue(field, record); }

  private:
    template <class Change>
    void reopenAround(Change change);

    TDataSetArea* table_ = nullptr;
    TRawData* raw_ = nullptr;
};

class TSchemedDataBase {
  public:
    TSchemedDataBase() = default;
    TSchemedDataBase(const TSchemedDataBase&) = delete;
    TSchemedDataBase& operator=(const TSchemedDataBase&) = delete;

    const QString& DataBaseName() const { return dataBaseName_; }
    void SetDataBaseName(const QString& name) { dataBaseName_ = name; }
    TDataSetList& DataSets() { return dataSets_; }
    TSchemedDataSet* DataSet(int index) const {
        return static_cast<TSchemedDataSet*>(dataSets_.Items(index));
    }
    TRawData* RawData() const { return raw_; }
    void SetRawData(TRawData* raw);
    TImportSchema* Schema() const { return schema_; }
    void SetSchema(TImportSchema* schema);

    void RebuildDataSets();
    // Opens the reader and every dataset, then lays the scheme's anchored ranges onto this workbook.
    void Prepare();

  private:
    QString dataBaseName_;
    TDataSetList dataSets_;
    TRawData* raw_ = nullptr;
    TImportSchema* schema_ = nullptr;
};
