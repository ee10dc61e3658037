/*
 * Converts tree pages between their 512-byte form and CdxNode, whose parallel arrays hold
 * full-length keys, record numbers and, for interior pages, children. Editing works on the arrays
 * alone and checks neither order nor size, so cdxNodeFits or cdxLeafBytes has to be consulted
 * before encodeCdxNode, which throws on overflow. Measuring and encoding share the same layout,
 * trailing-fill and duplicate calculations, which keeps their byte counts in agreement. Decoding
 * takes the bit layout from the page itself, rebuilds every key from the one before it, and
 * rejects pages whose entries are out of order.
 */
#include "platform/xbase/index/CdxNode.h"
#include "platform/xbase/index/Bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace xbase {

using namespace bytes;

namespace {

// The 512 bytes of a page less the 24 before the first leaf entry; packed entries and key bytes
// share this room.
constexpr size_t kLeafPool = 488;
constexpr size_t kLeafStart = 24;

// Counts the bits needed to write v: 10 is 1010 in binary and gives 4, while 0 gives 0.
int bitLength(int v) {
    int bits = 0;
    while (v > 0) {
        ++bits;
        v >>= 1;
    }
    return bits;
}

[[noreturn]] void bad(const std::string& what) {
    throw CdxPageError{what};
}

// Entries must rise strictly by key and then by record number, so equal keys are legal only with
// growing records. Both entry i and the one before it must already be in the node.
void checkOrder(const CdxNode& n, size_t i) {
    if (i == 0)
        return;
    const int c = bytes::compare(n.key(i - 1).data(), n.key(i).data(), static_cast<size_t>(n.keyLength));
    if (c > 0 || (c == 0 && n.recs[i - 1] >= n.recs[i]))
        bad("ключи страницы не по порядку");
}

}  // namespace

// Reads keyLength bytes from k whatever its own size, so a shorter view would be overrun. The
// child is dropped on a leaf, whose children stay empty.
void CdxNode::insert(size_t i, std::string_view k, uint32_t rec, uint32_t child) {
    keys.insert(i * static_cast<size_t>(keyLength), k.data(), static_cast<size_t>(keyLength));
    recs.insert(recs.begin() + static_cast<std::ptrdiff_t>(i), rec);
    if (!isLeaf())
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(i), child);
}

void CdxNode::erase(size_t i) {
    keys.erase(i * static_cast<size_t>(keyLength), static_cast<size_t>(keyLength));
    recs.erase(recs.begin() + static_cast<std::ptrdiff_t>(i));
    if (!isLeaf())
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
}

// Leaves children[i] alone, so an interior entry can take a new greatest key while still pointing
// at the same page.
void CdxNode::setEntry(size_t i, std::string_view k, uint32_t rec) {
    keys.replace(i * static_cast<size_t>(keyLength), static_cast<size_t>(keyLength), k.data(),
                 static_cast<size_t>(keyLength));
    recs[i] = rec;
}

// Whatever entries other held are replaced. Only the key length and entries pass over: attributes,
// fill and sibling links of both nodes stay as they were and are the caller's to set.
void CdxNode::moveTailTo(size_t i, CdxNode& other) {
    other.keyLength = keyLength;
    other.keys.assign(keys, i * static_cast<size_t>(keyLength));
    other.recs.assign(recs.begin() + static_cast<std::ptrdiff_t>(i), recs.end());
    keys.resize(i * static_cast<size_t>(keyLength));
    recs.resize(i);
    if (!isLeaf()) {
        other.children.assign(children.begin() + static_cast<std::ptrdiff_t>(i), children.end());
        children.resize(i);
    }
}

// Both nodes must have the same key length and kind, and all of other's entries must sort after
// this node's, as nothing is compared here.
void CdxNode::append(const CdxNode& other) {
    keys += other.keys;
    recs.insert(recs.end(), other.recs.begin(), other.recs.end());
    children.insert(children.end(), other.children.begin(), other.children.end());
}

void CdxNode::prepend(const CdxNode& other) {
    keys.insert(0, other.keys);
    recs.insert(recs.begin(), other.recs.begin(), other.recs.end());
    children.insert(children.begin(), other.children.begin(), other.children.end());
}

