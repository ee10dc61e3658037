// A CDX compound index file: a file header that is itself a tag (the tag directory, whose keys are tag
// names and whose record numbers are the offsets of the tags' headers), a 1024-byte header for each tag,
// and 512-byte tree pages. Freed pages form a list whose head sits in the file header and are handed out
// again before the file grows. The header's change counter moves on each shared write, so other users
// drop what they cached.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/index/CdxNode.h"
#include "platform/xbase/index/IndexFile.h"
#include "platform/xbase/index/IndexTag.h"
#include "platform/xbase/index/PageCache.h"

namespace xbase {

class CdxFile;

class CdxTag final : public IndexTag {
  public:
    CdxTag(CdxFile& file, uint32_t headerOffset);

    const TagDefinition& definition() const override { return def_; }
    const KeyFormat& keyFormat() const override { return format_; }
    void setKeyType(KeyType type) override;
    const std::string& fileName() const override;
    IndexFile& indexFile() override;
    uint32_t headerOffset() const { return header_; }
    // Keys of the tag are upper-cased before they are stored (a flag other writers may set).
    bool caseInsensitive() const { return caseInsensitive_; }

    void clear() override;
    void build(SortedKeySource& source, const BuildProgress& progress = {}) override;
    uint64_t verify() override;
    // Along the chain of leaves from the range's first entry: no descent an entry.
    uint64_t count(const KeyRange& range = {}) override;

  protected:
    bool physicallyAscending() const override { return true; }
    std::optional<KeyEntry> firstWhere(const EntryTest& test) override;
    std::optional<KeyEntry> lastWhereNot(const EntryTest& test) override;

  private:
    friend class CdxFile;
    struct Step {
        uint32_t page;
        size_t index;
    };
    struct Spot {
        uint32_t leaf;
        size_t index;  // may equal the leaf's size: past its last entry
    };

    char fill() const { return cdxFillByte(format_.type); }
    void loadHeader();
    void ensureHeader();
    void writeHeader(unsigned char* buffer) const;
    uint32_t root();
    void setRoot(uint32_t page);
    // The leaf spot of the first entry passing the test; with `path`, the interior steps taken to it.
    Spot locate(const EntryTest& test, std::vector<Step>* path = nullptr);
    bool insertEntry(std::string_view key, uint32_t rec) override;
    bool removeEntry(std::string_view key, uint32_t rec) override;
    void settleAfterInsert(std::vector<Step>& path, uint32_t page, bool appending);
    void settleAfterRemove(std::vector<Step>& path, uint32_t page);
    size_t chooseSplit(const CdxNode& node, bool appending) const;
    void unlinkSiblings(const CdxNode& node);
    bool nodeSmall(const CdxNode& node) const;
    void freeTree();
    uint64_t verifyPage(uint32_t page, int depth, int& leafDepth, const KeyEntry* lower,
                        const KeyEntry* upper, std::vector<std::vector<uint32_t>>& levels);

    CdxFile& file_;
    uint32_t header_;
    TagDefinition def_;
    KeyFormat format_;
    uint32_t root_ = 0;
    bool headerLoaded_ = false;
    bool rootDirty_ = false;
    bool caseInsensitive_ = false;
};

class CdxFile final : public IndexFile {
  public:
    // Opens an existing file; throws IndexError when it is not a CDX file or is damaged.
    static std::unique_ptr<CdxFile> open(const std::string& path, IndexOpenMode mode);
    // Creates an empty compound file in place of whatever is at the path.
    static std::unique_ptr<CdxFile> create(const std::string& path, IndexOpenMode mode);
    ~CdxFile() override;

    // Tags in creation order (the order of their headers in the file).
    size_t tagCount();
    CdxTag& tagAt(size_t i);
    CdxTag* findTag(std::string_view name);
    std::vector<std::string> tagNames();
    // A new, empty tag; one of the same name is replaced (its header keeps its place).
    CdxTag& addTag(const TagDefinition& definition, const KeyFormat& format);

  private:
    friend class CdxTag;
    CdxFile(const std::string& path, IndexOpenMode mode, bool create);

    std::string readChangeToken() override;
    void dropCaches() override;
    void scopeStarted() override;
    void beginChanges() override;
    void writeChanges() override;
    void discardChanges() override;

    void initialiseNew();
    void readFileHeader();
    void loadTags();
    void ensureTags();

    const CdxNode& node(uint32_t page, const CdxTag& tag);
    CdxNode& changeNode(uint32_t page, const CdxTag& tag);
    uint32_t addNode(CdxNode&& node, const CdxTag& tag);
    uint32_t allocatePage(const CdxTag& tag);
    void freePage(uint32_t page);
    // Pages a build writes straight to the file, in runs of adjacent pages.
    void queueBuiltPage(uint32_t page, const unsigned char* bytes);
    void flushBuiltPages();
    void checkPageOffset(uint32_t page, const CdxTag& tag) const;

    std::unique_ptr<CdxTag> directory_;
    std::vector<std::unique_ptr<CdxTag>> tags_;  // by header offset
    std::vector<std::unique_ptr<CdxTag>> retired_;
    bool tagsLoaded_ = false;

    uint32_t freeHead_ = 0;
    uint32_t counter_ = 0;
    bool headerDirty_ = false;
    bool layoutKnown_ = false;  // free list and end of file as last read, valid while nobody else writes
    uint64_t endOfFile_ = 0;

    PageCache<CdxNode, kCdxPageSize> nodes_;
    void forgetNodes();
    std::set<uint32_t> dirty_;
    std::map<uint32_t, uint32_t> freed_;  // page -> next free page, to be written
    std::set<CdxTag*> dirtyHeaders_;
    // Pages a build writes straight to the file come in file order: they wait as one run of adjacent
    // pages from builtStart_.
    std::string builtRun_;
    uint32_t builtStart_ = 0;
};

}  // namespace xbase
