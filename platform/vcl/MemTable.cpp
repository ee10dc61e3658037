/*
 * Keeps records as rows of variants, with fields_, types_ and each row sharing one column order,
 * and current_ as a 1-based place among them. Values go straight into the current row after
 * conversion to the field's type, so edit, post and cancel only manage the state and the saved
 * copy. Moving, appending, sorting and adding a field first post a pending change through
 * checkBrowseMode. Event handlers run inside these calls, between the steps, and so see the table
 * as it stands at that point.
 */
#include "platform/vcl/MemTable.h"

#include <QDate>

#include <algorithm>

using vcl::DatabaseError;
using vcl::DatasetState;

TMemTable::TMemTable(QObject* owner) : CustomDataset(owner) {
    setState(DatasetState::Browse);
}

// A pending edit or insert goes with the rows, without being posted and without events. A closed
// table stays closed.
void TMemTable::SetStructure(const QStringList& fieldNames) {
    fields_ = fieldNames;
    types_ = QList<MemFieldType>(fieldNames.size(), MemFieldType::String);
    rows_.clear();
    current_ = 0;
    bof_ = true;
    if (active())
        setState(DatasetState::Browse);
    dataEvent(nullptr);
}

void TMemTable::AddField(const QString& name, MemFieldType type) {
    // Posting first drops editCopy_, which would otherwise have one column too few if a later
    // cancel put it back.
    checkBrowseMode();
    fields_ << name;
    types_ << type;
    for (QVariantList& row : rows_)
        row.append(QVariant());
    dataEvent(nullptr);
}

// Case is ignored, and of two fields with the same name the first is found.
int TMemTable::FieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TMemTable::requireActive() const {
    if (!active())
        throw DatabaseError(QStringLiteral("Невозможно выполнить эту операцию над закрытым набором данных"));
}

// The throwing form of FieldIndex, for the dataset calls; the text calls take -1 and do nothing.
int TMemTable::requireField(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Поле '%1' не найдено").arg(name));
    return index;
}

// ------------------------------------------------------------------------------------- open, close

void TMemTable::open() {
    if (active())
        return;
    fire(events_.beforeOpen);
    setState(DatasetState::Browse);
    current_ = 0;
    bof_ = true;
    fire(events_.afterOpen);
    dataEvent(nullptr);
}

void TMemTable::close() {
    if (!active())
        return;
    fire(events_.beforeClose);
    // Pending changes are dropped with the rows, with no post or cancel events; the fields stay
    // for the next open.
    rows_.clear();
    current_ = 0;
    setState(DatasetState::Inactive);
    fire(events_.afterClose);
    dataEvent(nullptr);
}

// ------------------------------------------------------------------------------------------ moves

void TMemTable::checkBrowseMode() {
    if (state() == DatasetState::Edit || state() == DatasetState::Insert)
        post();
}

// Does not check recNo. Callers pass 0 to RecordCount() + 1, and both of those ends read as Eof().
// The pending change is posted while its record is still current, so the post handlers see the
// right one.
void TMemTable::scrollTo(int recNo, bool bof) {
    if (!active())
        return;
    checkBrowseMode();
    fire(events_.beforeScroll);
    current_ = recNo;
    bof_ = bof;
    fire(events_.afterScroll);
    dataEvent(nullptr);
}

void TMemTable::first() {
    scrollTo(rows_.empty() ? 0 : 1, true);
}

void TMemTable::last() {
    scrollTo(RecordCount(), false);
}

void TMemTable::next() {
    // May go one past the end: with 3 records, next on the third gives 4 and Eof() turns true,
    // which ends a forward loop. A further call does nothing.
    if (current_ > 0 && current_ <= RecordCount())
        scrollTo(current_ + 1, false);
}

void TMemTable::prior() {
    // From one past the end this returns to the last record. On the first one the record stays and
    // only bof_ is set, with no scroll events, which ends a backward loop.
    if (current_ > 1)
        scrollTo(std::min(current_ - 1, RecordCount()), false);
    else
        bof_ = true;
}