int cdxInteriorCapacity(int keyLength) {
    // A page has 500 bytes after its 12-byte header, and each entry takes the key plus four bytes
    // each for record and child. Keys of 10 bytes give 500 / 18 = 27 entries.
    return 500 / (keyLength + 8);
}

CdxLeafLayout cdxLeafLayout(int keyLength, uint32_t maxRec, int minRecBytes) {
    CdxLeafLayout l;
    const int b = bitLength(keyLength);
    // Either count can reach the full key length, so each field gets enough bits to hold that
    // number.
    l.dupBits = l.trailBits = b;
    l.recBytes = b <= 8 ? 3 : (b <= 12 ? 4 : 5);
    l.recBits = 8 * l.recBytes - 2 * b;
    // Record numbers that do not fit the mask widen every entry of the page by a byte at a time.
    while (l.recBytes < minRecBytes || (l.recBits < 32 && maxRec > ((1ULL << l.recBits) - 1))) {
        // With 10-byte keys the counts take 4 bits each, leaving 16 of 24 bits for the record. A
        // largest record of 70000 exceeds 65535, so entries grow to 4 bytes with 24 record bits.
        ++l.recBytes;
        l.recBits += 8;
    }
    return l;
}

int cdxTrailCount(std::string_view key, char fill) {
    int n = 0;
    for (size_t i = key.size(); i > 0 && key[i - 1] == fill; --i)
        ++n;
    return n;
}

int cdxDupCount(std::string_view previous, std::string_view key, int trail) {
    // Stopping short of the trailing fill keeps the two counts from overlapping. If "AB  " follows
    // an equal key, trail is 2 and dup is 2, not 4, so nothing is stored and the sum stays within
    // the key length.
    const size_t limit = static_cast<size_t>(std::max(0, static_cast<int>(key.size()) - trail));
    size_t n = 0;
    // Eight bytes at a time: a build compares every key with the one before it.
    for (; n + 8 <= limit; n += 8) {
        uint64_t a = 0, b = 0;
        std::memcpy(&a, previous.data() + n, 8);
        std::memcpy(&b, key.data() + n, 8);
        // On a little-endian machine the lowest differing bit lies in the first differing byte, so
        // dividing its position by 8 gives the offset. Elsewhere the byte loop below finds it
        // within this word.
        if (a != b) {
            if constexpr (std::endian::native == std::endian::little)
                return static_cast<int>(n) + std::countr_zero(a ^ b) / 8;
            break;
        }
    }
    while (n < limit && previous[n] == key[n])
        ++n;
    return static_cast<int>(n);
}

size_t cdxLeafBytes(const CdxNode& leaf, int minRecBytes) {
    const char fill = leaf.fill;
    uint32_t maxRec = 0;
    for (uint32_t r : leaf.recs)
        maxRec = std::max(maxRec, r);
    // The entry width depends on the largest record in the leaf, so adding one large number can
    // raise the cost of every entry, not just its own.
    const CdxLeafLayout l = cdxLeafLayout(leaf.keyLength, maxRec, minRecBytes);
    size_t total = 0;
    for (size_t i = 0; i < leaf.size(); ++i) {
        const std::string_view k = leaf.key(i);
        const int trl = cdxTrailCount(k, fill);
        const int dup = i == 0 ? 0 : cdxDupCount(leaf.key(i - 1), k, trl);
        // With 10-byte keys and 3-byte entries, "SMITH" costs 3 + 10 - 0 - 5 = 8 bytes; "SMYTHE"
        // after it shares "SM" and has 4 fill bytes, costing 3 + 10 - 2 - 4 = 7.
        total += static_cast<size_t>(l.recBytes + leaf.keyLength - dup - trl);
    }
    return total;
}

// Leaves are measured with the narrowest entry width their records allow; a page to be encoded
// with a larger minRecBytes needs cdxLeafBytes with that same value.
bool cdxNodeFits(const CdxNode& node) {
    if (node.isLeaf())
        return cdxLeafBytes(node) <= kLeafPool;
    return node.size() <= static_cast<size_t>(cdxInteriorCapacity(node.keyLength));
}

