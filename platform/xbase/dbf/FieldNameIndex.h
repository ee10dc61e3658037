// The fields of a table by name. The documents look a field up by its name once for every value they
// read or write, hundreds of thousands of times a document, so a name is packed into two words,
// upper-cased a word at a time, and found in a small open-addressed table by comparing words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

class FieldNameIndex {
  public:
    // The names in field order; of equal names (in any case) the first is found.
    void assign(const std::vector<std::string>& names);
    // The index of the field of that name, in any case of ASCII letters and without blanks around it;
    // -1 when there is none.
    int find(std::string_view name) const;

  private:
    struct Key {
        uint64_t low = 0, high = 0;
        bool operator==(const Key&) const = default;
    };
    static constexpr size_t kKeyBytes = sizeof(Key);

    static bool keyOf(std::string_view name, Key& key);
    size_t slotOf(const Key& key) const;

    std::vector<Key> keys_;       // the fields' keys, in field order
    std::vector<int32_t> slots_;  // 1 + a field's index, 0 for a free slot; a power of two long
    // The name last asked for, as given, and its field: a caller working by names asks for a field's
    // number, type and contents one after the other.
    mutable char lastName_[kKeyBytes] = {};
    mutable size_t lastSize_ = 0;
    mutable int lastIndex_ = -1;
};

}  // namespace xbase
