/*
 * Answers a view's questions from the dataset at the moment they are asked, and shows an absent or
 * closed dataset as an empty table.
 */
#include "importscheme/ui/DataSetModel.h"

#include "importscheme/TextDataSet.h"

void TDataSetModel::SetDataSet(TTextDataSet* dataset) {
    // The reset makes attached views drop their indexes and ask for the counts and headers again.
    beginResetModel();
    dataset_ = dataset;
    endResetModel();
}

void TDataSetModel::Refresh() {
    beginResetModel();
    endResetModel();
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() || !dataset_ || !dataset_->Active() ? 0 : dataset_->RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !dataset_ || !dataset_->Active() ? 0 : dataset_->FieldCount();
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || !dataset_ || !dataset_->Active())
        return {};
    // painting reads any record it shows; the dataset's current record stays the one the user is on
    const int current = dataset_->RecNo();
    // Rows count from 0 and record numbers from 1, so row 4 reads record 5.
    dataset_->SetRecNo(index.row() + 1);
    const QString text = dataset_->FieldText(index.column());
    dataset_->SetRecNo(current);
    return text;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!dataset_ || !dataset_->Active() || section >= dataset_->FieldCount())
        return {};
    const QString label = dataset_->DisplayLabel(section);
    // A field without a label is headed by its name.
    return label.isEmpty() ? dataset_->FieldName(section) : label;
}
