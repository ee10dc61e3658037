/*
 * Keeps one tag's sorted (key, record) pairs in a B-tree file of fixed-size pages, with the header
 * in the first page. Searches and edits walk from root_ through node(), which decodes pages into
 * the nodes_ cache. Edits change cached nodes and note them in dirty_, freed_ or built_, and
 * writeChanges later turns these into page images and writes them ahead of the header. Pages given
 * up by the tree are chained into a free list starting at free_, from which allocatePage serves
 * first. A whole tree can also be built bottom-up from a sorted source, bypassing the node cache.
 */
#include "platform/xbase/index/NtxIndex.h"
#include "platform/xbase/index/Bytes.h"

#include <algorithm>
#include <cstring>

namespace xbase {

using namespace bytes;

namespace {

constexpr uint64_t kNtxLockOffset = 1000000000u;
// Compared with the cache size only when a scope starts, so one long operation may hold more nodes
// than this.
constexpr size_t kNodeCacheLimit = 30000;
// Bounds the walks down the tree, so a damaged file whose links form a loop ends in an error
// instead of running forever.
constexpr int kMaxDepth = 64;

// The length is capped at max, so a field filled to its last byte without a terminating zero is
// still read within bounds.
std::string cString(const unsigned char* p, size_t max) {
    const char* s = reinterpret_cast<const char*>(p);
    return std::string(s, strnlen(s, max));
}

// Cuts at the last dot, raises ASCII letters only, and keeps ten bytes, the most writeHeader
// stores for a name: "customers_2.ntx" gives "CUSTOMERS_". A name without a dot is taken whole.
std::string stemOf(const std::string& fileName) {
    std::string stem = fileName.substr(0, fileName.find_last_of('.'));
    for (char& ch : stem)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return stem.substr(0, 10);
}

// Copies the key, so the entry stays valid after the node is changed or dropped from the cache.
KeyEntry entryAt(const NtxNode& n, size_t i) {
    return KeyEntry{std::string(n.key(i)), n.recs[i]};
}

}  // namespace

// A page holds a two-byte count, then for m keys m + 1 two-byte offsets and m + 1 slots of key
// length + 8 bytes, the extra slot being for the last child. Key length 20 gives 1022 / 30 = 34,
// less one is 33, rounded down to 32. With an even maximum, a page that overflows to 33 keys
// splits into 16, one separator and 16.
int ntxMaxItems(int keyLength) {
    int m = 1022 / (keyLength + 10) - 1;
    if (m > 2 && m % 2 != 0)
        --m;
    return m;
}

// Puts the entry before place i and the new child just after it. Child i stays where it is and
// becomes the entry's left side, which is what a split needs: the old page keeps its place and the
// new page follows the separator.
void NtxNode::insert(size_t i, std::string_view key, uint32_t rec, uint32_t rightChild) {
    keys.insert(i * static_cast<size_t>(keyLength), key.data(), static_cast<size_t>(keyLength));
    recs.insert(recs.begin() + static_cast<std::ptrdiff_t>(i), rec);
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(i) + 1, rightChild);
}

// Removes entry i with the child to its right, the counterpart of insert. After a merge that child
// is the page whose contents moved into the left neighbour.
void NtxNode::erase(size_t i) {
    keys.erase(i * static_cast<size_t>(keyLength), static_cast<size_t>(keyLength));
    recs.erase(recs.begin() + static_cast<std::ptrdiff_t>(i));
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(i) + 1);
}

NtxIndex::NtxIndex(const std::string& path, IndexOpenMode mode, bool create)
    : IndexFile(path, mode, kNtxLockOffset, create) {}

NtxIndex::~NtxIndex() = default;

std::unique_ptr<NtxIndex> NtxIndex::open(const std::string& path, IndexOpenMode mode) {
    std::unique_ptr<NtxIndex> index(new NtxIndex(path, mode, false));
    ReadScope scope(*index);
    index->readHeader();
    return index;
}