void encodeCdxNode(const CdxNode& node, unsigned char* page, int minRecBytes) {
    const char fill = node.fill;
    // Clears the gap between entries and keys, so no old buffer contents reach the page. A throw
    // further down leaves the buffer partly filled.
    std::memset(page, 0, kCdxPageSize);
    put16(page, node.attributes);
    put16(page + 2, static_cast<uint32_t>(node.size()));
    put32(page + 4, node.left);
    put32(page + 8, node.right);
    const size_t k = static_cast<size_t>(node.keyLength);
    if (!node.isLeaf()) {
        if (node.size() > static_cast<size_t>(cdxInteriorCapacity(node.keyLength)))
            bad("ключи страницы не помещаются в неё");
        unsigned char* p = page + 12;
        for (size_t i = 0; i < node.size(); ++i, p += k + 8) {
            std::memcpy(p, node.key(i).data(), k);
            // Record and child use the big-endian writer, unlike the page header, and
            // decodeCdxNode reads them back the same way.
            put32be(p + k, node.recs[i]);
            put32be(p + k + 4, node.children[i]);
        }
        return;
    }
    uint32_t maxRec = 0;
    for (uint32_t r : node.recs)
        maxRec = std::max(maxRec, r);
    const CdxLeafLayout l = cdxLeafLayout(node.keyLength, maxRec, minRecBytes);
    // The mask field is 32 bits wide, so wider record fields are capped here; their upper bits
    // stay zero because records are 32-bit.
    const uint64_t recMask = l.recBits >= 32 ? 0xFFFFFFFFull : ((1ULL << l.recBits) - 1);
    put32(page + 14, static_cast<uint32_t>(recMask));
    page[18] = static_cast<unsigned char>((1u << l.dupBits) - 1);
    page[19] = static_cast<unsigned char>((1u << l.trailBits) - 1);
    page[20] = static_cast<unsigned char>(l.recBits);
    page[21] = static_cast<unsigned char>(l.dupBits);
    page[22] = static_cast<unsigned char>(l.trailBits);
    page[23] = static_cast<unsigned char>(l.recBytes);
    size_t keyEnd = kCdxPageSize;  // key bytes grow down from the end of the page
    size_t used = 0;
    const int totalBits = 8 * l.recBytes;
    for (size_t i = 0; i < node.size(); ++i) {
        const std::string_view key = node.key(i);
        const int trl = cdxTrailCount(key, fill);
        const int dup = i == 0 ? 0 : cdxDupCount(node.key(i - 1), key, trl);
        const size_t stored = k - static_cast<size_t>(dup) - static_cast<size_t>(trl);
        // Tested before keyEnd moves, counting this entry's own packed bytes, so the two areas may
        // meet but never overlap. This also keeps used within 488 for the subtraction at the end.
        if (keyEnd < kLeafStart + (i + 1) * static_cast<size_t>(l.recBytes) + stored)
            bad("ключи страницы не помещаются в неё");
        keyEnd -= stored;
        std::memcpy(page + keyEnd, key.data() + dup, stored);
        // The record sits in the low bits, then dup, then trail at the top. In a 3-byte entry with
        // 4-bit counts, record 5, dup 2 and trail 4 make 0x420005, written low byte first as 05 00
        // 42.
        const uint64_t e = static_cast<uint64_t>(node.recs[i]) |
                           (static_cast<uint64_t>(dup) << (totalBits - l.trailBits - l.dupBits)) |
                           (static_cast<uint64_t>(trl) << (totalBits - l.trailBits));
        unsigned char* p = page + kLeafStart + i * static_cast<size_t>(l.recBytes);
        for (int b = 0; b < l.recBytes; ++b)
            p[b] = static_cast<unsigned char>(e >> (8 * b));
        used += static_cast<size_t>(l.recBytes) + stored;
    }
    put16(page + 12, static_cast<uint32_t>(kLeafPool - used));
}

