// One order of a table's records kept in an index file: a CDX tag or an NTX file. Entries are a key (bytes
// of the tag's key length) and a record number, sorted by key and then by record number. The calls here walk
// that order as the user sees it (a descending tag backwards), within an optional range of key prefixes
// (the scope), and seek keys; the formats supply the tree underneath.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/index/Bytes.h"
#include "platform/xbase/index/IndexFile.h"
#include "platform/xbase/index/KeyCodec.h"

namespace xbase {

struct KeyEntry {
    std::string key;
    uint32_t rec = 0;
    bool operator==(const KeyEntry&) const = default;
};

// The first entry of a page (key(i), recs[i], size()) for which a test that is false for a leading run
// of the entries and true after it is true; size() when none. The test is given where the record number
// is, which it reads only when the keys are equal: a seek's binary search then reads no record number.
template <class Node, class Test>
size_t firstPassing(const Node& n, const Test& test) {
    size_t lo = 0, hi = n.size();
    const uint32_t* recs = n.recs.data();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (test(n.key(mid), recs + mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Order of entries: key bytes unsigned, then record number.
int compareEntries(std::string_view keyA, uint32_t recA, std::string_view keyB, uint32_t recB);

// The key's first prefix.size() bytes against the prefix (a key shorter than it is below it): below,
// equal to or above 0. Inline, since a seek makes it at every step of its binary searches.
inline int comparePrefix(std::string_view key, std::string_view prefix) {
    const size_t n = key.size() < prefix.size() ? key.size() : prefix.size();
    const int c = bytes::compare(key.data(), prefix.data(), n);
    if (c != 0)
        return c;
    return key.size() < prefix.size() ? -1 : 0;
}

struct TagDefinition {
    std::string name;
    std::string keyExpression;
    std::string forExpression;
    bool unique = false;
    bool descending = false;
};

struct KeyFormat {
    KeyType type = KeyType::Character;
    int length = 0;
    int decimals = 0;
};

// Inclusive bounds on key prefixes: an entry is inside when its first low.size() bytes are not below low
// and its first high.size() bytes are not above high. An absent bound is open.
struct KeyRange {
    std::optional<std::string> low;
    std::optional<std::string> high;
    bool contains(std::string_view key) const;
    bool belowLow(std::string_view key) const;
    bool aboveHigh(std::string_view key) const;
};

// Keys in entry order, as a build reads them.
class SortedKeySource {
  public:
    virtual ~SortedKeySource() = default;
    virtual bool next(std::string& key, uint32_t& rec) = 0;
    // How many entries next() gives in all.
    virtual uint64_t count() const = 0;
    virtual uint32_t maxRecord() const = 0;
};

// Called now and then while a tag is written, with the entries written so far.
using BuildProgress = std::function<void(uint64_t written)>;

class IndexTag {
  public:
    virtual ~IndexTag() = default;

    virtual const TagDefinition& definition() const = 0;
    virtual const KeyFormat& keyFormat() const = 0;
    // CDX files do not record the key type, yet reading their leaves needs it: the opener says it.
    virtual void setKeyType(KeyType type) = 0;
    virtual const std::string& fileName() const = 0;
    // The file that holds the tag (several calls may share one of its scopes).
    virtual IndexFile& indexFile() = 0;

    const std::string& name() const { return definition().name; }
    int keyLength() const { return keyFormat().length; }
    // A build reads its keys in descending order (a KeySorter made descending) when this is true.
    bool buildsDescending() const { return !physicallyAscending(); }

    std::optional<KeyEntry> first(const KeyRange& range = {});
    std::optional<KeyEntry> last(const KeyRange& range = {});
    // The entries after and before a position, which need not be in the tag any more.
    std::optional<KeyEntry> next(const KeyEntry& from, const KeyRange& range = {});
    std::optional<KeyEntry> prev(const KeyEntry& from, const KeyRange& range = {});

    struct SeekResult {
        std::optional<KeyEntry> entry;  // where a soft seek lands; none = end of file
        bool found = false;
    };
    // key may be shorter than the key length (a prefix of a character key). found: the entry's key starts
    // with it. Otherwise entry is the next one in the order, if any.
    SeekResult seek(std::string_view key, const KeyRange& range = {});
    bool contains(std::string_view key, uint32_t rec);
    // How many entries lie within the range, read from the index alone.
    virtual uint64_t count(const KeyRange& range = {});
    // The first entry (lowest record number) with exactly this key.
    std::optional<KeyEntry> findKey(std::string_view key);

    // false when the entry was there already (insert) or was not there (remove). A unique tag keeps one
    // entry a key, the one with the lowest record number.
    bool insert(std::string_view key, uint32_t rec);
    bool remove(std::string_view key, uint32_t rec);
    virtual void clear() = 0;
    // Replaces every entry with those of the source (unique tags keep the first of equal keys).
    virtual void build(SortedKeySource& source, const BuildProgress& progress = {}) = 0;
    // Walks the whole tree and checks its structure; throws IndexError when it is damaged. Returns the
    // number of entries.
    virtual uint64_t verify() = 0;

  protected:
    // A position among the entries: a key prefix and a record number. side < 0 puts the probe before
    // every record number of the key, side > 0 after all of them.
    struct Probe {
        std::string_view key;
        uint32_t rec = 0;
        int side = 0;
    };
    // A test on entries: above (or below) the probe, counting equal ones when orEqual.
    struct EntryTest {
        Probe probe;
        bool above = true;
        bool orEqual = false;
        bool operator()(std::string_view key, const uint32_t* rec) const {
            const int c = compareToProbe(key, rec, probe);
            return above ? (c > 0 || (orEqual && c == 0)) : (c < 0 || (orEqual && c == 0));
        }
    };

    // The tree's own insert and delete of one entry, inside the caller's write scope.
    virtual bool insertEntry(std::string_view key, uint32_t rec) = 0;
    virtual bool removeEntry(std::string_view key, uint32_t rec) = 0;
    // Whether the file keeps entries in value order (CDX always; NTX unless descending).
    virtual bool physicallyAscending() const = 0;
    // The first entry in file order for which test is true, and the last one for which it is false. The
    // test is false for a leading run of the file order and true after it.
    virtual std::optional<KeyEntry> firstWhere(const EntryTest& test) = 0;
    virtual std::optional<KeyEntry> lastWhereNot(const EntryTest& test) = 0;

    static int compareToProbe(std::string_view key, const uint32_t* rec, const Probe& probe) {
        const int c = comparePrefix(key, probe.key);
        if (c != 0)
            return c;
        if (probe.side != 0)
            return probe.side < 0 ? 1 : -1;
        return *rec < probe.rec ? -1 : (*rec > probe.rec ? 1 : 0);
    }

  private:
    // In value order: the lowest entry at or above the probe, the highest at or below it.
    std::optional<KeyEntry> lowestAbove(const Probe& probe, bool inclusive);
    std::optional<KeyEntry> highestBelow(const Probe& probe, bool inclusive);
    std::optional<KeyEntry> ascendingFirst(const KeyRange& range);
    std::optional<KeyEntry> ascendingLast(const KeyRange& range);
    std::optional<KeyEntry> ascendingNext(const KeyEntry& from, const KeyRange& range);
    std::optional<KeyEntry> ascendingPrev(const KeyEntry& from, const KeyRange& range);
};

}  // namespace xbase