std::unique_ptr<NtxIndex> NtxIndex::create(const std::string& path, IndexOpenMode mode,
                                           const TagDefinition& definition, const KeyFormat& format) {
    // Both limits are tested before the file is created, so a refused definition does not touch
    // the disk. Expressions stop at 255 bytes because their 256-byte header fields need a
    // terminating zero.
    if (format.length < 1 || format.length > kNtxMaxKeyLength)
        throw IndexError(IndexError::Kind::Usage, path, definition.name,
                         "длина ключа " + std::to_string(format.length) + " вне пределов 1-256");
    if (definition.keyExpression.size() > 255 || definition.forExpression.size() > 255)
        throw IndexError(IndexError::Kind::Usage, path, definition.name, "выражение длиннее 255 символов");
    std::unique_ptr<NtxIndex> index(new NtxIndex(path, mode, true));
    index->def_ = definition;
    if (index->def_.name.empty())
        index->def_.name = stemOf(index->IndexFile::fileName());
    index->format_ = format;
    index->maxItems_ = ntxMaxItems(format.length);
    // The lowest bit says that a FOR expression is present; readHeader takes the expression from
    // the header only when it is set.
    index->signature_ = definition.forExpression.empty() ? 0x0006 : 0x0007;
    index->root_ = kNtxPageSize;
    unsigned char buf[2 * kNtxPageSize];
    index->writeHeader(buf);
    NtxNode empty;
    empty.keyLength = format.length;
    // A node has one child more than it has keys, so an empty leaf still carries a single zero
    // link.
    empty.children.push_back(0);
    index->encode(empty, buf + kNtxPageSize);
    index->writeAll(0, buf, sizeof buf);
    return index;
}

void NtxIndex::readHeader() {
    unsigned char h[kNtxPageSize];
    if (readSome(0, h, sizeof h) < sizeof h)
        damaged({}, "файл короче заголовка");
    const uint16_t sig = get16(h);
    // Accepts signatures with no bits outside the mask that either have both bits of 0x0006 set or
    // equal 0x0003. A key expression starting with a control character or zero byte also marks the
    // file as foreign.
    if ((sig & ~0x87FFu) != 0 || !((sig & 0x0006) == 0x0006 || sig == 0x0003) || h[22] < 0x20)
        damaged({}, "это не индекс NTX");
    if (sig & 0x0200)
        fail(IndexError::Kind::Usage, {}, "индекс большого размера не поддерживается");
    signature_ = sig;
    version_ = get16(h + 2);
    root_ = get32(h + 4);
    free_ = get32(h + 8);
    const int itemSize = get16(h + 12);
    const int keyLength = get16(h + 14);
    const int maxItems = get16(h + 18);
    // The stored sizes must agree with each other and fit a page, since decode and encode compute
    // slot positions from them. For key length 10 and 50 keys the need is 2 * 52 + 51 * 18 = 1022
    // bytes.
    if (keyLength < 1 || keyLength > kNtxMaxKeyLength || itemSize != keyLength + 8 || maxItems < 2 ||
        2 * (maxItems + 2) + (maxItems + 1) * itemSize > static_cast<int>(kNtxPageSize))
        damaged({}, "неверный заголовок");
    // Page 0 is the header, so the root must lie at a later page boundary.
    if (root_ < kNtxPageSize || root_ % kNtxPageSize != 0)
        damaged({}, "неверная ссылка на корень");
    format_.length = keyLength;
    format_.decimals = get16(h + 16);
    maxItems_ = maxItems;
    def_.keyExpression = cString(h + 22, 256);
    def_.unique = h[278] != 0;
    def_.descending = h[280] != 0;
    def_.forExpression = (sig & 0x0001) ? cString(h + 282, 256) : std::string();
    def_.name = cString(h + 538, 12);
    if (def_.name.empty())
        def_.name = stemOf(IndexFile::fileName());
}

// Fills a complete header page from the members, so they must be set first. Zeroing the page
// beforehand supplies the terminators of the text fields. Later changes rewrite just the first
// twelve bytes and leave the definition on disk as it was.
void NtxIndex::writeHeader(unsigned char* h) const {
    std::memset(h, 0, kNtxPageSize);
    put16(h, signature_);
    put16(h + 2, version_);
    put32(h + 4, root_);
    put32(h + 8, free_);
    put16(h + 12, static_cast<uint32_t>(format_.length + 8));
    put16(h + 14, static_cast<uint32_t>(format_.length));
    put16(h + 16, static_cast<uint32_t>(format_.decimals));
    put16(h + 18, static_cast<uint32_t>(maxItems_));
    put16(h + 20, static_cast<uint32_t>(maxItems_ / 2));
    std::memcpy(h + 22, def_.keyExpression.data(), std::min<size_t>(def_.keyExpression.size(), 255));
    h[278] = def_.unique ? 1 : 0;
    h[280] = def_.descending ? 1 : 0;
    std::memcpy(h + 282, def_.forExpression.data(), std::min<size_t>(def_.forExpression.size(), 255));
    std::memcpy(h + 538, def_.name.data(), std::min<size_t>(def_.name.size(), 10));
}

