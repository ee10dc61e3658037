// An NTX index file: one order per file, a 1024-byte header and 1024-byte pages of a B-tree whose
// interior keys are entries too (child 0, key 0, child 1, ..., key n-1, child n). Each page lists its item
// slots through an offset table, so inserts and deletes reorder the table. A descending index keeps its
// keys in descending order on disk. The header's version moves on every shared write, so other users drop
// what they cached.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/xbase/index/IndexFile.h"
#include "platform/xbase/index/IndexTag.h"
#include "platform/xbase/index/PageCache.h"

namespace xbase {

inline constexpr uint32_t kNtxPageSize = 1024;
inline constexpr int kNtxMaxKeyLength = 256;

struct NtxNode {
    int keyLength = 0;
    std::string keys;
    std::vector<uint32_t> recs;
    std::vector<uint32_t> children;  // size() + 1 entries; all 0 in a leaf

    size_t size() const { return recs.size(); }
    bool isLeaf() const { return children.empty() || children[0] == 0; }
    std::string_view key(size_t i) const {
        return std::string_view(keys).substr(i * static_cast<size_t>(keyLength),
                                             static_cast<size_t>(keyLength));
    }
    // Inserts entry i with the child to its right.
    void insert(size_t i, std::string_view key, uint32_t rec, uint32_t rightChild);
    // Removes entry i and the child to its right.
    void erase(size_t i);
};

class NtxIndex final : public IndexFile, public IndexTag {
  public:
    static std::unique_ptr<NtxIndex> open(const std::string& path, IndexOpenMode mode);
    // A new, empty index in place of whatever is at the path.
    static std::unique_ptr<NtxIndex> create(const std::string& path, IndexOpenMode mode,
                                            const TagDefinition& definition, const KeyFormat& format);
    ~NtxIndex() override;

    const TagDefinition& definition() const override { return def_; }
    const KeyFormat& keyFormat() const override { return format_; }
    void setKeyType(KeyType type) override { format_.type = type; }
    const std::string& fileName() const override { return IndexFile::fileName(); }
    IndexFile& indexFile() override { return *this; }
    int maxItems() const { return maxItems_; }

    void clear() override;
    void build(SortedKeySource& source, const BuildProgress& progress = {}) override;
    uint64_t verify() override;

  protected:
    bool physicallyAscending() const override { return !def_.descending; }
    std::optional<KeyEntry> firstWhere(const EntryTest& test) override;
    std::optional<KeyEntry> lastWhereNot(const EntryTest& test) override;

  private:
    struct Step {
        uint32_t page;
        size_t index;
    };
    NtxIndex(const std::string& path, IndexOpenMode mode, bool create);
    // From the root down: the first entry in file order that passes the test (passing), or the last one
    // that does not; interior entries are entries too, so it may lie on any level.
    std::optional<KeyEntry> descend(const EntryTest& test, bool passing);

    std::string readChangeToken() override;
    void dropCaches() override;
    void scopeStarted() override;
    void beginChanges() override;
    void writeChanges() override;
    void discardChanges() override;

    void readHeader();
    void writeHeader(unsigned char* header) const;
    // The order entries are kept in on disk.
    int comparePhysical(std::string_view keyA, uint32_t recA, std::string_view keyB, uint32_t recB) const;
    size_t firstNotBelow(const NtxNode& n, std::string_view key, uint32_t rec) const;
    const NtxNode& node(uint32_t page);
    NtxNode& changeNode(uint32_t page);
    uint32_t addNode(NtxNode&& node);
    uint32_t allocatePage();
    void freePage(uint32_t page);
    NtxNode decode(const unsigned char* page, uint32_t offset) const;
    void encode(const NtxNode& node, unsigned char* page) const;
    bool insertEntry(std::string_view key, uint32_t rec) override;
    bool removeEntry(std::string_view key, uint32_t rec) override;
    void rebalance(std::vector<Step>& path, uint32_t page);
    void freeTree();
    uint32_t buildSubtree(SortedKeySource& source, uint64_t count, int height, uint64_t& done,
                          const BuildProgress& progress);
    uint64_t verifyPage(uint32_t page, int depth, int& leafDepth, const KeyEntry* lower,
                        const KeyEntry* upper);
    void queueWrite(uint32_t page, const unsigned char* bytes);

    TagDefinition def_;
    KeyFormat format_;
    uint16_t signature_ = 6;
    uint16_t version_ = 0;
    uint32_t root_ = 0;
    uint32_t free_ = 0;
    int maxItems_ = 0;
    bool headerDirty_ = false;
    bool headerStale_ = false;
    bool layoutKnown_ = false;
    uint64_t endOfFile_ = 0;

    PageCache<NtxNode, kNtxPageSize> nodes_;
    std::set<uint32_t> dirty_;
    std::map<uint32_t, uint32_t> freed_;  // page -> next free page
    std::map<uint32_t, std::string> built_;
};

// The largest number of keys in a page for a key length.
int ntxMaxItems(int keyLength);

}  // namespace xbase
