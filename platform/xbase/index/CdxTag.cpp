// The B+ tree of one CDX tag: seeks descend from the root through the interior pages, whose entries hold
// the greatest entry of each child; leaves are chained left and right. Inserts split a full page in two
// (keeping the left one full when entries arrive in order at the end), deletes free empty pages and merge
// a thin page into a neighbour under the same parent, and each change of a page's last entry is carried
// up to its parent.
#include <algorithm>
#include <cstring>

#include "platform/xbase/index/CdxFile.h"

namespace xbase {

namespace {

// Byte budget for one leaf's entries in build; nodeSmall calls a leaf thin below a third of it,
// 162 bytes.
constexpr size_t kLeafPool = 488;
// Bounds descents and steps between leaves, so links that loop end in an error instead of an
// endless walk.
constexpr int kMaxDepth = 64;

bool sameEntry(const CdxNode& a, size_t i, std::string_view key, uint32_t rec) {
    return a.recs[i] == rec && a.key(i) == key;
}

// Copies entries [from, to) without the sibling links, to measure a half before the page is
// touched. With keyLength 10, slice(n, 2, 5) takes 30 key bytes from offset 20.
CdxNode slice(const CdxNode& n, size_t from, size_t to) {
    CdxNode out;
    out.attributes = n.attributes;
    out.keyLength = n.keyLength;
    out.fill = n.fill;
    const size_t k = static_cast<size_t>(n.keyLength);
    out.keys.assign(n.keys, from * k, (to - from) * k);
    out.recs.assign(n.recs.begin() + static_cast<std::ptrdiff_t>(from),
                    n.recs.begin() + static_cast<std::ptrdiff_t>(to));
    if (!n.isLeaf())
        out.children.assign(n.children.begin() + static_cast<std::ptrdiff_t>(from),
                            n.children.begin() + static_cast<std::ptrdiff_t>(to));
    return out;
}

KeyEntry entryAt(const CdxNode& n, size_t i) {
    return KeyEntry{std::string(n.key(i)), n.recs[i]};
}

}  // namespace

// Returns the leaf and the index of its first passing entry, or its size when none passes. path
// receives the interior pages from the root down with the slot taken in each, so its last step is
// the leaf's parent.
CdxTag::Spot CdxTag::locate(const EntryTest& test, std::vector<Step>* path) {
    uint32_t page = root();
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth)
            file_.damaged(def_.name, "дерево тега зациклено");
        const CdxNode& n = file_.node(page, *this);
        size_t i = firstPassing(n, test);
        if (n.isLeaf())
            return Spot{page, i};
        // No child holds an entry passing the test: go down the right edge, to past the last entry.
        if (i == n.size())
            i = n.size() - 1;
        if (path)
            path->push_back(Step{page, i});
        page = n.children[i];
    }
}

std::optional<KeyEntry> CdxTag::firstWhere(const EntryTest& test) {
    // The lambda keeps its state in locals and returns a copy, because walk may run it again from
    // the start.
    return file_.walk([&]() -> std::optional<KeyEntry> {
        Spot spot = locate(test);
        for (int hops = 0;; ++hops) {
            const CdxNode& n = file_.node(spot.leaf, *this);
            if (spot.index < n.size())
                return entryAt(n, spot.index);
            if (n.right == kCdxNone)
                return std::nullopt;
            if (hops > kMaxDepth)
                file_.damaged(def_.name, "ключи листа не совпадают с ключом родителя");
            spot.leaf = n.right;
            spot.index = firstPassing(file_.node(spot.leaf, *this), test);
        }
    });
}

uint64_t CdxTag::count(const KeyRange& range) {
    return file_.walk([&]() -> uint64_t {
        const std::string_view low = range.low ? std::string_view(*range.low) : std::string_view();
        Spot spot = locate(EntryTest{Probe{low, 0, -1}, true, true});
        uint64_t n = 0;
        for (uint64_t leaves = 0;; ++leaves) {
            if (leaves > (1u << 26))
                file_.damaged(def_.name, "цепочка листьев зациклена");
            const CdxNode& leaf = file_.node(spot.leaf, *this);
            for (size_t i = spot.index; i < leaf.size(); ++i) {
                // Keys ascend along the chain, so the first one above the bound ends the count.
                if (range.high && range.aboveHigh(leaf.key(i)))
                    return n;
                ++n;
            }
            if (leaf.right == kCdxNone)
                return n;
            spot = Spot{leaf.right, 0};
        }
    });
}

