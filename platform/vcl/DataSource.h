// A data source joins a dataset to whatever shows its data: it hears of every change of the dataset's
// data (a field set, a move to another record, the whole data after open, refresh or enabling controls)
// and of its state, and passes them on to its handlers and as signals.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace vcl {

class CustomDataset;
class Field;
class TableDataset;

class DataSource : public QObject {
    Q_OBJECT
  public:
    explicit DataSource(QObject* owner = nullptr);
    ~DataSource() override;

    // The dataset of either kind; dataset() answers it when it is a table dataset, else nullptr.
    CustomDataset* customDataset() const { return dataset_; }
    TableDataset* dataset() const;
    void setDataset(CustomDataset* d);

    // field: the field that changed, nullptr when the record or the whole data changed.
    using DataChangeHandler = std::function<void(DataSource& source, Field* field)>;
    const DataChangeHandler& onDataChange() const { return onDataChange_; }
    void setOnDataChange(DataChangeHandler h) { onDataChange_ = std::move(h); }
    using StateChangeHandler = std::function<void(DataSource& source)>;
    void setOnStateChange(StateChangeHandler h) { onStateChange_ = std::move(h); }

  signals:
    void dataChanged(vcl::Field* field);
    void stateChanged();

  private:
    friend class CustomDataset;
    void notifyData(Field* field);
    void notifyState();

    QPointer<CustomDataset> dataset_;
    DataChangeHandler onDataChange_;
    StateChangeHandler onStateChange_;
};

}  // namespace vcl
