/*
 * A list of strings, each with an attached object, kept in one vector that is either in free order
 * or held sorted. While sorted_ is on, the vector must stay ordered by compareStrings, because
 * find searches it by halving; additions therefore go to the place find gives, and changing the
 * comparison sorts again. Objects leaving the list, or refused by it, are passed to releaseObject.
 * The text forms, lines and delimited, clear the list and rebuild it through add, so sorting and
 * duplicate rules apply to them too.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCompare.h"

#include <algorithm>

namespace rtl {

StringList::StringList(const QStringList& strings) {
    addStrings(strings);
}

void StringList::checkIndex(int index) const {
    if (index < 0 || index >= count())
        throwStringListIndexError(index);
}

void StringList::sortedListError() const {
    throw StringListError(QStringLiteral("Operation not allowed on sorted list"));
}

const QString& StringList::at(int index) const {
    checkIndex(index);
    return items_[size_t(index)].string;
}

void StringList::setString(int index, const QString& s) {
    // A new text could break the order that find relies on, so it is refused here.
    if (sorted_)
        sortedListError();
    checkIndex(index);
    items_[size_t(index)].string = s;
}

Object* StringList::object(int index) const {
    checkIndex(index);
    return items_[size_t(index)].object;
}

void StringList::setObject(int index, Object* obj) {
    checkIndex(index);
    Object* old = items_[size_t(index)].object;
    // The new object is in place before the old one is released, and setting the same object again
    // releases nothing.
    items_[size_t(index)].object = obj;
    if (old != obj)
        releaseObject(old);
}

int StringList::addObject(const QString& s, Object* obj) {
    int index = count();
    // On a sorted list find replaces index with the insertion place, or with the equal item's
    // index. Duplicates are looked for only then; an unsorted list appends without checking.
    if (sorted_ && find(s, index)) {
        if (duplicates_ == dupIgnore) {
            // The object passed in is given up even though the string is not added; the index
            // returned is that of the item already there.
            releaseObject(obj);
            return index;
        }
        if (duplicates_ == dupError) {
            releaseObject(obj);
            throw StringListError(QStringLiteral("String list does not allow duplicates"));
        }
    }
    items_.insert(items_.begin() + index, Item{s, obj});
    return index;
}

void StringList::addStrings(const StringList& other) {
    if (&other == this) {
        // Adding to the vector while walking it would invalidate the iterators, so the list is
        // read from a copy.
        const StringList copy(other);
        addStrings(copy);
        return;
    }
    for (const Item& item : other.items_)
        addObject(item.string, item.object);
}

void StringList::addStrings(const QStringList& strings) {
    for (const QString& s : strings)
        add(s);
}

void StringList::insertObject(int index, const QString& s, Object* obj) {
    if (sorted_) {
        // Here too the object is released before the error is thrown, so the caller must not use
        // it afterwards.
        releaseObject(obj);
        sortedListError();
    }
    // An index equal to count() is allowed and appends.
    if (index < 0 || index > count()) {
        releaseObject(obj);
        throwStringListIndexError(index);
    }
    items_.insert(items_.begin() + index, Item{s, obj});
}

void StringList::removeAt(int index) {
    checkIndex(index);
    Object* obj = items_[size_t(index)].object;
    items_.erase(items_.begin() + index);
    // Released last, when the item is already out of the list.
    releaseObject(obj);
}

void StringList::clear() {
    std::vector<Item> gone;
    // The items are moved out first, so the list is already empty while the objects are released,
    // last to first.
    gone.swap(items_);
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        releaseObject(it->object);
}

void StringList::exchange(int i, int j) {
    checkIndex(i);
    checkIndex(j);
    std::swap(items_[size_t(i)], items_[size_t(j)]);
}

void StringList::move(int from, int to) {
    if (from == to)
        return;
    if (sorted_)
        sortedListError();
    checkIndex(from);
    checkIndex(to);
    // "to" is the final position, counted after the removal: moving 0 to 2 in a, b, c, d gives b,
    // c, a, d.
    Item item = items_[size_t(from)];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, item);
}

int StringList::compareStrings(const QString& a, const QString& b) const {
    return caseSensitive_ ? ansiCompareStr(a, b) : ansiCompareText(a, b);
}

// Needs the items ordered by the current comparison. index is set in both cases: to the match, or
// to where s would have to be inserted, so "b" in a, c gives false and 1.
bool StringList::find(const QString& s, int& index) const {
    bool found = false;
    int lo = 0, hi = count() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = compareStrings(items_[size_t(mid)].string, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                // A match lowers hi below mid; setting lo to mid as well ends the loop at once
                // with index on the match. With dupAccept lo stays, and in a, b, b, c the search
                // for "b" ends at 1.
                found = true;
                // With duplicates accepted the search goes on to the first of the equal items.
                if (duplicates_ != dupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int StringList::indexOf(const QString& s) const {
    if (sorted_) {
        int index = 0;
        return find(s, index) ? index : -1;
    }
    for (int i = 0; i < count(); ++i)
        if (compareStrings(items_[size_t(i)].string, s) == 0)
            return i;
    return -1;
}

int StringList::indexOfName(const QString& name) const {
    for (int i = 0; i < count(); ++i) {
        const QString& s = items_[size_t(i)].string;
        // The first separator ends the name, and lines without one are passed over. The search is
        // linear on sorted lists too, since their order is that of whole lines.
        const qsizetype p = s.indexOf(nameValueSeparator_);
        if (p >= 0 && compareStrings(s.left(p), name) == 0)
            return i;
    }
    return -1;
}

int StringList::indexOfObject(const Object* obj) const {
    // Compares pointers, so nullptr finds the first item without an object.
    for (int i = 0; i < count(); ++i)
        if (items_[size_t(i)].object == obj)
            return i;
    return -1;
}

void StringList::sortItems() {
    // Stable, so strings that compare equal, for instance differing only in case, keep their
    // relative order.
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const Item& a, const Item& b) { return compareStrings(a.string, b.string) < 0; });
}

void StringList::sort() {
    if (!sorted_)
        sortItems();
}

void StringList::setSorted(bool sorted) {
    // Sorting comes before the flag is set, so find never meets an unordered list. Duplicates
    // already present stay, and switching off keeps the order.
    if (sorted && !sorted_)
        sortItems();
    sorted_ = sorted;
}

void StringList::setCaseSensitive(bool on) {
    if (on == caseSensitive_)
        return;
    caseSensitive_ = on;
    // The order of a sorted list depends on the comparison: keep it true for find.
    if (sorted_)
        sortItems();
}

QString StringList::name(int index) const {
    const QString& s = at(index);
    const qsizetype p = s.indexOf(nameValueSeparator_);
    return p >= 0 ? s.left(p) : QString();
}

QString StringList::valueFromIndex(int index) const {
    const QString& s = at(index);
    const qsizetype p = s.indexOf(nameValueSeparator_);
    return p >= 0 ? s.mid(p + 1) : QString();
}

QString StringList::value(const QString& name) const {
    const int i = indexOfName(name);
    // A name that is absent and one with an empty value both give an empty string.
    return i >= 0 ? valueFromIndex(i) : QString();
}

void StringList::setValue(const QString& name, const QString& value) {
    const int i = indexOfName(name);
    // An empty value deletes the line, which cannot disturb the order and so works on a sorted
    // list; writing a value does not.
    if (value.isEmpty()) {
        if (i >= 0)
            removeAt(i);
        return;
    }
    if (sorted_)
        sortedListError();
    const QString line = name + nameValueSeparator_ + value;
    if (i >= 0)
        setString(i, line);
    else
        add(line);
}

QString StringList::text() const {
    QString r;
    // The last line gets its line end too, and setText does not read that as an extra empty line.
    for (const Item& item : items_)
        r += item.string + QStringLiteral("\r\n");
    return r;
}

void StringList::setText(const QString& text) {
    clear();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] != QChar(0)) {
        const qsizetype start = i;
        while (i < n && text[i] != QChar(0) && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        add(text.mid(start, i - start));
        // CR, LF and the pair CR LF each end one line, so "a", CR LF, CR LF, "b" gives a, an empty
        // line and b. Reading stops at a NUL.
        if (i < n && text[i] == u'\r')
            ++i;
        if (i < n && text[i] == u'\n')
            ++i;
    }
}

QString StringList::delimitedText() const {
    return joinDelimited(delimiter_, quoteChar_);
}

void StringList::setDelimitedText(const QString& text) {
    splitDelimited(text, delimiter_, quoteChar_);
}

QString StringList::commaText() const {
    return joinDelimited(u',', u'"');
}

void StringList::setCommaText(const QString& text) {
    splitDelimited(text, u',', u'"');
}

QString StringList::joinDelimited(QChar delimiter, QChar quoteChar) const {
    // A lone empty string is written as two quotes, because an empty text would read back as no
    // items.
    if (count() == 1 && items_[0].string.isEmpty())
        return QString(quoteChar) + quoteChar;
    QString r;
    for (int i = 0; i < count(); ++i) {
        const QString& s = items_[size_t(i)].string;
        // Blanks and control characters force quotes as well, since splitDelimited ends an
        // unquoted item at them. With comma and double quote, the items a, b c and d"e become a,"b
        // c","d""e".
        const bool quote = std::any_of(s.begin(), s.end(), [&](QChar c) {
            return c.unicode() <= u' ' || c == quoteChar || c == delimiter;
        });
        if (i > 0)
            r += delimiter;
        if (quote) {
            QString q = s;
            q.replace(quoteChar, QString(quoteChar) + quoteChar);
            r += quoteChar + q + quoteChar;
        } else {
            r += s;
        }
    }
    return r;
}

void StringList::splitDelimited(const QString& text, QChar delimiter, QChar quoteChar) {
    clear();
    // The text ends at its first NUL, as a null-terminated text would.
    const qsizetype nul = text.indexOf(QChar(0));
    const QString t = nul >= 0 ? text.left(nul) : text;
    const qsizetype n = t.size();
    // False past the end, so the skipping loops stop there without a check of their own.
    auto blank = [&](qsizetype i) { return i < n && t[i].unicode() >= 1 && t[i].unicode() <= u' '; };
    qsizetype i = 0;
    while (blank(i))
        ++i;
    while (i < n) {
        QString s;
        if (t[i] == quoteChar) {
            ++i;
            while (i < n) {
                if (t[i] == quoteChar) {
                    // A doubled quote stands for one quote character and the item goes on; a
                    // single one closes it. An item never closed runs to the end of the text.
                    if (i + 1 < n && t[i + 1] == quoteChar) {
                        s += quoteChar;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                s += t[i++];
            }
        } else {
            const qsizetype start = i;
            // A blank ends an unquoted item just as the delimiter does: "a b,c" gives three items.
            while (i < n && t[i].unicode() > u' ' && t[i] != delimiter)
                ++i;
            s = t.mid(start, i - start);
        }
        add(s);
        while (blank(i))
            ++i;
        if (i < n && t[i] == delimiter) {
            // A delimiter as the very last character is followed by one more, empty item, which
            // the outer loop would not reach: "a," gives a and an empty string.
            if (i + 1 == n)
                add(QString());
            do
                ++i;
            while (blank(i));
        }
    }
}

QStringList StringList::toStringList() const {
    QStringList r;
    r.reserve(count());
    for (const Item& item : items_)
        r << item.string;
    return r;
}

}  // namespace rtl
