/*
 * Keeps integers in a vector whose order is the caller's. The duplicates rule is applied through
 * Add alone, so Insert and SetItem can put in a value that Add would refuse.
 */
#include "core/text/IntList.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

int TIntList::Add(int32_t value) {
    // The search comes before the append, so a refused value leaves the list unchanged. With 5 and
    // 7 held, adding 7 under dupAccept answers 2.
    if (IndexOf(value) >= 0) {
        if (Duplicates == rtl::dupIgnore)
            return -1;
        if (Duplicates == rtl::dupError)
            throw rtl::ListError(QString());
    }
    items_.push_back(value);
    return Count() - 1;
}

void TIntList::AddItems(const TIntList& other) {
    // Counted once, so that adding a list to itself ends.
    const int n = other.Count();
    // Under dupError a value already present stops the loop, and those added before it stay.
    for (int i = 0; i < n; ++i)
        Add(other.items_[size_t(i)]);
}

void TIntList::Insert(int index, int32_t value) {
    // Count() itself is allowed and appends.
    if (index < 0 || index > Count())
        rtl::throwListIndexError(index);
    items_.insert(items_.begin() + index, value);
}

int TIntList::IndexOf(int32_t value) const {
    const auto it = std::find(items_.begin(), items_.end(), value);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

int32_t TIntList::GetItem(int index) const {
    if (index < 0 || index >= Count())
        rtl::throwListIndexError(index);
    return items_[size_t(index)];
}

void TIntList::SetItem(int index, int32_t value) {
    if (index < 0 || index >= Count())
        rtl::throwListIndexError(index);
    items_[size_t(index)] = value;
}

void TIntList::Delete(int index) {
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

void TIntList::Clear() {
    items_.clear();
}

TIntListComponent::TIntListComponent(QObject* owner) : QObject(owner) {}
