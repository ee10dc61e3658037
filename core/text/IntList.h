// Lists of integers for the program's bookkeeping: selected record numbers, goods item numbers,
// document kinds, archive slots. TIntList keeps its values in order and applies its duplicates rule
// when a value is added; TIntListComponent is the same list owned by a form or data module.
#pragma once

#include "platform/rtl/StringList.h"

#include <QObject>

#include <cstdint>
#include <vector>

class TIntList {
  public:
    TIntList() = default;
    virtual ~TIntList() { TIntList::Clear(); }

    // Appends the value and answers its index. A value already present: with dupIgnore nothing is added
    // and the answer is -1; with dupError an rtl::ListError with an empty message; otherwise it is added.
    int Add(int32_t value);
    // Add of each of other's values, first to last.
    void AddItems(const TIntList& other);
    // No duplicates check. Index 0 to Count(); any other raises the list index error.
    void Insert(int index, int32_t value);
    int IndexOf(int32_t value) const;
    int32_t GetItem(int index) const;
    void SetItem(int index, int32_t value);  // no duplicates check
    // An index outside the list is ignored.
    void Delete(int index);
    virtual void Clear();
    int Count() const { return int(items_.size()); }

    rtl::Duplicates Duplicates = rtl::dupAccept;

  private:
    std::vector<int32_t> items_;
};

class TIntListComponent : public QObject {
    Q_OBJECT
  public:
    // The owner frees the component with its list.
    explicit TIntListComponent(QObject* owner);

    int Add(int32_t value) { return list_.Add(value); }
    void Insert(int index, int32_t value) { list_.Insert(index, value); }
    int IndexOf(int32_t value) const { return list_.IndexOf(value); }
    int32_t GetItem(int index) const { return list_.GetItem(index); }
    void SetItem(int index, int32_t value) { list_.SetItem(index, value); }
    void Delete(int index) { list_.Delete(index); }
    int GetCount() const { return list_.Count(); }

  private:
    TIntList list_;
};