void TMemTable::Go(int recNo) {
    // A number out of range leaves no current record, but still counts as a move and fires the
    // scroll events.
    scrollTo(recNo >= 1 && recNo <= RecordCount() ? recNo : 0, false);
}

// ---------------------------------------------------------------------------------------- editing

void TMemTable::edit() {
    requireActive();
    // Throws only when the table is closed; without a record, or with an edit already under way,
    // it quietly does nothing.
    if (state() != DatasetState::Browse || Eof())
        return;
    fire(events_.beforeEdit);
    // Copied after beforeEdit, so values that handler sets are part of what cancel brings back.
    editCopy_ = rows_[size_t(current_ - 1)];
    setState(DatasetState::Edit);
    fire(events_.afterEdit);
}

void TMemTable::append() {
    requireActive();
    checkBrowseMode();
    fire(events_.beforeInsert);
    fire(events_.beforeScroll);
    // The new row starts with nulls; text fields then get an empty string, and typed ones stay
    // null.
    rows_.emplace_back(QVariantList(fields_.size()));
    for (int i = 0; i < fields_.size(); ++i)
        if (types_[i] == MemFieldType::String)
            rows_.back()[i] = QString();
    current_ = RecordCount();
    bof_ = false;
    setState(DatasetState::Insert);
    // Fires with the new record current and the state already Insert, so a handler can fill in
    // starting values.
    fire(events_.onNewRecord);
    fire(events_.afterInsert);
    fire(events_.afterScroll);
    dataEvent(nullptr);
}

void TMemTable::post() {
    if (state() != DatasetState::Edit && state() != DatasetState::Insert)
        return;
    // The values are already in the row, so posting only gives up the copy and the state. A
    // handler that throws here leaves the edit pending.
    fire(events_.beforePost);
    editCopy_.clear();
    setState(DatasetState::Browse);
    fire(events_.afterPost);
}

void TMemTable::cancel() {
    if (state() != DatasetState::Edit && state() != DatasetState::Insert)
        return;
    fire(events_.beforeCancel);
    if (state() == DatasetState::Insert && !Eof()) {
        rows_.erase(rows_.begin() + (current_ - 1));
        // An appended record is the last one, so the record before it becomes current: cancelling
        // record 4 gives 3, and cancelling the only record gives 0.
        current_ = std::min(current_, RecordCount());
    } else if (state() == DatasetState::Edit && !Eof()) {
        rows_[size_t(current_ - 1)] = editCopy_;
    }
    editCopy_.clear();
    setState(DatasetState::Browse);
    fire(events_.afterCancel);
    dataEvent(nullptr);
}

void TMemTable::deleteRecord() {
    if (!active() || Eof())
        return;
    // A record not yet posted is dropped as a cancel, with the cancel events instead of the delete
    // ones.
    if (state() == DatasetState::Insert)
        return cancel();
    editCopy_.clear();
    setState(DatasetState::Browse);
    fire(events_.beforeDelete);
    fire(events_.beforeScroll);
    rows_.erase(rows_.begin() + (current_ - 1));
    // The next record slides into the same number: of 5 records, deleting 2 keeps current_ at 2,
    // while deleting 5 gives 4. Deleting the only one gives 0.
    if (current_ > RecordCount())
        current_ = RecordCount();
    fire(events_.afterDelete);
    fire(events_.afterScroll);
    dataEvent(nullptr);
}

void TMemTable::SortByNumber(const QString& name) {
    const int field = FieldIndex(name);
    if (field < 0 || rows_.empty())
        return;
    checkBrowseMode();
    // Sorts row numbers rather than rows, so the current record can be followed to its new place.
    // With 10, blank and 2, and the first current, the order is 1, 2, 0 and current_ becomes 3.
    std::vector<size_t> order(rows_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Text that is no number reads as 0, just as a blank does; the decimal separator is a point
    // whatever the locale.
    const auto number = [&](size_t row) { return rows_[row].value(field).toString().trimmed().toDouble(); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return number(a) < number(b); });
    std::vector<QVariantList> sorted;
    sorted.reserve(rows_.size());
    // Stays 0 when there was no current record, and also when the table stood past its end.
    int current = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(rows_[order[i]]));
        if (int(order[i]) + 1 == current_)
            current = int(i) + 1;
    }
    rows_ = std::move(sorted);
    current_ = current;
    dataEvent(nullptr);
}

