// The pages of a CDX tag's tree in memory and on disk. Interior pages hold, for each child, the greatest
// entry of the child's subtree with uncompressed keys; leaves hold the entries themselves with the compact
// layout: a bit-packed (record, duplicate count, trailing count) per entry growing up from byte 24 and the
// key bytes that differ from the previous key growing down from byte 511.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

inline constexpr uint32_t kCdxPageSize = 512;
inline constexpr uint32_t kCdxNone = 0xFFFFFFFFu;
inline constexpr int kCdxMaxKeyLength = 240;

struct CdxNode {
    enum : uint16_t { kRoot = 1, kLeaf = 2 };

    uint16_t attributes = kLeaf;
    uint32_t left = kCdxNone;
    uint32_t right = kCdxNone;
    int keyLength = 0;
    char fill = ' ';                 // the tag's fill byte, which leaf compression drops at key ends
    std::string keys;                // size() * keyLength bytes, full keys
    std::vector<uint32_t> recs;      // record numbers (tag headers in the tag directory)
    std::vector<uint32_t> children;  // interior pages only

    bool isLeaf() const { return attributes & kLeaf; }
    bool isRoot() const { return attributes & kRoot; }
    size_t size() const { return recs.size(); }
    bool empty() const { return recs.empty(); }
    std::string_view key(size_t i) const {
        return std::string_view(keys).substr(i * static_cast<size_t>(keyLength),
                                             static_cast<size_t>(keyLength));
    }
    std::string_view lastKey() const { return key(size() - 1); }
    uint32_t lastRec() const { return recs.back(); }

    void insert(size_t i, std::string_view key, uint32_t rec, uint32_t child = 0);
    void erase(size_t i);
    void setEntry(size_t i, std::string_view key, uint32_t rec);
    // Moves the entries from i on to the end of other's (emptied) entries.
    void moveTailTo(size_t i, CdxNode& other);
    void append(const CdxNode& other);
    void prepend(const CdxNode& other);
};

// Why a page could not be read; the caller adds the file and tag.
struct CdxPageError {
    std::string detail;
};

int cdxInteriorCapacity(int keyLength);

// Decodes a page; throws CdxPageError when it breaks the layout (counts, masks, compression, order).
CdxNode decodeCdxNode(const unsigned char* page, int keyLength, char fill);

// The leaf bytes an entry list needs, from the pool of 488; more than 488 means it does not fit.
// minRecBytes: the bytes per entry a bulk build fixes for the whole tag.
size_t cdxLeafBytes(const CdxNode& leaf, int minRecBytes = 0);
bool cdxNodeFits(const CdxNode& node);
// Encodes a node; throws CdxPageError when it does not fit its page.
void encodeCdxNode(const CdxNode& node, unsigned char* page, int minRecBytes = 0);

// The bit layout of leaf entries for a key length and the largest record number in the page.
struct CdxLeafLayout {
    int recBytes = 3;  // R
    int recBits = 16;
    int dupBits = 4;
    int trailBits = 4;
};
CdxLeafLayout cdxLeafLayout(int keyLength, uint32_t maxRec, int minRecBytes = 0);

// Leading bytes shared with the previous key and trailing fill bytes, as the leaf stores them.
int cdxTrailCount(std::string_view key, char fill);
int cdxDupCount(std::string_view previous, std::string_view key, int trail);

}  // namespace xbase
