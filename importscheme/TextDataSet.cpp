/*
 * Moves a cursor over records that a subclass computes. Opening takes the field names from
 * Prepare(), and each move goes through moveTo(), which caches the texts of one record and
 * notifies the attached views. The record count is asked again at each step, so it may change
 * while the dataset is open.
 */
#include "importscheme/TextDataSet.h"

void TTextDataSet::open() {
    if (active())
        return;
    QStringList names;
    QStringList labels;
    if (!Prepare(names, labels))
        return;
    names_ = names;
    labels_ = labels;
    // The state must be set before first(), which does nothing on an inactive dataset.
    setState(vcl::DatasetState::Browse);
    index_ = -1;
    first();
    // attached views rebuild on the new fields even when there is no record to move to
    dataEvent(nullptr);
}

void TTextDataSet::close() {
    if (!active())
        return;
    setState(vcl::DatasetState::Inactive);
    names_.clear();
    labels_.clear();
    record_.clear();
    index_ = -1;
    eof_ = bof_ = true;
    Closed();
    dataEvent(nullptr);
}

// Does not check the index; callers keep it within RecordCount().
void TTextDataSet::moveTo(int index) {
    index_ = index;
    record_.clear();
    for (int f = 0; f < names_.size(); ++f)
        record_ << ComputeText(f, index);
    dataEvent(nullptr);
}

// An empty text is returned as a null QVariant, as is any field while no record is loaded.
QVariant TTextDataSet::fieldValue(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i) {
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) {
            const QString text = record_.value(i);
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
    }
    throw vcl::DatabaseError(QStringLiteral("Поле '%1' не найдено").arg(name));
}

// Numbers start at 1, so index 0 gives 1; 0 means closed or empty.
int TTextDataSet::RecNo() const {
    if (!active() || RecordCount() == 0)
        return 0;
    return index_ < 0 ? 1 : index_ + 1;
}

void TTextDataSet::SetRecNo(int recNo) {
    if (active() && recNo >= 1 && recNo <= RecordCount()) {
        eof_ = bof_ = false;
        moveTo(recNo - 1);
    }
}

// Bookmarks are 0-based and raise when out of range, whereas SetRecNo() ignores a bad number.
void TTextDataSet::GotoBookmark(int bookmark) {
    if (bookmark < 0 || bookmark >= RecordCount())
        throw vcl::DatabaseError(QStringLiteral("Bookmark not found"));
    eof_ = bof_ = false;
    moveTo(bookmark);
}

void TTextDataSet::first() {
    if (!active())
        return;
    bof_ = true;
    eof_ = RecordCount() == 0;
    if (!eof_)
        moveTo(0);
}

void TTextDataSet::last() {
    if (!active())
        return;
    eof_ = true;
    const int n = RecordCount();
    bof_ = n == 0;
    if (n > 0)
        moveTo(n - 1);
}

// On the last record the cursor stays put and only eof_ is set.
void TTextDataSet::next() {
    if (!active())
        return;
    if (index_ < RecordCount() - 1) {
        bof_ = eof_ = false;
        moveTo(index_ + 1);
    } else {
        eof_ = true;
    }
}

void TTextDataSet::prior() {
    if (!active())
        return;
    // The second test keeps the cursor from moving to a record beyond a count that has shrunk.
    if (index_ > 0 && index_ - 1 < RecordCount()) {
        bof_ = eof_ = false;
        moveTo(index_ - 1);
    } else {
        bof_ = true;
    }
}
