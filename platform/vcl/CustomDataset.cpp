#include "platform/vcl/CustomDataset.h"

#include "platform/vcl/DataSource.h"

namespace vcl {

CustomDataset::CustomDataset(QObject* owner) : QObject(owner) {}

CustomDataset::~CustomDataset() {
    detachSources();
}

bool CustomDataset::hasField(const QString& name) const {
    return fieldNames().contains(name, Qt::CaseInsensitive);
}

void CustomDataset::setState(DatasetState s) {
    if (s == state_)
        return;
    state_ = s;
    for (const auto& source : QList<QPointer<DataSource>>(sources_)) {
        if (source)
            source->notifyState();
    }
}

void CustomDataset::disableControls() {
    ++disabled_;
}

void CustomDataset::enableControls() {
    if (disabled_ == 0)
        return;
    if (--disabled_ == 0 && changedWhileDisabled_) {
        changedWhileDisabled_ = false;
        dataEvent(nullptr);
    }
}

void CustomDataset::dataEvent(Field* changed) {
    if (disabled_ > 0) {
        changedWhileDisabled_ = true;
        return;
    }
    // A source may attach or detach others while it is told: the ones told are those attached now. The
    // copy is const, so it shares the list rather than copying it.
    const QList<QPointer<DataSource>> sources = sources_;
    for (const auto& s : sources) {
        if (s)
            s->notifyData(changed);
    }
}

void CustomDataset::detachSources() {
    for (const auto& s : sources_) {
        if (s)
            s->dataset_ = nullptr;
    }
    sources_.clear();
}

void CustomDataset::attach(DataSource* s) {
    if (!sources_.contains(s))
        sources_.append(s);
}

void CustomDataset::detach(DataSource* s) {
    sources_.removeAll(s);
}

}  // namespace vcl
