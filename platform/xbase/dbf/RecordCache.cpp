#include "platform/xbase/dbf/RecordCache.h"

#include <algorithm>
#include <cstring>

namespace xbase {

void RecordCache::setRecordLength(size_t length) {
    clear();
    length_ = std::max<size_t>(length, 1);
    perBlock_ = static_cast<uint32_t>(std::max<size_t>(1, kBlockBytes / length_));
}

bool RecordCache::get(uint32_t recNo, char* dst) const {
    if (recNo < 1)
        return false;
    const auto it = blocks_.find((recNo - 1) / perBlock_);
    if (it == blocks_.end())
        return false;
    const uint32_t index = (recNo - 1) % perBlock_;
    if (index >= it->second.count)
        return false;  // past the end of the file when the block was read
    std::memcpy(dst, it->second.bytes.data() + size_t(index) * length_, length_);
    return true;
}

char* RecordCache::store(uint32_t first, uint32_t count) {
    const size_t bytes = size_t(count) * length_;
    if (held_ + bytes > kBudgetBytes)
        clear();
    Block& block = blocks_[(first - 1) / perBlock_];
    held_ = held_ - block.bytes.size() + bytes;
    block.bytes.resize(bytes);
    block.count = count;
    return block.bytes.data();
}

void RecordCache::update(uint32_t recNo, const char* bytes) {
    if (blocks_.empty() || recNo < 1)
        return;
    const auto it = blocks_.find((recNo - 1) / perBlock_);
    if (it == blocks_.end())
        return;
    const uint32_t index = (recNo - 1) % perBlock_;
    if (index < it->second.count)
        std::memcpy(it->second.bytes.data() + size_t(index) * length_, bytes, length_);
}

void RecordCache::clear() {
    blocks_.clear();
    held_ = 0;
}

}  // namespace xbase
