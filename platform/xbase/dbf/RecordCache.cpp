/*
 * Serves single records from a direct-mapped block cache and passes its memory on between
 * instances. A reader tries get() first; on a miss it calls store(), fills the returned room
 * itself and asks again. setRecordLength() fixes the geometry and drops what was held, so it comes
 * before the first store(). Only the spare area is shared between caches, under its mutex.
 */
#include "platform/xbase/dbf/RecordCache.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace xbase {

namespace {

// The area of the cache that ended last.
std::mutex spareLock;
std::unique_ptr<char[]> spareArea;

std::unique_ptr<char[]> takeArea() {
    {
        std::lock_guard<std::mutex> hold(spareLock);
        if (spareArea)
            return std::move(spareArea);
    }
    return std::unique_ptr<char[]>(new char[RecordCache::kBudgetBytes]);
}

}  // namespace

RecordCache::~RecordCache() {
    releaseArea();
}

void RecordCache::releaseArea() {
    if (!area_)
        return;
    std::lock_guard<std::mutex> hold(spareLock);
    if (!spareArea)
        spareArea = std::move(area_);
    area_.reset();
}

void RecordCache::setRecordLength(size_t length) {
    length_ = std::max<size_t>(length, 1);
    // Records of 100 bytes give 163 per block, a stride of 16300 and 2058 slots; one longer than
    // kBlockBytes gets a block to itself.
    perBlock_ = static_cast<uint32_t>(std::max<size_t>(1, kBlockBytes / length_));
    stride_ = size_t(perBlock_) * length_;
    slots_ = static_cast<uint32_t>(std::max<size_t>(1, kBudgetBytes / stride_));
    block_.clear();
    count_.clear();
    releaseArea();
}

char* RecordCache::find(uint32_t recNo) const {
    if (recNo < 1 || block_.empty())
        return nullptr;
    // With 163 per block, record 400 is index 73 of block 2.
    const uint32_t block = (recNo - 1) / perBlock_;
    const uint32_t slot = block % slots_;
    const uint32_t index = (recNo - 1) % perBlock_;
    // An index past the count: the block was read where the file ended.
    if (block_[slot] != block + 1 || index >= count_[slot])
        return nullptr;
    return area_.get() + size_t(slot) * stride_ + size_t(index) * length_;
}

bool RecordCache::get(uint32_t recNo, char* dst) const {
    const char* held = find(recNo);
    if (!held)
        return false;
    std::memcpy(dst, held, length_);
    return true;
}

char* RecordCache::store(uint32_t first, uint32_t count) {
    if (block_.empty()) {
        block_.assign(slots_, 0);
        count_.assign(slots_, 0);
        area_ = takeArea();
    }
    const uint32_t block = (first - 1) / perBlock_;
    const uint32_t slot = block % slots_;
    // The slot counts as held before the caller fills it: after a short read the caller must
    // clear(), or get() would return stale bytes.
    block_[slot] = block + 1;
    count_[slot] = std::min(count, perBlock_);
    return area_.get() + size_t(slot) * stride_;
}

void RecordCache::update(uint32_t recNo, const char* bytes) {
    if (char* held = find(recNo))
        std::memcpy(held, bytes, length_);
}

void RecordCache::clear() {
    // find() looks for block + 1, never 0, so zeroed tags miss while the area stays for reuse.
    std::fill(block_.begin(), block_.end(), 0u);
}

}  // namespace xbase
