// Records read at random from a table nobody else can change (an exclusive open), kept in blocks of
// neighbouring records, so a seek that lands on a record read before costs no system call. The blocks
// together stay under a fixed budget: past it they are all let go, so the memory held does not grow
// with the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace xbase {

class RecordCache {
  public:
    static constexpr size_t kBlockBytes = 4096;
    static constexpr size_t kBudgetBytes = 32u * 1024 * 1024;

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
    struct Block {
        std::vector<char> bytes;
        uint32_t count = 0;
    };
    size_t length_ = 1;
    uint32_t perBlock_ = 1;
    size_t held_ = 0;
    std::unordered_map<uint32_t, Block> blocks_;  // by block number
};

}  // namespace xbase