// Takes the entry before the first passing one; this needs the passing entries to form the tail of
// the tag.
std::optional<KeyEntry> CdxTag::lastWhereNot(const EntryTest& test) {
    return file_.walk([&]() -> std::optional<KeyEntry> {
        Spot spot = locate(test);
        for (int hops = 0;; ++hops) {
            const CdxNode& n = file_.node(spot.leaf, *this);
            if (spot.index > 0)
                return entryAt(n, spot.index - 1);
            if (n.left == kCdxNone)
                return std::nullopt;
            if (hops > kMaxDepth)
                file_.damaged(def_.name, "пустые листья в цепочке");
            spot.leaf = n.left;
            // A leaf of 5 gives index 5, so the next turn returns entry 4; an empty leaf gives 0
            // and the walk goes on left.
            spot.index = file_.node(spot.leaf, *this).size();
        }
    });
}

// A key may repeat under other record numbers; only an exact pair is refused, with the tree
// unchanged.
bool CdxTag::insertEntry(std::string_view key, uint32_t rec) {
    std::vector<Step> path;
    const Spot spot = locate(EntryTest{Probe{key, rec, 0}, true, true}, &path);
    const CdxNode& n = file_.node(spot.leaf, *this);
    if (spot.index < n.size() && sameEntry(n, spot.index, key, rec))
        return false;
    // Worked out before the insert changes the leaf's size: true only past the last entry of the
    // rightmost leaf.
    const bool appending = spot.index == n.size() && n.right == kCdxNone;
    file_.changeNode(spot.leaf, *this).insert(spot.index, key, rec);
    settleAfterInsert(path, spot.leaf, appending);
    return true;
}

// Returns how many entries stay left: an interior page of 11 splits 5 and 6, or 10 and 1 when
// appending. A leaf's keys are stored shortened, so both halves are measured instead of counted.
size_t CdxTag::chooseSplit(const CdxNode& n, bool appending) const {
    const size_t count = n.size();
    if (!n.isLeaf())
        return appending ? count - 1 : count / 2;
    // Entries arriving in order at the end of the tag leave full pages behind them.
    if (appending && cdxNodeFits(slice(n, 0, count - 1)))
        return count - 1;
    const size_t mid = count / 2;
    for (size_t d = 0; d < count; ++d) {
        // With 5 entries the order is 2, 3, 1, 4. Once d exceeds mid the subtraction wraps to a
        // huge value, which s >= count rejects.
        for (const size_t s : {mid + d, mid - d}) {
            if (s == 0 || s >= count)
                continue;
            if (cdxNodeFits(slice(n, 0, s)) && cdxNodeFits(slice(n, s, count)))
                return s;
        }
    }
    file_.fail(IndexError::Kind::Usage, def_.name, "страница не делится");
}

// Climbs from the changed page, whose parent must be the last step of path. Each turn splits a
// page that does not fit or carries its new last entry up, until the parent already agrees.
void CdxTag::settleAfterInsert(std::vector<Step>& path, uint32_t page, bool appending) {
    for (;;) {
        CdxNode& n = file_.changeNode(page, *this);
        if (cdxNodeFits(n)) {
            if (path.empty())
                return;
            const Step up = path.back();
            path.pop_back();
            const CdxNode& parent = file_.node(up.page, *this);
            if (sameEntry(parent, up.index, n.lastKey(), n.lastRec()))
                return;
            file_.changeNode(up.page, *this).setEntry(up.index, n.lastKey(), n.lastRec());
            page = up.page;
            appending = false;
            continue;
        }
        const size_t split = chooseSplit(n, appending);
        // Read before the flag is cleared, since neither half stays the root.
        const bool wasRoot = n.isRoot();
        n.attributes &= static_cast<uint16_t>(~CdxNode::kRoot);
        CdxNode right;
        right.attributes = n.attributes;
        right.fill = n.fill;
        n.moveTailTo(split, right);
        right.left = page;
        right.right = n.right;
        const uint32_t oldRight = n.right;
        // n is used after this call, so references from changeNode must stay valid while pages are
        // added.
        const uint32_t rightPage = file_.addNode(std::move(right), *this);
        n.right = rightPage;
        if (oldRight != kCdxNone)
            file_.changeNode(oldRight, *this).left = rightPage;
        const CdxNode& r = file_.node(rightPage, *this);
        // An insert deepens the tree only here, at the top, which keeps all leaves at one depth.
        // The old root's page becomes the left half.
        if (wasRoot) {
            CdxNode top;
            top.attributes = CdxNode::kRoot;
            top.keyLength = n.keyLength;
            top.fill = n.fill;
            top.insert(0, n.lastKey(), n.lastRec(), page);
            top.insert(1, r.lastKey(), r.lastRec(), rightPage);
            setRoot(file_.addNode(std::move(top), *this));
            return;
        }
        const Step up = path.back();
        path.pop_back();
        CdxNode& parent = file_.changeNode(up.page, *this);
        // The old entry stood for the whole page. If a page ending in 40 splits after 20, the
        // parent's 40 becomes 20 and a new 40 follows.
        parent.setEntry(up.index, n.lastKey(), n.lastRec());
        parent.insert(up.index + 1, r.lastKey(), r.lastRec(), rightPage);
        // The parent keeps its left half full only if the new page is its last child and it is
        // itself the rightmost of its level.
        appending = appending && up.index + 2 == parent.size() && parent.right == kCdxNone;
        page = up.page;
    }
}

