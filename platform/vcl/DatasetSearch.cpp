// The table dataset's searches by field values, its bookmarks and its record filter.
#include "platform/vcl/Dataset.h"
#include "platform/vcl/DatasetAreaGuard.h"
#include "platform/vcl/VariantDate.h"

#include "platform/rtl/TextCompare.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"

#include <cmath>

namespace vcl {

namespace {

// The day of a date value, without its time.
std::optional<int64_t> dayOf(const QVariant& v) {
    // A value that variantDate can't read as a date gives no day, and fieldMatches then counts the
    // record as not matching.
    const auto date = variantDate(v);
    if (!date)
        return std::nullopt;
    return int64_t(std::floor(*date));
}

// Only the wanted text loses its trailing blanks; the field's text is compared as it comes. "Iv  "
// becomes "Iv", which finds "Ivanov" with loPartialKey but not without it. Blanks alone become an
// empty text, which under loPartialKey matches any field text.
bool textMatches(QString have, QString want, LocateOptions options) {
    while (want.endsWith(u' '))
        want.chop(1);
    if (options & loCaseInsensitive) {
        have = rtl::ansiLowerCase(have);
        want = rtl::ansiLowerCase(want);
    }
    return (options & loPartialKey) ? have.startsWith(want) : have == want;
}

// A number given as a number or as its text (either decimal separator).
std::optional<double> numberOf(const QVariant& v) {
    bool ok = false;
    // "1,5" and "1.5" both give 1.5. Text that does not parse leaves ok false, so it ends as no
    // match rather than as zero.
    const double d = v.typeId() == QMetaType::QString
                         ? v.toString().trimmed().replace(u',', u'.').toDouble(&ok)
                         : v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

bool fieldMatches(const Field& f, const QVariant& value, LocateOptions options) {
    // A null value asks for a null field whatever the type, so this comes before any conversion.
    if (!value.isValid() || value.isNull())
        return f.isNull();
    // Text is compared ahead of the null test below, so a null text field still takes part through
    // its asString().
    if (f.dataType() == 'C' || f.dataType() == 'M')
        return textMatches(f.asString(), value.toString(), options);
    if (f.isNull())
        return false;
    switch (f.dataType()) {
        case 'D': {
            // A date given as text is compared with the field's own text, not parsed, so it must
            // be written the way asString() writes it.
            if (value.typeId() == QMetaType::QString)
                return f.asString() == value.toString().trimmed();
            const auto day = dayOf(value);
            return day && f.asDate() == *day;
        }
        case 'L':
            return f.asBoolean() == value.toBool();
        default: {
            const auto number = numberOf(value);
            // The numbers must be exactly equal; there is no tolerance for rounding.
            return number && f.asFloat() == *number;
        }
    }
}

}  // namespace

bool TableDataset::matches(const std::vector<Field*>& fields, const QVariantList& values,
                           LocateOptions options) const {
    for (size_t i = 0; i < fields.size(); ++i) {
        // A key field without a value of its own gets an invalid QVariant, so it matches only when
        // the field is null. Values beyond the last field are ignored.
        const QVariant value = i < size_t(values.size()) ? values[qsizetype(i)] : QVariant();
        if (!fieldMatches(*fields[i], value, options))
            return false;
    }
    return true;
}

bool TableDataset::locateFields(const QString& keyFields, const QVariant& keyValues, LocateOptions options) {
    requireActive("locate");
    checkBrowseMode();
    std::vector<Field*> fields;
    for (const QString& name : keyFields.split(u';', Qt::SkipEmptyParts))
        fields.push_back(&fieldByName(name));
    if (fields.empty())
        return false;
    // A single value is wrapped into a list of one, so with two key fields the second is then
    // searched for as null.
    const QVariantList values =
        keyValues.typeId() == QMetaType::QVariantList ? keyValues.toList() : QVariantList{keyValues};
    uint32_t found = 0;
    {
        // The block ends the guard before go(), so the earlier area is selected again by the time
        // the real move is made.
        AreaGuard g(area_);
        const uint32_t start = sx_RecNo();
        const bool atEnd = sx_Eof();
        // The scan runs from the top whatever the current record, testing one record after
        // another, and stops at the first match.
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
            if (matches(fields, values, options)) {
                found = sx_RecNo();
                break;
            }
        }
        // Back where it was, the end of the table included, before the move with its events.
        sx_Go(atEnd ? sx_RecCount() + 1 : start);
    }
    // Record numbers start at 1, so 0 can stand for nothing found; the dataset then stays where it
    // was.
    if (found == 0)
        return false;
    go(found);
    return true;
}

Bookmark TableDataset::getBookmark() const {
    if (!active() || isEmpty() || eof())
        return Bookmark{};
    return Bookmark{recNo()};
}

bool TableDataset::bookmarkValid(const Bookmark& bookmark) const {
    return active() && bookmark.valid() && bookmark.recNo <= recordCount();
}

void TableDataset::gotoBookmark(const Bookmark& bookmark) {
    requireActive("bookmark");
    if (!bookmark.valid())
        return;
    go(bookmark.recNo);
}

void TableDataset::installRecordFilter() {
    xbase::WorkArea* a = xbase::workAreas().find(area_);
    if (!a)
        return;
    if (filtered_ && onFilterRecord_) {
        // The work area keeps this closure, which holds a bare pointer to the dataset, so it must
        // not be called once the dataset is gone. accept starts as true: a handler that leaves it
        // alone keeps the record.
        a->setRecordFilter([this] {
            bool accept = true;
            onFilterRecord_(*this, accept);
            return accept;
        });
    } else {
        a->setRecordFilter(nullptr);
    }
}

void TableDataset::reapplyRecordFilter() {
    if (!active())
        return;
    // An inactive dataset only remembers its flag and handler; the work here is for an open one.
    checkBrowseMode();
    {
        AreaGuard g(area_);
        // The filter goes in before the move to the top, so that the move already runs under the
        // new filter.
        installRecordFilter();
        sx_GoTop();
    }
    // Sent after the guard has ended, so whoever reacts to it finds the earlier area selected.
    dataEvent(nullptr);
}

void TableDataset::setFiltered(bool on) {
    // Setting the same state again must not throw the user back to the first record.
    if (filtered_ == on)
        return;
    filtered_ = on;
    reapplyRecordFilter();
}

void TableDataset::setOnFilterRecord(FilterRecordHandler handler) {
    onFilterRecord_ = std::move(handler);
    if (filtered_)
        reapplyRecordFilter();
}

}  // namespace vcl