CdxNode decodeCdxNode(const unsigned char* page, int keyLength, char fill) {
    CdxNode n;
    n.keyLength = keyLength;
    n.fill = fill;
    n.attributes = get16(page);
    const size_t count = get16(page + 2);
    n.left = get32(page + 4);
    n.right = get32(page + 8);
    if (n.attributes > 3)
        bad("неверные признаки страницы " + std::to_string(n.attributes));
    const size_t k = static_cast<size_t>(keyLength);
    n.keys.reserve(count * k);
    n.recs.reserve(count);
    if (!n.isLeaf()) {
        // An interior page must have at least one child, whereas an empty leaf is accepted.
        if (count == 0 || count > static_cast<size_t>(cdxInteriorCapacity(keyLength)))
            bad("неверное число ключей внутренней страницы: " + std::to_string(count));
        n.children.reserve(count);
        const unsigned char* p = page + 12;
        for (size_t i = 0; i < count; ++i, p += k + 8) {
            n.keys.append(reinterpret_cast<const char*>(p), k);
            n.recs.push_back(get32be(p + k));
            const uint32_t child = get32be(p + k + 4);
            // Pages start at multiples of 512 and offset 0 belongs to the file header, so neither
            // zero nor an unaligned value can be a child; kCdxNone fails the alignment test too.
            if (child == 0 || child % kCdxPageSize != 0)
                bad("неверная ссылка на страницу " + std::to_string(child));
            n.children.push_back(child);
            checkOrder(n, i);
        }
        return n;
    }
    const uint32_t recMask = get32(page + 14);
    const unsigned dupMask = page[18];
    const unsigned trlMask = page[19];
    const int dupBits = page[21];
    const int trlBits = page[22];
    const int recBytes = page[23];
    // An empty leaf skips this test, since its layout bytes are never used to unpack an entry.
    if (count > 0 &&
        (recBytes < 2 || recBytes > 8 || dupBits + trlBits > 8 * recBytes || dupBits > 16 || trlBits > 16))
        bad("неверная разметка листа");
    // Bounds the copy into the local entries buffer below, so it must come before it.
    if (count * static_cast<size_t>(std::max(recBytes, 1)) > kLeafPool)
        bad("неверное число ключей листа: " + std::to_string(count));
    const size_t free = get16(page + 12);
    if (free > kLeafPool)
        bad("неверный размер свободного места листа");
    size_t keyEnd = kCdxPageSize;
    const size_t entriesEnd = kLeafStart + count * static_cast<size_t>(recBytes);
    const int totalBits = 8 * recBytes;
    // The entries with room after them, so that each is read as one eight-byte word.
    unsigned char entries[kLeafPool + 8] = {};
    std::memcpy(entries, page + kLeafStart, count * static_cast<size_t>(recBytes));
    // Each eight-byte load also picks up bytes of the following entries, which this mask removes.
    // Eight-byte entries are handled apart because shifting a 64-bit value by 64 is undefined.
    const uint64_t entryMask = recBytes >= 8 ? ~uint64_t{0} : (uint64_t{1} << totalBits) - 1;
    // Each key is made in its place: its leading bytes from the key before it, then the stored ones.
    n.keys.resize(count * k);
    for (size_t i = 0; i < count; ++i) {
        uint64_t e = 0;
        std::memcpy(&e, entries + i * static_cast<size_t>(recBytes), 8);
        if constexpr (std::endian::native == std::endian::big)
            e = __builtin_bswap64(e);
        e &= entryMask;
        const uint32_t rec = static_cast<uint32_t>(e & recMask);
        const size_t dup = static_cast<size_t>((e >> (totalBits - trlBits - dupBits)) & dupMask);
        const size_t trl = static_cast<size_t>((e >> (totalBits - trlBits)) & trlMask);
        // Keeps the subtraction below from wrapping, and refuses a first entry that borrows bytes
        // from a key that does not exist.
        if (dup + trl > k || (i == 0 && dup != 0))
            bad("неверное сжатие ключа " + std::to_string(i));
        const size_t stored = k - dup - trl;
        // Key bytes may not reach down into the packed entries, whose end was fixed from the count
        // before the loop.
        if (keyEnd < entriesEnd + stored)
            bad("ключи листа выходят за его пределы");
        keyEnd -= stored;
        // With 10-byte keys, dup 2 and trail 4 after "SMITH", the key becomes "SM" copied from the
        // slot before, 4 stored bytes such as "YTHE", then 4 fill bytes. The slot before must be
        // complete, so entries are decoded strictly in order.
        char* key = n.keys.data() + i * k;
        if (dup)
            std::memcpy(key, key - k, dup);
        std::memcpy(key + dup, page + keyEnd, stored);
        std::memset(key + dup + stored, fill, trl);
        n.recs.push_back(rec);
        checkOrder(n, i);
    }
    return n;
}

}  // namespace xbase