bool CdxTag::removeEntry(std::string_view key, uint32_t rec) {
    std::vector<Step> path;
    const Spot spot = locate(EntryTest{Probe{key, rec, 0}, true, true}, &path);
    const CdxNode& n = file_.node(spot.leaf, *this);
    if (spot.index == n.size() || !sameEntry(n, spot.index, key, rec))
        return false;
    CdxNode& leaf = file_.changeNode(spot.leaf, *this);
    leaf.erase(spot.index);
    // The entry after the removed one no longer shares its leading bytes and stores them itself, so a
    // full leaf can outgrow its page (a blank key before keys that start with blanks): it is split.
    if (!cdxNodeFits(leaf))
        settleAfterInsert(path, spot.leaf, false);
    else
        settleAfterRemove(path, spot.leaf);
    return true;
}

bool CdxTag::nodeSmall(const CdxNode& n) const {
    if (n.isLeaf())
        return cdxLeafBytes(n) < kLeafPool / 3;
    // With a capacity of 30 the limit is 30 / 3 + 1 = 11, so ten entries or fewer are thin.
    return n.size() < static_cast<size_t>(cdxInteriorCapacity(n.keyLength)) / 3 + 1;
}

// Joins n's neighbours to each other; call it before the page is freed, while n's links can be
// read.
void CdxTag::unlinkSiblings(const CdxNode& n) {
    if (n.left != kCdxNone)
        file_.changeNode(n.left, *this).right = n.right;
    if (n.right != kCdxNone)
        file_.changeNode(n.right, *this).left = n.left;
}

// Climbs to the root: drops an empty page, merges a thin one right or else left if the result
// fits, and otherwise passes its last entry up.
void CdxTag::settleAfterRemove(std::vector<Step>& path, uint32_t page) {
    for (;;) {
        CdxNode& n = file_.changeNode(page, *this);
        if (path.empty()) {
            if (n.isLeaf())
                return;
            // The last child is gone: the same page becomes an empty leaf, so the root's number
            // stays.
            if (n.empty()) {
                n.attributes = CdxNode::kRoot | CdxNode::kLeaf;
                n.children.clear();
                return;
            }
            if (n.size() > 1)
                return;
            // A root with one child hands the root over to it.
            const uint32_t child = n.children[0];
            file_.freePage(page);
            CdxNode& c = file_.changeNode(child, *this);
            c.attributes |= CdxNode::kRoot;
            c.left = c.right = kCdxNone;
            setRoot(child);
            page = child;
            continue;
        }
        const Step up = path.back();
        path.pop_back();
        CdxNode& parent = file_.changeNode(up.page, *this);
        if (n.empty()) {
            unlinkSiblings(n);
            file_.freePage(page);
            parent.erase(up.index);
            page = up.page;
            continue;
        }
        if (nodeSmall(n)) {
            if (up.index + 1 < parent.size()) {
                const uint32_t rightPage = parent.children[up.index + 1];
                CdxNode merged = n;
                merged.append(file_.node(rightPage, *this));
                if (cdxNodeFits(merged)) {
                    // The right page is kept because its last entry, and so its entry in the
                    // parent, does not change: of parent entries 20 and 50 only 20 is dropped.
                    file_.changeNode(rightPage, *this).prepend(n);
                    unlinkSiblings(n);
                    file_.freePage(page);
                    parent.erase(up.index);
                    page = up.page;
                    continue;
                }
            }
            if (up.index > 0) {
                const uint32_t leftPage = parent.children[up.index - 1];
                CdxNode merged = file_.node(leftPage, *this);
                merged.append(n);
                if (cdxNodeFits(merged)) {
                    CdxNode& l = file_.changeNode(leftPage, *this);
                    l.append(n);
                    unlinkSiblings(n);
                    file_.freePage(page);
                    parent.erase(up.index);
                    // The kept left page ends in a new entry here, so its slot in the parent is
                    // rewritten.
                    parent.setEntry(up.index - 1, l.lastKey(), l.lastRec());
                    page = up.page;
                    continue;
                }
            }
        }
        if (sameEntry(parent, up.index, n.lastKey(), n.lastRec()))
            return;
        parent.setEntry(up.index, n.lastKey(), n.lastRec());
        page = up.page;
    }
}