// The token is the start of the header: signature, version, root and free list head. In shared use
// writeChanges raises the version with every change, so the token differs even when root and free
// list stay the same.
std::string NtxIndex::readChangeToken() {
    char token[12] = {};
    readToken(0, token, sizeof token);
    return std::string(token, sizeof token);
}

// Forgets what was learnt from the file: the next scope rereads the changing header fields and the
// next beginChanges measures the file again.
void NtxIndex::dropCaches() {
    nodes_.clear();
    headerStale_ = true;
    layoutKnown_ = false;
}

void NtxIndex::scopeStarted() {
    // The cache is trimmed here, before the operation takes references to nodes, and not in the
    // middle of a walk that still uses them.
    if (nodes_.size() > kNodeCacheLimit)
        nodes_.clear();
    if (headerStale_) {
        unsigned char h[12];
        if (readSome(0, h, sizeof h) < sizeof h)
            damaged({}, "файл короче заголовка");
        version_ = get16(h + 2);
        root_ = get32(h + 4);
        free_ = get32(h + 8);
        if (root_ < kNtxPageSize || root_ % kNtxPageSize != 0)
            damaged({}, "неверная ссылка на корень");
        headerStale_ = false;
    }
}

// Finds where new pages may be appended. In shared use the file is measured each time, as others
// may have extended it; otherwise one measurement is enough, because allocatePage moves endOfFile_
// on itself. The size is rounded up to a whole page, so with 1024-byte pages 2500 bytes give 3072.
void NtxIndex::beginChanges() {
    if (layoutKnown_ && !sharedUse())
        return;
    layoutKnown_ = true;
    endOfFile_ = (fileSize() + kNtxPageSize - 1) / kNtxPageSize * kNtxPageSize;
}

void NtxIndex::discardChanges() {
    dirty_.clear();
    freed_.clear();
    built_.clear();
    headerDirty_ = false;
}

// Holds a finished page image until writeChanges, without a node in the cache.
void NtxIndex::queueWrite(uint32_t page, const unsigned char* bytes) {
    built_[page].assign(reinterpret_cast<const char*>(bytes), kNtxPageSize);
    headerDirty_ = true;
}

// Gathers changed nodes, free pages and built pages as images in built_, writes them, and then
// writes the header, so that root and free list are stored after the pages they point to. Without
// sharing the header is written only if it changed; in shared use any change raises the version
// and writes it.
void NtxIndex::writeChanges() {
    const bool changed = headerDirty_ || !dirty_.empty() || !freed_.empty() || !built_.empty();
    unsigned char page[kNtxPageSize];
    for (uint32_t off : dirty_) {
        const NtxNode* n = nodes_.find(off);
        if (!n)
            continue;
        encode(*n, page);
        built_[off].assign(reinterpret_cast<const char*>(page), kNtxPageSize);
    }
    // A free page is stored as a node without keys whose single child link is the next free page,
    // zero at the end of the list. allocatePage reads the link back from that place.
    for (const auto& [off, next] : freed_) {
        NtxNode empty;
        empty.keyLength = format_.length;
        empty.children.push_back(next);
        encode(empty, page);
        built_[off].assign(reinterpret_cast<const char*>(page), kNtxPageSize);
    }
    writePages(built_);
    if (sharedUse() ? changed : headerDirty_) {
        if (sharedUse())
            ++version_;
        unsigned char h[12];
        put16(h, signature_);
        put16(h + 2, version_);
        put32(h + 4, root_);
        put32(h + 8, free_);
        writeAll(0, h, sizeof h);
    }
    discardChanges();
}

