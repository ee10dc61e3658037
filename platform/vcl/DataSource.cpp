/*
 * Keeps the link between source and dataset registered on both sides, and delivers each notice to
 * the handler first and then as a signal.
 */
#include "platform/vcl/DataSource.h"

#include "platform/vcl/Dataset.h"

namespace vcl {

DataSource::DataSource(QObject* owner) : QObject(owner) {}

DataSource::~DataSource() {
    if (dataset_)
        dataset_->detach(this);
}

TableDataset* DataSource::dataset() const {
    return qobject_cast<TableDataset*>(dataset_.data());
}

void DataSource::setDataset(CustomDataset* d) {
    if (d == dataset_)
        return;
    if (dataset_)
        dataset_->detach(this);
    dataset_ = d;
    if (d)
        d->attach(this);
    // Listeners hear of the change even when d is null, so they can clear what they show.
    notifyState();
    notifyData(nullptr);
}

void DataSource::notifyData(Field* field) {
    if (onDataChange_)
        onDataChange_(*this, field);
    emit dataChanged(field);
}

void DataSource::notifyState() {
    if (onStateChange_)
        onStateChange_(*this);
    emit stateChanged();
}

}  // namespace vcl