// Frees only after the whole list is collected, so no freed page is read. The caller must set a
// new root in the same write scope, as clear and build do.
void CdxTag::freeTree() {
    std::vector<uint32_t> pages{root()};
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages.size() > (1u << 26))
            file_.damaged(def_.name, "дерево тега зациклено");
        const CdxNode& n = file_.node(pages[i], *this);
        if (!n.isLeaf())
            pages.insert(pages.end(), n.children.begin(), n.children.end());
    }
    for (uint32_t p : pages)
        file_.freePage(p);
}

void CdxTag::clear() {
    IndexFile::WriteScope scope(file_);
    ensureHeader();
    freeTree();
    CdxNode root;
    root.attributes = CdxNode::kRoot | CdxNode::kLeaf;
    root.keyLength = format_.length;
    root.fill = fill();
    setRoot(file_.addNode(std::move(root), *this));
    scope.commit();
}

// Builds bottom up: packs leaves left to right, then makes each interior level from the last
// entries of the level below. The source must deliver entries in index order, as each is appended
// where it comes.
void CdxTag::build(SortedKeySource& source, const BuildProgress& progress) {
    IndexFile::WriteScope scope(file_);
    ensureHeader();
    freeTree();
    const int k = format_.length;
    const uint32_t maxRec = source.maxRecord();
    // One record width, worked out from k and maxRec, serves all leaves, so a larger record number
    // is refused below.
    const CdxLeafLayout layout = cdxLeafLayout(k, maxRec);
    // One finished level: the last key of page i starts at i * k in keys.
    struct Level {
        std::string keys;
        std::vector<uint32_t> recs;
        std::vector<uint32_t> pages;
    } level;
    unsigned char buf[kCdxPageSize];

    CdxNode leaf;
    leaf.attributes = CdxNode::kLeaf;
    leaf.keyLength = k;
    leaf.fill = fill();
    uint32_t page = file_.allocatePage(*this);
    uint32_t previousPage = kCdxNone;
    // A leaf is written once its right neighbour's number is known. An empty source yields one
    // leaf that adds a page but no key, and the loop over levels does not run.
    auto writeLeaf = [&](uint32_t right) {
        leaf.left = previousPage;
        leaf.right = right;
        encodeCdxNode(leaf, buf, layout.recBytes);
        file_.queueBuiltPage(page, buf);
        if (!leaf.empty()) {
            level.keys += leaf.lastKey();
            level.recs.push_back(leaf.lastRec());
        }
        level.pages.push_back(page);
    };

    size_t used = 0;
    uint64_t read = 0;
    std::string key;
    std::string previousKey;
    bool havePrevious = false;
    uint32_t rec = 0;
    while (source.next(key, rec)) {
        if (key.size() != static_cast<size_t>(k) || rec == 0 || rec > maxRec)
            file_.fail(IndexError::Kind::Usage, def_.name, "неверный ключ при построении");
        if (progress && (++read % 4096) == 0)
            progress(read);
        // Equal keys come together, so the previous key is enough: of A/1, A/4, B/2, A/1 and B/2
        // remain.
        if (def_.unique) {
            if (havePrevious && previousKey == key)
                continue;
            previousKey = key;
            havePrevious = true;
        }
        const int trl = cdxTrailCount(key, leaf.fill);
        const int dup = leaf.empty() ? 0 : cdxDupCount(leaf.lastKey(), key, trl);
        // Shared leading bytes and trailing fill are not stored. With recBytes 3, k 10, dup 3 and
        // trl 6 an entry costs 4 bytes; first in a leaf it shares nothing and costs 7.
        size_t cost = static_cast<size_t>(layout.recBytes + k - dup - trl);
        if (!leaf.empty() && used + cost > kLeafPool) {
            const uint32_t next = file_.allocatePage(*this);
            writeLeaf(next);
            leaf.keys.clear();
            leaf.recs.clear();
            previousPage = page;
            page = next;
            used = 0;
            cost = static_cast<size_t>(layout.recBytes + k - trl);
        }
        leaf.keys += key;
        leaf.recs.push_back(rec);
        used += cost;
    }
    // Must precede the last writeLeaf, which adds to level.pages: an empty list means this is the
    // only leaf.
    if (level.pages.empty())
        leaf.attributes |= CdxNode::kRoot;
    writeLeaf(kCdxNone);

    const size_t capacity = static_cast<size_t>(cdxInteriorCapacity(k));
    while (level.pages.size() > 1) {
        const size_t count = level.pages.size();
        // Rounds up: 65 pages at capacity 30 need (65 + 29) / 30 = 3 nodes of 30, 30 and 5
        // entries.
        const size_t nodes = (count + capacity - 1) / capacity;
        std::vector<uint32_t> offsets(nodes);
        for (auto& o : offsets)
            o = file_.allocatePage(*this);
        Level upper;
        for (size_t j = 0; j < nodes; ++j) {
            CdxNode in;
            in.attributes = nodes == 1 ? CdxNode::kRoot : 0;
            in.keyLength = k;
            in.fill = fill();
            in.left = j > 0 ? offsets[j - 1] : kCdxNone;
            in.right = j + 1 < nodes ? offsets[j + 1] : kCdxNone;
            for (size_t i = j * capacity; i < std::min(count, (j + 1) * capacity); ++i)
                in.insert(
                    in.size(),
                    std::string_view(level.keys).substr(i * static_cast<size_t>(k), static_cast<size_t>(k)),
                    level.recs[i], level.pages[i]);
            encodeCdxNode(in, buf);
            file_.queueBuiltPage(offsets[j], buf);
            upper.keys += in.lastKey();
            upper.recs.push_back(in.lastRec());
            upper.pages.push_back(offsets[j]);
        }
        level = std::move(upper);
    }
    setRoot(level.pages.front());
    if (progress)
        progress(read);
    scope.commit();
}