// Turns a page image into a node and checks it on the way, so the tree code can rely on counts,
// offsets and links being in range. Slots are found through the offset table and may lie in any
// order within the page.
NtxNode NtxIndex::decode(const unsigned char* p, uint32_t offset) const {
    NtxNode n;
    n.keyLength = format_.length;
    const size_t k = static_cast<size_t>(format_.length);
    const size_t count = get16(p);
    const std::string where = "страница " + std::to_string(offset) + ": ";
    if (count > static_cast<size_t>(maxItems_))
        damaged(def_.name, where + "неверное число ключей " + std::to_string(count));
    // Slots may not overlap the offset table, which has room for maxItems_ + 1 offsets however few
    // keys are in use.
    const size_t tableEnd = 2 + 2 * static_cast<size_t>(maxItems_ + 1);
    n.keys.reserve(count * k);
    n.recs.reserve(count);
    n.children.reserve(count + 1);
    for (size_t j = 0; j <= count; ++j) {
        const size_t slot = get16(p + 2 + 2 * j);
        if (slot < tableEnd || slot + k + 8 > kNtxPageSize)
            damaged(def_.name, where + "неверная таблица ключей");
        const uint32_t child = get32(p + slot);
        if (child % kNtxPageSize != 0)
            damaged(def_.name, where + "неверная ссылка на страницу");
        n.children.push_back(child);
        // The slot after the last key carries only a child link, so the loop runs count + 1 times
        // and stops here on the last pass.
        if (j == count)
            break;
        n.recs.push_back(get32(p + slot + 4));
        n.keys.append(reinterpret_cast<const char*>(p + slot + 8), k);
        // Equal neighbouring keys are allowed, as several records may share a key. Their record
        // order is left to verifyPage.
        if (j > 0) {
            const int c = std::memcmp(n.key(j - 1).data(), n.key(j).data(), k);
            if (def_.descending ? c < 0 : c > 0)
                damaged(def_.name, where + "ключи не по порядку");
        }
    }
    // A zero link means no child, so a page must have either only zero links or none; a mixture
    // would send a walk to page 0.
    const bool leaf = n.children[0] == 0;
    for (uint32_t c : n.children)
        if ((c == 0) != leaf)
            damaged(def_.name, where + "смешаны ссылки листа и узла");
    return n;
}

// Lays the slots out in key order and fills the offset table for unused slots too. With key length
// 10 and a maximum of 50 the first slot is at 2 * 52 = 104 and the next at 122.
void NtxIndex::encode(const NtxNode& n, unsigned char* p) const {
    std::memset(p, 0, kNtxPageSize);
    const size_t k = static_cast<size_t>(format_.length);
    put16(p, static_cast<uint32_t>(n.size()));
    const size_t first = 2 * static_cast<size_t>(maxItems_ + 2);
    for (size_t j = 0; j <= static_cast<size_t>(maxItems_); ++j) {
        const size_t slot = first + j * (k + 8);
        put16(p + 2 + 2 * j, static_cast<uint32_t>(slot));
        if (j < n.children.size())
            put32(p + slot, n.children[j]);
        if (j < n.size()) {
            put32(p + slot + 4, n.recs[j]);
            std::memcpy(p + slot + 8, n.key(j).data(), k);
        }
    }
}

// The reference points into the cache, so it must not be used after the page is freed or the cache
// cleared.
const NtxNode& NtxIndex::node(uint32_t page) {
    if (const NtxNode* held = nodes_.find(page))
        return *held;
    if (page < kNtxPageSize || page % kNtxPageSize != 0)
        damaged(def_.name, "неверная ссылка на страницу " + std::to_string(page));
    unsigned char buf[kNtxPageSize];
    readExact(page, buf, sizeof buf, def_.name);
    return nodes_.put(page, decode(buf, page));
}

// Loads the page if need be and marks it for writing. Edits to existing nodes must go through
// here, or writeChanges would not store them.
NtxNode& NtxIndex::changeNode(uint32_t page) {
    node(page);
    dirty_.insert(page);
    return *nodes_.find(page);
}

// Takes the head of the free list, or extends the file when the list is empty. The page's old
// contents are not cleared; the caller supplies new ones through addNode or queueWrite.
uint32_t NtxIndex::allocatePage() {
    if (free_ == 0) {
        const auto page = static_cast<uint32_t>(endOfFile_);
        endOfFile_ += kNtxPageSize;
        return page;
    }
    const uint32_t page = free_;
    uint32_t next = 0;
    // A page freed since the last write has its link only in freed_, not yet on disk. Its entry is
    // removed so that writeChanges does not overwrite the reused page with a free-page image.
    if (auto it = freed_.find(page); it != freed_.end()) {
        next = it->second;
        freed_.erase(it);
    } else {
        if (page % kNtxPageSize != 0 || page >= endOfFile_)
            damaged({}, "неверный список свободных страниц");
        unsigned char buf[kNtxPageSize];
        readExact(page, buf, sizeof buf, def_.name);
        // The first entry of the offset table leads to the slot whose child field holds the link
        // to the next free page.
        const size_t slot = get16(buf + 2);
        if (slot + 4 > kNtxPageSize)
            damaged({}, "неверный список свободных страниц");
        next = get32(buf + slot);
    }
    if (next % kNtxPageSize != 0 || next >= endOfFile_)
        damaged({}, "неверный список свободных страниц");
    // Drops any node still cached from the page's earlier use, which would otherwise hide the new
    // contents.
    nodes_.erase(page);
    free_ = next;
    headerDirty_ = true;
    return page;
}

