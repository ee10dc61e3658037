#include "platform/xbase/index/SortMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <utility>

namespace xbase {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t roundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

}  // namespace

SortMemory::SortMemory(size_t bytes) {
    if (bytes == 0)
        return;
    const bool huge = bytes >= kHugePage;
    const size_t size = roundUp(bytes, huge ? kHugePage : static_cast<size_t>(::sysconf(_SC_PAGESIZE)));
    // Huge pages need an aligned start: map one more huge page and give back what lies outside.
    const size_t span = huge ? size + kHugePage : size;
    void* p = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    char* start = static_cast<char*>(p);
    if (huge) {
        char* aligned = start + (roundUp(reinterpret_cast<uintptr_t>(start), kHugePage) -
                                 reinterpret_cast<uintptr_t>(start));
        if (aligned > start)
            ::munmap(start, static_cast<size_t>(aligned - start));
        if (char* end = aligned + size; end < start + span)
            ::munmap(end, static_cast<size_t>(start + span - end));
        start = aligned;
        // Only a hint: where the system has no huge pages the memory works the same in small ones.
        ::madvise(start, size, MADV_HUGEPAGE);
    }
    data_ = start;
    size_ = size;
}

SortMemory::~SortMemory() {
    if (data_)
        ::munmap(data_, size_);
}

SortMemory::SortMemory(SortMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

SortMemory& SortMemory::operator=(SortMemory&& other) noexcept {
    if (this != &other) {
        if (data_)
            ::munmap(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

}  // namespace xbase