// Checks a subtree and returns its count of leaf entries. Its first entry must exceed lower, the
// last entry before it; its last must equal upper, the parent's entry. Null means no such bound.
uint64_t CdxTag::verifyPage(uint32_t page, int depth, int& leafDepth, const KeyEntry* lower,
                            const KeyEntry* upper, std::vector<std::vector<uint32_t>>& levels) {
    if (depth > kMaxDepth)
        file_.damaged(def_.name, "дерево тега зациклено");
    const CdxNode& n = file_.node(page, *this);
    if (levels.size() <= static_cast<size_t>(depth))
        levels.emplace_back();
    levels[static_cast<size_t>(depth)].push_back(page);
    const std::string where = "страница " + std::to_string(page);
    if ((depth == 0) != n.isRoot())
        file_.damaged(def_.name, where + ": неверный признак корня");
    if (n.empty()) {
        if (depth > 0)
            file_.damaged(def_.name, where + ": пустая страница");
        return 0;
    }
    if (lower && compareEntries(n.key(0), n.recs[0], lower->key, lower->rec) <= 0)
        file_.damaged(def_.name, where + ": ключи не по порядку");
    if (upper && !sameEntry(n, n.size() - 1, upper->key, upper->rec))
        file_.damaged(def_.name, where + ": ключ родителя не равен последнему ключу страницы");
    if (n.isLeaf()) {
        if (leafDepth < 0)
            leafDepth = depth;
        if (leafDepth != depth)
            file_.damaged(def_.name, where + ": листья на разной глубине");
        return n.size();
    }
    uint64_t total = 0;
    std::optional<KeyEntry> previous;
    if (lower)
        previous = *lower;
    const size_t count = n.size();
    for (size_t i = 0; i < count; ++i) {
        // Fetched again for each child, so no reference has to last through the recursion.
        const CdxNode& again = file_.node(page, *this);
        const KeyEntry entry = entryAt(again, i);
        const uint32_t child = again.children[i];
        total += verifyPage(child, depth + 1, leafDepth, previous ? &*previous : nullptr, &entry, levels);
        previous = entry;
    }
    return total;
}

uint64_t CdxTag::verify() {
    IndexFile::ReadScope scope(file_);
    ensureHeader();
    std::vector<std::vector<uint32_t>> levels;
    int leafDepth = -1;
    const uint64_t total = verifyPage(root(), 0, leafDepth, nullptr, nullptr, levels);
    // The descent listed each level left to right, so neighbours in the list must be linked to
    // each other, and the ends to nothing.
    for (const auto& pages : levels) {
        for (size_t i = 0; i < pages.size(); ++i) {
            const CdxNode& n = file_.node(pages[i], *this);
            const uint32_t left = i > 0 ? pages[i - 1] : kCdxNone;
            const uint32_t right = i + 1 < pages.size() ? pages[i + 1] : kCdxNone;
            if (n.left != left || n.right != right)
                file_.damaged(def_.name,
                              "страница " + std::to_string(pages[i]) + ": неверные ссылки на соседей");
        }
    }
    return total;
}

}  // namespace xbase
