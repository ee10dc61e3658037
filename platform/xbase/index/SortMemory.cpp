#include "platform/xbase/index/SortMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace xbase {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t roundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

// Large mappings a finished sort gave back, kept for the next one: a re-index builds tag after tag, and
// memory already touched costs no page faults, where fresh memory is zeroed by the system page by page.
// What is kept stays under a fixed cap, so the memory held does not grow with the tables.
constexpr size_t kSpareCap = size_t{64} << 20;

struct Spare {
    char* data;
    size_t size;
};

struct SparePool {
    std::mutex mutex;
    std::vector<Spare> spares;
    size_t held = 0;
};

SparePool& sparePool() {
    static SparePool* pool = new SparePool;  // never destroyed: sorts may end during the program's exit
    return *pool;
}

// A kept mapping of at least `size` bytes (the smallest such), or none.
Spare takeSpare(size_t size) {
    SparePool& pool = sparePool();
    std::lock_guard lock(pool.mutex);
    auto best = pool.spares.end();
    for (auto it = pool.spares.begin(); it != pool.spares.end(); ++it)
        if (it->size >= size && (best == pool.spares.end() || it->size < best->size))
            best = it;
    if (best == pool.spares.end())
        return {nullptr, 0};
    const Spare s = *best;
    pool.spares.erase(best);
    pool.held -= s.size;
    return s;
}

void release(char* data, size_t size) {
    if (!data)
        return;
    if (size >= kHugePage) {
        SparePool& pool = sparePool();
        std::lock_guard lock(pool.mutex);
        if (pool.held + size <= kSpareCap) {
            pool.spares.push_back({data, size});
            pool.held += size;
            return;
        }
    }
    ::munmap(data, size);
}

}  // namespace

SortMemory::SortMemory(size_t bytes) {
    if (bytes == 0)
        return;
    const bool huge = bytes >= kHugePage;
    const size_t size = roundUp(bytes, huge ? kHugePage : static_cast<size_t>(::sysconf(_SC_PAGESIZE)));
    if (huge) {
        if (const Spare s = takeSpare(size); s.data) {
            data_ = s.data;
            size_ = s.size;
            return;
        }
    }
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
    release(data_, size_);
}

SortMemory::SortMemory(SortMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

SortMemory& SortMemory::operator=(SortMemory&& other) noexcept {
    if (this != &other) {
        release(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

}  // namespace xbase