uint32_t NtxIndex::addNode(NtxNode&& n) {
    const uint32_t page = allocatePage();
    nodes_.put(page, std::move(n));
    dirty_.insert(page);
    return page;
}

// Puts the page at the head of the free list, so the page freed last is reused first. Pending
// contents are dropped from dirty_ and built_, leaving the free-list link as the only thing to
// write.
void NtxIndex::freePage(uint32_t page) {
    nodes_.erase(page);
    dirty_.erase(page);
    built_.erase(page);
    freed_[page] = free_;
    free_ = page;
    headerDirty_ = true;
}

// Compares in the order of the file: for a descending tag the whole result is reversed, record
// numbers included.
int NtxIndex::comparePhysical(std::string_view keyA, uint32_t recA, std::string_view keyB,
                              uint32_t recB) const {
    const int c = compareEntries(keyA, recA, keyB, recB);
    return def_.descending ? -c : c;
}

// Binary search for the first entry at or after (key, rec). The result is also the child to go
// down to, since the entries before it are smaller; if no entry qualifies it is n.size(), the last
// child.
size_t NtxIndex::firstNotBelow(const NtxNode& n, std::string_view key, uint32_t rec) const {
    size_t lo = 0, hi = n.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (comparePhysical(n.key(mid), n.recs[mid], key, rec) >= 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Finds the entry on either side of the point where the test turns from failing to passing, which
// requires that it turns once in file order. Child i lies between entries i - 1 and i, so a
// candidate found further down is nearer to that point and replaces the one from above. Nothing is
// returned if no entry qualifies.
std::optional<KeyEntry> NtxIndex::descend(const EntryTest& test, bool passing) {
    return walk([&] {
        std::optional<KeyEntry> best;
        uint32_t page = root_;
        for (int depth = 0; page != 0; ++depth) {
            if (depth > kMaxDepth)
                damaged(def_.name, "дерево зациклено");
            const NtxNode& n = node(page);
            const size_t i = firstPassing(n, test);
            if (passing ? i < n.size() : i > 0)
                best = entryAt(n, passing ? i : i - 1);
            page = n.children[i];
        }
        return best;
    });
}

std::optional<KeyEntry> NtxIndex::firstWhere(const EntryTest& test) {
    return descend(test, true);
}

std::optional<KeyEntry> NtxIndex::lastWhereNot(const EntryTest& test) {
    return descend(test, false);
}

// Returns false if the same key and record are already present, in a leaf or higher up. New
// entries go into a leaf; path remembers the pages passed and the child taken in each, so that
// splits can move upwards.
bool NtxIndex::insertEntry(std::string_view key, uint32_t rec) {
    std::vector<Step> path;
    uint32_t page = root_;
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth)
            damaged(def_.name, "дерево зациклено");
        const NtxNode& n = node(page);
        const size_t i = firstNotBelow(n, key, rec);
        if (i < n.size() && n.recs[i] == rec && n.key(i) == key)
            return false;
        if (n.isLeaf()) {
            const bool appending = i == n.size();
            // The page may hold one key over the maximum for a moment; the loop below puts that
            // right before returning.
            changeNode(page).insert(i, key, rec, 0);
            // Split upwards while a page holds more keys than it may.
            for (;;) {
                NtxNode& full = changeNode(page);
                if (full.size() <= static_cast<size_t>(maxItems_))
                    return true;
                // True if the entry went to the end of its leaf and the pages still on the path
                // were each left through their last child.
                const bool rightEdge =
                    appending && std::all_of(path.begin(), path.end(), [this](const Step& s) {
                        return s.index == node(s.page).size();
                    });
                // Keys arriving at the right edge leave full pages behind them.
                const size_t mid = rightEdge ? full.size() - 2 : full.size() / 2;
                // Entry mid moves up and the entries after it go to the new page. With a maximum
                // of 50 the 51 keys normally split into 25, one and 25; at the right edge into 49,
                // one and 1, so a file filled in ascending order stays dense.
                NtxNode right;
                right.keyLength = full.keyLength;
                right.keys.assign(full.keys, (mid + 1) * static_cast<size_t>(full.keyLength));
                right.recs.assign(full.recs.begin() + static_cast<std::ptrdiff_t>(mid) + 1, full.recs.end());
                right.children.assign(full.children.begin() + static_cast<std::ptrdiff_t>(mid) + 1,
                                      full.children.end());
                // The separator is copied before the arrays are cut, because resizing removes it
                // from the page.
                const std::string upKey(full.key(mid));
                const uint32_t upRec = full.recs[mid];
                full.keys.resize(mid * static_cast<size_t>(full.keyLength));
                full.recs.resize(mid);
                full.children.resize(mid + 1);
                const uint32_t rightPage = addNode(std::move(right));
                // The root itself was split, so a new root with one key goes above both halves.
                // The tree grows only at the top, which keeps the leaves at equal depth.
                if (path.empty()) {
                    NtxNode top;
                    top.keyLength = format_.length;
                    top.children.push_back(page);
                    top.insert(0, upKey, upRec, rightPage);
                    root_ = addNode(std::move(top));
                    headerDirty_ = true;
                    return true;
                }
                const Step up = path.back();
                path.pop_back();
                // The left half keeps its place as child up.index; the separator enters at that
                // index and the new page right after it. The parent may now be overfull, so the
                // loop goes on with it.
                changeNode(up.page).insert(up.index, upKey, upRec, rightPage);
                page = up.page;
            }
        }
        path.push_back(Step{page, i});
        page = n.children[i];
    }
}

