// Records read at random from a table nobody else can change (an exclusive open), kept in blocks of
// neighbouring records, so a seek that lands on a record read before costs no system call. The blocks
// live in slots of one area of a fixed size, a block in the slot its number gives, so finding one is an
// index and a compare, and a block read later takes the slot of an older one: the memory held does not
// grow with the table. The area of a cache that ends is kept for the next one (one area at most): its
// pages are the process's already, where fresh ones cost the system a fault and a zeroed page each on
// first touch, more than the reads that fill them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace xbase {

class RecordCache {
  public:
    static constexpr size_t kBlockBytes = 16384;
    static constexpr size_t kBudgetBytes = 32u * 1024 * 1024;

    RecordCache() = default;
    ~RecordCache();
    RecordCache(const RecordCache&) = delete;
    RecordCache& operator=(const RecordCache&) = delete;

    void setRecordLength(size_t length);
    // Copies record recNo into dst when a block holds it.
    bool get(uint32_t recNo, char* dst) const;
    // The first record of the block that recNo belongs to, and the number of records a block spans.
    uint32_t blockFirst(uint32_t recNo) const { return (recNo - 1) / perBlock_ * perBlock_ + 1; }
    uint32_t perBlock() const { return perBlock_; }
    // Room for `count` records from `first` (a block's first record), to be filled by the caller.
    char* store(uint32_t first, uint32_t count);
    // A record written to the file: a block that holds it holds the new bytes.
    void update(uint32_t recNo, const char* bytes);
    void clear();

  private:
    // Where record recNo's bytes are held, or nullptr.
    char* find(uint32_t recNo) const;
    void releaseArea();

    size_t length_ = 1;
    uint32_t perBlock_ = 1;
    size_t stride_ = 1;  // bytes of a slot: a block's records
    uint32_t slots_ = 1;
    // By slot: the block number held plus one (0: none) and its records read. The area (kBudgetBytes)
    // is taken with the first block stored, and its pages only as blocks fill them.
    std::vector<uint32_t> block_, count_;
    std::unique_ptr<char[]> area_;
};

}  // namespace xbase
