// The decoded pages of one index file, by their offset: a table with a place for every page of the file,
// so finding one is an index into it rather than a search. A node keeps its address until it is erased or
// the cache is cleared (callers hold references across other lookups).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace xbase {

template <class Node, uint32_t PageSize>
class PageCache {
  public:
    // nullptr when the page is not held.
    Node* find(uint32_t page) const {
        const size_t i = page / PageSize;
        return i < slots_.size() ? slots_[i].get() : nullptr;
    }
    // Holds the node for the page, in place of any held before.
    Node& put(uint32_t page, Node&& node) {
        const size_t i = page / PageSize;
        if (i >= slots_.size())
            slots_.resize(i + 1);
        if (!slots_[i]) {
            slots_[i] = std::make_unique<Node>(std::move(node));
            ++count_;
        } else {
            *slots_[i] = std::move(node);
        }
        return *slots_[i];
    }
    void erase(uint32_t page) {
        const size_t i = page / PageSize;
        if (i < slots_.size() && slots_[i]) {
            slots_[i].reset();
            --count_;
        }
    }
    void clear() {
        slots_.clear();
        count_ = 0;
    }
    size_t size() const { return count_; }

  private:
    std::vector<std::unique_ptr<Node>> slots_;
    size_t count_ = 0;
};

}  // namespace xbase