// Returns false if the pair is not in the tree. The entry is taken out of a leaf directly or by
// exchange with its predecessor, and rebalance then starts at the leaf that lost a key.
bool NtxIndex::removeEntry(std::string_view key, uint32_t rec) {
    std::vector<Step> path;
    uint32_t page = root_;
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth)
            damaged(def_.name, "дерево зациклено");
        const NtxNode& n = node(page);
        const size_t i = firstNotBelow(n, key, rec);
        if (i < n.size() && n.recs[i] == rec && n.key(i) == key) {
            if (n.isLeaf()) {
                changeNode(page).erase(i);
                rebalance(path, page);
                return true;
            }
            // An interior entry is replaced by its predecessor, the last entry of the left subtree.
            const uint32_t holder = page;
            // The holder belongs on the path with child i, since the page that shrinks lies in
            // that subtree and rebalancing must pass through the holder.
            path.push_back(Step{page, i});
            uint32_t p = n.children[i];
            for (int d = 0;; ++d) {
                if (d > kMaxDepth)
                    damaged(def_.name, "дерево зациклено");
                const NtxNode& c = node(p);
                if (c.isLeaf())
                    break;
                path.push_back(Step{p, c.size()});
                p = c.children[c.size()];
            }
            NtxNode& leaf = changeNode(p);
            const size_t last = leaf.size() - 1;
            const std::string predKey(leaf.key(last));
            const uint32_t predRec = leaf.recs[last];
            leaf.keys.resize(last * static_cast<size_t>(leaf.keyLength));
            leaf.recs.pop_back();
            leaf.children.pop_back();
            // The replacement is made before rebalance, which may move the holder's entries to
            // other pages. The predecessor is the largest entry below the removed one, so the
            // order on both sides is kept.
            NtxNode& h = changeNode(holder);
            h.keys.replace(i * static_cast<size_t>(h.keyLength), static_cast<size_t>(h.keyLength), predKey);
            h.recs[i] = predRec;
            rebalance(path, p);
            return true;
        }
        if (n.isLeaf())
            return false;
        path.push_back(Step{page, i});
        page = n.children[i];
    }
}