// ----------------------------------------------------------------------------------------- values

QVariant TMemTable::converted(int index, const QVariant& value, bool* ok) const {
    *ok = true;
    // A blank counts as converted: spaces given to a typed field become null with ok true, while a
    // text field keeps them as they are.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty() &&
                           types_[index] != MemFieldType::String))
        return types_[index] == MemFieldType::String ? QVariant(QString()) : QVariant();
    switch (types_[index]) {
        case MemFieldType::String:
            return value.toString();
        case MemFieldType::Integer: {
            // Text must be a whole number, so "12.5" fails for an integer field.
            const int v =
                value.typeId() == QMetaType::QString ? value.toString().trimmed().toInt(ok) : value.toInt(ok);
            return *ok ? QVariant(v) : QVariant();
        }
        case MemFieldType::Float: {
            const double v = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(ok)
                                                                  : value.toDouble(ok);
            return *ok ? QVariant(v) : QVariant();
        }
        case MemFieldType::Boolean:
            if (value.typeId() == QMetaType::Bool)
                return value;
            // Text is taken as True or False in any case, or as 1 or 0; other words fail, while a
            // number given as such is true unless it is 0.
            if (value.typeId() == QMetaType::QString) {
                const QString t = value.toString().trimmed();
                if (t.compare(u"True", Qt::CaseInsensitive) == 0 || t == u"1")
                    return true;
                if (t.compare(u"False", Qt::CaseInsensitive) == 0 || t == u"0")
                    return false;
                *ok = false;
                return {};
            }
            return value.toInt(ok) != 0;
        // Text must follow day, month, year with points, and a day that does not exist, such as 31
        // February, fails.
        case MemFieldType::Date: {
            const QDate d = value.typeId() == QMetaType::QString
                                ? QDate::fromString(value.toString().trimmed(), u"dd.MM.yyyy")
                                : value.toDate();
            *ok = d.isValid();
            return *ok ? QVariant(d) : QVariant();
        }
    }
    return {};
}

QVariant TMemTable::fieldValue(const QString& name) const {
    // An unknown name throws even without a record; a known one then gives null, also on a closed
    // table.
    const int index = requireField(name);
    return Eof() ? QVariant() : rows_[size_t(current_ - 1)].value(index);
}

void TMemTable::setFieldValue(const QString& name, const QVariant& value) {
    requireActive();
    const int index = requireField(name);
    if (Eof())
        throw DatabaseError(QStringLiteral("Нет текущей записи"));
    bool ok = true;
    // Converted before anything is stored, so a refused value leaves the record as it was. Outside
    // an edit there is no copy, and cancel cannot take the new value back.
    const QVariant v = converted(index, value, &ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("'%1' не является допустимым значением поля '%2'")
                                .arg(value.toString(), fields_[index]));
    rows_[size_t(current_ - 1)][index] = v;
}

QString TMemTable::FieldText(int index) const {
    if (Eof() || index < 0 || index >= fields_.size())
        return {};
    const QVariant v = rows_[size_t(current_ - 1)].value(index);
    // Dates and booleans are written in the forms converted() reads, so this text can be given
    // back to SetFieldText.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(u"dd.MM.yyyy");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

QString TMemTable::FieldText(const QString& name) const {
    return FieldText(FieldIndex(name));
}

void TMemTable::SetFieldText(int index, const QString& text) {
    if (Eof() || index < 0 || index >= fields_.size())
        return;
    bool ok = true;
    // Unlike setFieldValue, a failed conversion does not throw: "abc" put into an integer field
    // replaces its value with null.
    rows_[size_t(current_ - 1)][index] = converted(index, text, &ok);
}

void TMemTable::SetFieldText(const QString& name, const QString& text) {
    SetFieldText(FieldIndex(name), text);
}
