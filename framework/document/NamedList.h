// The ordered list under a page, a field and a multi-page document: names with an owned object each,
// looked up by the framework's name rule. A file may hold a name twice or an empty one; the list keeps
// them as read, and a look-up takes the first match. A position is a handle: it holds only until an
// entry before it is deleted or moved.
#pragma once

#include "framework/values/CompareNames.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace qor {

template <class T>
class NamedList {
  public:
    struct Entry {
        QString Name;
        std::unique_ptr<T> Object;
    };

    int Count() const { return int(entries_.size()); }
    bool InRange(int index) const { return index >= 0 && index < Count(); }

    // -1 when no entry has the name.
    int IndexOf(const QString& name) const {
        for (int i = 0; i < Count(); ++i)
            if (CompareNames(entries_[size_t(i)].Name, name))
                return i;
        return -1;
    }
    // Empty out of range.
    QString Name(int index) const { return InRange(index) ? entries_[size_t(index)].Name : QString(); }
    // nullptr out of range.
    T* At(int index) const { return InRange(index) ? entries_[size_t(index)].Object.get() : nullptr; }
    T* Find(const QString& name) const { return At(IndexOf(name)); }

    int Add(const QString& name, std::unique_ptr<T> object) {
        entries_.push_back(Entry{name, std::move(object)});
        return Count() - 1;
    }
    // Index 0 to Count.
    void Insert(int index, const QString& name, std::unique_ptr<T> object) {
        entries_.insert(entries_.begin() + index, Entry{name, std::move(object)});
    }
    // The entry's object freed and replaced.
    void SetObject(int index, std::unique_ptr<T> object) {
        entries_[size_t(index)].Object = std::move(object);
    }
    // Nothing out of range.
    void Delete(int index) {
        if (InRange(index))
            entries_.erase(entries_.begin() + index);
    }
    void Exchange(int a, int b) { std::swap(entries_[size_t(a)], entries_[size_t(b)]); }
    // The objects of two entries of two lists change places; the names stay.
    void SwapObject(int index, NamedList& other, int otherIndex) {
        std::swap(entries_[size_t(index)].Object, other.entries_[size_t(otherIndex)].Object);
    }
    void SetName(int index, const QString& name) { entries_[size_t(index)].Name = name; }
    // Frees the objects first to last, as the stored order promises.
    void Clear() {
        for (Entry& e : entries_)
            e.Object.reset();
        entries_.clear();
    }
    // Takes the other list's entries in place of its own.
    void TakeFrom(NamedList& other) {
        Clear();
        entries_ = std::move(other.entries_);
        other.entries_.clear();
    }

    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

}  // namespace qor