// Restores the lower limit of half the maximum after a page lost a key. It first borrows a key
// from the left, then from the right neighbour; if neither can spare one it merges two pages,
// which takes a key from the parent and may carry the shortage up to the root.
void NtxIndex::rebalance(std::vector<Step>& path, uint32_t page) {
    const size_t half = static_cast<size_t>(maxItems_ / 2);
    const size_t k = static_cast<size_t>(format_.length);
    for (;;) {
        NtxNode& n = changeNode(page);
        // The root has no neighbours and may hold fewer than half the keys.
        if (path.empty()) {
            // An empty root with one child hands the root over to it.
            if (n.size() == 0 && !n.isLeaf()) {
                root_ = n.children[0];
                headerDirty_ = true;
                freePage(page);
            }
            return;
        }
        if (n.size() >= half && n.size() > 0)
            return;
        const Step up = path.back();
        path.pop_back();
        NtxNode& parent = changeNode(up.page);
        const size_t ci = up.index;
        if (ci > 0) {
            NtxNode& left = changeNode(parent.children[ci - 1]);
            if (left.size() > half) {
                // Rotate through the parent: its separator comes down, the left page's last key goes up.
                const size_t last = left.size() - 1;
                n.keys.insert(0, parent.key(ci - 1));
                n.recs.insert(n.recs.begin(), parent.recs[ci - 1]);
                // The left page's last child holds entries between its last key and the old
                // separator, so it becomes the first child here.
                n.children.insert(n.children.begin(), left.children.back());
                parent.keys.replace((ci - 1) * k, k, left.key(last));
                parent.recs[ci - 1] = left.recs[last];
                left.keys.resize(last * k);
                left.recs.pop_back();
                left.children.pop_back();
                return;
            }
        }
        if (ci < parent.size()) {
            NtxNode& right = changeNode(parent.children[ci + 1]);
            if (right.size() > half) {
                // The mirror case: the separator is added at the end, the right page's first child
                // follows it, and the right page's first key becomes the new separator.
                n.keys.append(parent.key(ci));
                n.recs.push_back(parent.recs[ci]);
                n.children.push_back(right.children.front());
                parent.keys.replace(ci * k, k, right.key(0));
                parent.recs[ci] = right.recs[0];
                right.keys.erase(0, k);
                right.recs.erase(right.recs.begin());
                right.children.erase(right.children.begin());
                return;
            }
        }
        // Merge with a neighbour and the separator between them.
        const size_t sep = ci > 0 ? ci - 1 : ci;
        // The result fits in one page: this page has at most half - 1 keys, the neighbour at most
        // half, and one separator joins them. With a maximum of 50 that is at most 24 + 25 + 1 =
        // 50.
        const uint32_t leftPage = parent.children[sep];
        const uint32_t rightPage = parent.children[sep + 1];
        NtxNode& left = changeNode(leftPage);
        const NtxNode& right = node(rightPage);
        left.keys.append(parent.key(sep));
        left.recs.push_back(parent.recs[sep]);
        left.keys += right.keys;
        left.recs.insert(left.recs.end(), right.recs.begin(), right.recs.end());
        left.children.insert(left.children.end(), right.children.begin(), right.children.end());
        // Must follow the copying, since freeing the page removes the node that right refers to.
        freePage(rightPage);
        // Removes the separator together with the link to the freed page; the parent is then
        // checked in turn.
        parent.erase(sep);
        page = up.page;
    }
}

// Collects the pages level by level and frees them afterwards, because freeing a page discards the
// node whose child links are still needed. The size limit stops a tree with looping links. The
// caller must set a new root_.
void NtxIndex::freeTree() {
    std::vector<uint32_t> pages{root_};
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages.size() > (1u << 26))
            damaged(def_.name, "дерево зациклено");
        const NtxNode& n = node(pages[i]);
        if (!n.isLeaf())
            pages.insert(pages.end(), n.children.begin(), n.children.end());
    }
    for (uint32_t p : pages)
        freePage(p);
}

void NtxIndex::clear() {
    WriteScope scope(*this);
    freeTree();
    NtxNode empty;
    empty.keyLength = format_.length;
    empty.children.push_back(0);
    root_ = addNode(std::move(empty));
    headerDirty_ = true;
    scope.commit();
}

// Builds a subtree of exactly the given height from the next count pairs and returns its page.
// Pairs are taken in order: a child's pairs, then the separator after it, then the next child.
// Finished pages go straight to queueWrite, so at most one unfinished node per level is held.
uint32_t NtxIndex::buildSubtree(SortedKeySource& source, uint64_t count, int height, uint64_t& done,
                                const BuildProgress& progress) {
    NtxNode n;
    n.keyLength = format_.length;
    std::string key;
    uint32_t rec = 0;
    auto take = [&] {
        if (!source.next(key, rec) || key.size() != static_cast<size_t>(format_.length) || rec == 0)
            fail(IndexError::Kind::Usage, def_.name, "неверный поток ключей при построении");
        // Pairs are counted only when there is a callback, which is called once in 4096 pairs.
        if (progress && (++done % 4096) == 0)
            progress(done);
    };
    if (height == 1) {
        n.children.push_back(0);
        for (uint64_t i = 0; i < count; ++i) {
            take();
            n.insert(n.size(), key, rec, 0);
        }
    } else {
        // The fewest keys in this page that leave each child subtree no fuller than it can be.
        uint64_t below = static_cast<uint64_t>(maxItems_);  // capacity of a subtree one level lower
        // With a maximum of 50 a leaf takes 50 keys and a subtree of height 2 takes 50 * 51 + 50 =
        // 2600.
        for (int h = 2; h < height; ++h)
            below = below * static_cast<uint64_t>(maxItems_ + 1) + maxItems_;
        uint64_t keys = 0;
        while ((keys + 1) * below + keys < count)
            ++keys;
        // The remaining pairs are spread evenly, the first children taking one more each. With 200
        // pairs, height 2 and a maximum of 50, three keys stay here and 197 go to four leaves as
        // 50, 49, 49 and 49.
        const uint64_t inChildren = count - keys;
        for (uint64_t c = 0; c <= keys; ++c) {
            const uint64_t size = inChildren / (keys + 1) + (c < inChildren % (keys + 1) ? 1 : 0);
            const uint32_t child = buildSubtree(source, size, height - 1, done, progress);
            if (c == 0)
                n.children.push_back(child);
            else
                n.insert(n.size(), key, rec, child);
            // The separator stays in key and rec while the next child is built, as the recursive
            // call has its own variables. It is inserted once that child's page number is known.
            if (c < keys)
                take();
        }
    }
    unsigned char buf[kNtxPageSize];
    encode(n, buf);
    const uint32_t page = allocatePage();
    queueWrite(page, buf);
    return page;
}

