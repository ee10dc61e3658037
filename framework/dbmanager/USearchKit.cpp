/*
 * Decides whether a record meets the typed conditions, for searches and, through FilterHandler, as
 * a dataset filter.
 */
#include "framework/dbmanager/USearchKit.h"

#include "platform/rtl/TextCompare.h"
#include "platform/vcl/Field.h"

// Compares the beginning without regard to case: "iva" matches "Ivanov", "van" does not.
bool TDSSearcher::IsEq(const QString& value, const QString& typed) {
    return rtl::ansiLowerCase(value).startsWith(rtl::ansiLowerCase(typed));
}

// All conditions must hold, and a condition on a field the dataset lacks rejects the record.
bool TDSSearcher::CheckDataSet(vcl::TableDataset& dataset) const {
    for (const Condition& c : Conditions) {
        const vcl::Field* field = dataset.findField(c.FieldName);
        if (!field)
            return false;
        const QString value = Tablo ? Tablo->GetFieldStr(*field) : field->asString();
        if (!IsEq(value, c.Text))
            return false;
    }
    return true;
}

void TDSSearcher::FilterDataSet(vcl::TableDataset& dataset, bool& accept) const {
    // The stored filter goes first; a record it rejects is not checked further.
    if (StoredFilter)
        StoredFilter(dataset, accept);
    accept = accept && CheckDataSet(dataset);
}

vcl::TableDataset::FilterRecordHandler TDSSearcher::FilterHandler() const {
    // The handler captures this, so the searcher must outlive its use by a dataset.
    return [this](vcl::TableDataset& dataset, bool& accept) { FilterDataSet(dataset, accept); };
}

void TDSSearcher::Step() {
    ++steps_;
    if (OnStep)
        OnStep(steps_);
}
