/*
 * Computes the records of a scheme's tables from the workbook on demand. A request for a field's
 * text finds the range that covers the record, then the value inside that range, descending into
 * groups, and applies the preprocessing rules on the way back. The database object creates a
 * dataset per table and passes each the shared workbook. Its Prepare() has to open the workbook
 * and datasets before it can measure the sheets and move the ranges.
 */
#include "importscheme/SchemedData.h"

// Closing comes before the change and opening after it, so field names are rebuilt from the new
// source. If that source is null, Prepare() refuses and the dataset stays closed.
template <class Change>
void TSchemedDataSet::reopenAround(Change change) {
    const bool wasOpen = active();
    if (wasOpen)
        close();
    change();
    if (wasOpen)
        open();
}

void TSchemedDataSet::SetDataSetArea(TDataSetArea* table) {
    if (table != table_)
        reopenAround([&] { table_ = table; });
}

void TSchemedDataSet::SetRawData(TRawData* raw) {
    if (raw != raw_)
        reopenAround([&] { raw_ = raw; });
}

// With plain fields of 10 and 7 values and an auto-filled one of 3, the count is 10; the second
// field is then empty from record 7 on, while the third repeats.
int TSchemedDataSet::RecordCount() const {
    if (!table_)
        return 0;
    int n = 0;
    for (int i = 0; i < table_->Areas().Count(); ++i) {
        const TFieldArea* f = table_->Areas().Items(i);
        if (!f->AutoFill())
            n = std::max(n, f->ValueCount());
    }
    return n;
}

// A string field of size 20 gives 20; a number of size 10 and precision 2 gives 13.
int TSchemedDataSet::FieldDataSize(const TFieldArea& field) {
    if (field.FieldType() == vcl::ftString)
        return field.FieldSize();
    return field.FieldSize() + field.FieldPrecision() + 1;
}

// Names and labels are filled in the order of the table's fields, because their index is the field
// number later given to FieldValue().
bool TSchemedDataSet::Prepare(QStringList& names, QStringList& labels) {
    if (!table_ || !raw_)
        return false;
    raw_->Open();
    for (int i = 0; i < table_->Areas().Count(); ++i) {
        names << table_->Areas().Items(i)->FieldName();
        labels << table_->Areas().Items(i)->GetDisplayName();
    }
    return true;
}

QString TSchemedDataSet::FieldValue(int field, int record) const {
    if (!table_ || field < 0 || field >= table_->Areas().Count())
        return QString();
    // The lower bound of 0 matters: QString::left() returns the whole text for a negative length.
    return FullFieldValue(field, record).left(std::max(0, FieldDataSize(*table_->Areas().Items(field))));
}

QString TSchemedDataSet::FullFieldValue(int field, int record) const {
    if (!table_ || field < 0 || field >= table_->Areas().Count() || record < 0)
        return QString();
    const TFieldArea& f = *table_->Areas().Items(field);
    const int n = f.ValueCount();
    if (n == 0)
        return QString();
    // The early return for n == 0 keeps this from dividing by zero. With 3 values, record 7 shows
    // value 1.
    if (f.AutoFill())
        record %= n;
    // A field's ranges follow one another. With 5 and 4 values, record 6 falls in the second range
    // with start 5.
    int start = 0;
    for (int i = 0; i < f.Areas().Count(); ++i) {
        const TRange& r = *f.Areas().Items(i);
        const int count = r.ValueCount();
        if (record < start + count)
            return RangeValue(r, start, record);
        start += count;
    }
    return QString();
}

QString TSchemedDataSet::RangeValue(const TRange& range, int start, int record) const {
    int k = record - start;
    if (k >= range.ValueCount())
        return QString();
    // Repeats wrap onto the first cycle: with a cycle length of 4, k = 9 becomes 1.
    if (range.RepeatCount() != 1 && range.CycleLength() > 0)
        k %= range.CycleLength();
    QString text;
    switch (range.Kind()) {
        case rkRange:
            if (const TSheetDataSet* sheet = raw_ ? raw_->FindByName(range.SourceDataSetName()) : nullptr) {
                const TCell cell = range.CellAt(k);
                text = sheet->CellText(cell.Col, cell.Row);
            }
            break;
        case rkVariable:
            if (range.Step() == 0) {
                text = range.StartValue();
            } else {
                bool ok = false;
                // A start that is no integer counts as 0. From "10" with step 5, k = 3 gives 25;
                // the 64-bit product cannot overflow.
                const int64_t first = range.StartValue().toInt(&ok);
                text = QString::number((ok ? first : 0) + int64_t(k) * range.Step());
            }
            break;
        case rkGroup:
            // Children are stacked one after another here, so k selects a single child. In the
            // other group type the k-th values of all children are joined, and a child that has
            // run out adds nothing.
            if (range.GroupType() == gtToCol) {
                int childStart = 0;
                for (int i = 0; i < range.Areas().Count(); ++i) {
                    const TRange& child = *range.Areas().Items(i);
                    if (k < childStart + child.ValueCount()) {
                        text = RangeValue(child, childStart, k);
                        break;
                    }
                    childStart += child.ValueCount();
                }
            } else {
                for (int i = 0; i < range.Areas().Count(); ++i)
                    text += RangeValue(*range.Areas().Items(i), 0, k);
            }
            break;
    }
    return PreprocessValue(text, range.PreprocessRules());
}

void TSchemedDataBase::SetRawData(TRawData* raw) {
    if (raw == raw_)
        return;
    raw_ = raw;
    for (int i = 0; i < dataSets_.Count(); ++i)
        DataSet(i)->SetRawData(raw);
}

void TSchemedDataBase::SetSchema(TImportSchema* schema) {
    if (schema == schema_)
        return;
    schema_ = schema;
    RebuildDataSets();
}

// Datasets point into the schema's tables, and SetSchema() ignores an unchanged pointer, so a
// changed list of tables needs this call.
void TSchemedDataBase::RebuildDataSets() {
    dataSets_.Clear();
    if (!schema_)
        return;
    for (int i = 0; i < schema_->Areas().Count(); ++i) {
        auto ds = std::make_unique<TSchemedDataSet>();
        ds->SetDataSetArea(schema_->Areas().Items(i));
        ds->SetRawData(raw_);
        dataSets_.Add(std::move(ds));
    }
}

void TSchemedDataBase::Prepare() {
    if (raw_)
        raw_->Open();
    dataSets_.OpenAll();
    if (!schema_ || !raw_)
        return;
    std::vector<TSheetSize> sheets;
    for (int i = 0; i < raw_->DataSets().Count(); ++i) {
        const TSheetDataSet* s = raw_->DataSets().Sheets(i);
        sheets.push_back({s->Name(), s->ColCount(), s->RowCount()});
    }
    schema_->UpdateDataBounds(sheets);
    // Runs after UpdateDataBounds() so that the ranges are adjusted to the sheet sizes just
    // gathered.
    schema_->AdjustRanges();
    // the records the datasets opened on were computed before the ranges moved
    for (int i = 0; i < dataSets_.Count(); ++i)
        dataSets_.Items(i)->first();
}
