// A read-only table model over a computed dataset, so that a plain item view shows its records: a row a
// record, a column a field, headed by the fields' labels. Nothing is copied; a record's texts are read
// through the dataset's cursor, which is put back on the record it was on.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class TTextDataSet;

class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit TDataSetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    TTextDataSet* DataSet() const { return dataset_; }
    // null for none; the model is reset whether the dataset is open or not
    void SetDataSet(TTextDataSet* dataset);
    // Reads the dataset anew after it was opened, closed or changed.
    void Refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    QPointer<TTextDataSet> dataset_;
};
