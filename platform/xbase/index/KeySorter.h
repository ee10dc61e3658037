// Sorts the (key, record) pairs of a tag build. Pairs are kept as the key followed by the big-endian record
// number, so one byte compare orders them by key and then record. Up to the memory budget they are sorted
// in memory; beyond it each full buffer is sorted and written to a temporary run file (unlinked at once, so
// nothing is left behind), and the runs are merged while the tag is written. A buffer is sorted by a radix
// sort of (eight key bytes, position) items, byte by byte from the front, reading further key bytes only
// for items whose leading bytes are equal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/index/IndexTag.h"
#include "platform/xbase/index/SortMemory.h"

namespace xbase {

class KeySorter final : public SortedKeySource {
  public:
    static constexpr size_t kDefaultBudget = size_t{64} << 20;

    // unique: of equal keys only the one with the lowest record number is kept. descending: the pairs come
    // out in the opposite order (for files that keep a descending order on disk).
    KeySorter(int keyLength, bool unique, bool descending = false, size_t memoryBudget = kDefaultBudget,
              std::string tempFolder = {});
    ~KeySorter() override;

    // Takes room for this many pairs at once (up to the memory budget), so adding does not grow and copy
    // the buffer.
    void reserve(uint64_t pairs);
    void add(std::string_view key, uint32_t rec);
    // Ends adding; next() then gives the pairs in order.
    void finish();

    bool next(std::string& key, uint32_t& rec) override;
    uint64_t count() const override { return count_; }
    uint32_t maxRecord() const override { return maxRec_; }
    // How many runs went to disk (0 when everything fitted in memory).
    size_t runCount() const { return runs_.size(); }

  private:
    struct Run;
    struct Item {
        uint64_t prefix;
        uint32_t pos;
    };
    void makeRoom();
    void sortBuffer();
    void radixSort(Item* items, size_t n, size_t depth);
    // The buffer's record at sorted place i, with a record further on fetched into the cache meanwhile.
    const char* sortedRecord(size_t i) const;
    void spillRun();
    int openTempFile() const;
    void writeOut(int fd, std::vector<char>& out) const;
    void refill(Run& run);
    bool runAbove(size_t a, size_t b) const;
    void startMerge();
    // The next pair of the merge of the runs, or null at the end.
    const char* nextMerged();
    [[noreturn]] void fail(const std::string& detail) const;

    size_t keyLength_;
    size_t recordSize_;
    bool unique_;
    bool descending_;
    size_t maxRecords_;
    std::string tempFolder_;
    SortMemory records_;  // the pairs added since the last run, recordSize_ bytes each
    size_t held_ = 0;     // how many
    SortMemory itemMemory_;
    Item* items_ = nullptr;    // the held pairs in sorted order
    Item* scratch_ = nullptr;  // the radix sort's second array
    size_t itemCount_ = 0;
    size_t cursor_ = 0;
    uint64_t count_ = 0;
    uint32_t maxRec_ = 0;
    bool finished_ = false;
    std::vector<std::unique_ptr<Run>> runs_;
    std::vector<size_t> heap_;
    std::string current_;
};

}  // namespace xbase
