// Memory for the arrays of a key sort, taken from the system in one mapping and, when it is large, in huge
// pages where the system gives them: fresh memory costs a page fault on first touch every 4 KiB, and in a
// virtual machine those faults were most of the time a tag build took. Large mappings a sort gives back
// are kept, up to a fixed total, for the next sort to take.
#pragma once

#include <cstddef>

namespace xbase {

class SortMemory {
  public:
    SortMemory() = default;
    // At least `bytes` bytes, their contents undefined. Throws std::bad_alloc when the system has none.
    explicit SortMemory(size_t bytes);
    ~SortMemory();
    SortMemory(SortMemory&& other) noexcept;
    SortMemory& operator=(SortMemory&& other) noexcept;
    SortMemory(const SortMemory&) = delete;
    SortMemory& operator=(const SortMemory&) = delete;

    char* data() const { return data_; }
    size_t size() const { return size_; }

  private:
    char* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace xbase