// Replaces the whole tree. The old pages are freed first so that the new tree can reuse them. The
// height is the smallest whose capacity covers the count: with a maximum of 50, up to 50 pairs
// need one level and up to 2600 two. A source without pairs gives an empty leaf as root.
void NtxIndex::build(SortedKeySource& source, const BuildProgress& progress) {
    WriteScope scope(*this);
    freeTree();
    const uint64_t count = source.count();
    int height = 1;
    for (uint64_t capacity = static_cast<uint64_t>(maxItems_); capacity < count;
         capacity = capacity * static_cast<uint64_t>(maxItems_ + 1) + maxItems_)
        ++height;
    uint64_t done = 0;
    root_ = buildSubtree(source, count, height, done, progress);
    headerDirty_ = true;
    if (progress)
        progress(done);
    scope.commit();
}

// Checks a subtree and returns its number of entries. The bounds are the separators around it in
// the pages above, null where there is none, and entries must lie strictly between them. Unlike
// decode this compares record numbers too, so a repeated (key, record) pair is an error.
uint64_t NtxIndex::verifyPage(uint32_t page, int depth, int& leafDepth, const KeyEntry* lower,
                              const KeyEntry* upper) {
    if (depth > kMaxDepth)
        damaged(def_.name, "дерево зациклено");
    const NtxNode n = node(page);
    const std::string where = "страница " + std::to_string(page);
    // Only the root may be without keys.
    if (depth > 0 && n.size() == 0)
        damaged(def_.name, where + ": пустая страница");
    for (size_t i = 0; i < n.size(); ++i) {
        const KeyEntry* before = i == 0 ? lower : nullptr;
        if (before && comparePhysical(n.key(i), n.recs[i], before->key, before->rec) <= 0)
            damaged(def_.name, where + ": ключи не по порядку");
        if (i > 0 && comparePhysical(n.key(i - 1), n.recs[i - 1], n.key(i), n.recs[i]) >= 0)
            damaged(def_.name, where + ": ключи не по порядку");
        if (upper && comparePhysical(n.key(i), n.recs[i], upper->key, upper->rec) >= 0)
            damaged(def_.name, where + ": ключи не по порядку");
    }
    if (n.isLeaf()) {
        // The first leaf reached sets the depth that the other leaves must match; verify starts it
        // at -1 for this.
        if (leafDepth < 0)
            leafDepth = depth;
        if (leafDepth != depth)
            damaged(def_.name, where + ": листья на разной глубине");
        return n.size();
    }
    uint64_t total = n.size();
    for (size_t c = 0; c <= n.size(); ++c) {
        // These copies live until the recursive call returns, so the pointers passed down stay
        // valid. The outermost children inherit the bounds of this page.
        const KeyEntry lo = c > 0 ? entryAt(n, c - 1) : KeyEntry{};
        const KeyEntry hi = c < n.size() ? entryAt(n, c) : KeyEntry{};
        total +=
            verifyPage(n.children[c], depth + 1, leafDepth, c > 0 ? &lo : lower, c < n.size() ? &hi : upper);
    }
    return total;
}

uint64_t NtxIndex::verify() {
    ReadScope scope(*this);
    int leafDepth = -1;
    return verifyPage(root_, 0, leafDepth, nullptr, nullptr);
}

}  // namespace xbase
