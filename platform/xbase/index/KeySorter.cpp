/*
 * Sorts pairs of key and record number that may not fit in memory and hands them back one by one.
 * add() packs each pair into a fixed-size record whose plain byte order is the wanted order; a
 * full buffer is sorted and spilled to a temporary file as a run. finish() sorts what is held when
 * nothing was spilled, otherwise it sets up a heap merge of the runs, and next() reads from
 * whichever applies. Every add() must come before the first finish() or next(), because the sort
 * is completed only once.
 */
#include "platform/xbase/index/KeySorter.h"
#include "platform/win/FileOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/xbase/index/IndexError.h"

namespace xbase {

namespace {

constexpr size_t kRunReadBuffer = size_t{1} << 20;
constexpr size_t kRunWriteBuffer = size_t{4} << 20;

// Groups this small are sorted by insertion: a radix pass over them costs more than it saves.
constexpr size_t kInsertionSortBelow = 24;
// How many records ahead of the one handed out are fetched into the cache.
constexpr size_t kPrefetchAhead = 16;
// The first room for pairs when no count was reserved.
constexpr uint64_t kFirstRecords = 4096;

// Eight bytes from p as a big-endian number, zeros past `size`, so numbers compare as the bytes do.
uint64_t prefixOf(const char* p, size_t size) {
    if (size >= 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
    }
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i)
        v = (v << 8) | (i < size ? static_cast<unsigned char>(p[i]) : 0u);
    return v;
}

}  // namespace

// A sorted run in a temporary file that it owns, read through a window. Bytes from windowPos to
// windowEnd are loaded but not yet handed out; windowEnd 0 after a refill means the run is
// exhausted.
struct KeySorter::Run {
    int fd = -1;
    uint64_t records = 0;
    uint64_t consumed = 0;  // records taken out of the file so far
    std::vector<char> window;
    size_t windowPos = 0;
    size_t windowEnd = 0;
    ~Run() {
        if (fd >= 0)
            ::close(fd);
    }
};

KeySorter::KeySorter(int keyLength, bool unique, bool descending, size_t memoryBudget, std::string tempFolder)
    : keyLength_(static_cast<size_t>(keyLength)),
      recordSize_(static_cast<size_t>(keyLength) + 4),
      unique_(unique),
      descending_(descending),
      tempFolder_(std::move(tempFolder)) {
    // Each record is charged for its own bytes and for two Items, one in the sorted array and one
    // in the radix scratch space. The floor of 16 keeps a tiny budget usable.
    maxRecords_ = std::max<size_t>(memoryBudget / (recordSize_ + 2 * sizeof(Item)), 16);
    if (tempFolder_.empty())
        tempFolder_ = std::filesystem::temp_directory_path().string();
}

KeySorter::~KeySorter() = default;

void KeySorter::fail(const std::string& detail) const {
    throw IndexError(IndexError::Kind::Io, "сортировка ключей", {}, detail);
}

void KeySorter::reserve(uint64_t pairs) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(pairs, maxRecords_));
    if (want * recordSize_ <= records_.size())
        return;
    SortMemory bigger(want * recordSize_);
    if (held_ > 0)
        std::memcpy(bigger.data(), records_.data(), held_ * recordSize_);
    records_ = std::move(bigger);
}

void KeySorter::makeRoom() {
    // Spilling comes first because reserve() never goes past maxRecords_: a buffer at that limit
    // gains room only by being emptied. Below it the room doubles, so 5000 held records in a full
    // buffer ask for 10000.
    if (held_ >= maxRecords_)
        spillRun();
    if ((held_ + 1) * recordSize_ > records_.size())
        reserve(std::max<uint64_t>(uint64_t{held_} * 2, kFirstRecords));
}

void KeySorter::add(std::string_view key, uint32_t rec) {
    // This may move records_, so the write address is taken only afterwards.
    makeRoom();
    char* p = records_.data() + held_ * recordSize_;
    const size_t n = std::min(key.size(), keyLength_);
    std::memcpy(p, key.data(), n);
    std::memset(p + n, ' ', keyLength_ - n);
    // Most significant byte first, so one memcmp over the whole record orders by key and then by
    // record number.
    for (int i = 0; i < 4; ++i)
        p[keyLength_ + static_cast<size_t>(i)] = static_cast<char>(rec >> (24 - 8 * i));
    // Inverted bytes sort in the opposite order; they are inverted back on the way out.
    if (descending_)
        for (size_t i = 0; i < recordSize_; ++i)
            p[i] = static_cast<char>(~p[i]);
    ++held_;
    maxRec_ = std::max(maxRec_, rec);
    ++count_;
}

// Sorts items whose records agree on the bytes before `depth`; their prefixes hold the eight record bytes
// from depth rounded down to a multiple of eight.
void KeySorter::radixSort(Item* a, size_t n, size_t depth) {
    const char* base = records_.data();
    const size_t size = recordSize_;
    for (; depth < size; ++depth) {
        // A new group of eight bytes starts here, so the cached prefixes are reloaded. For depth 0
        // sortBuffer() has filled them already.
        if (depth % 8 == 0 && depth > 0)
            for (size_t i = 0; i < n; ++i)
                a[i].prefix = prefixOf(base + a[i].pos * size + depth, size - depth);
        if (n < kInsertionSortBelow) {
            // Bytes before depth are equal, so the prefix and then the bytes after it decide.
            const size_t rest = depth / 8 * 8 + 8;
            const auto below = [&](const Item& x, const Item& y) {
                if (x.prefix != y.prefix)
                    return x.prefix < y.prefix;
                // At depth 10 the prefix covers bytes 8 to 15, so rest is 16 and the comparison
                // goes on from there.
                return rest < size &&
                       std::memcmp(base + x.pos * size + rest, base + y.pos * size + rest, size - rest) < 0;
            };
            for (size_t i = 1; i < n; ++i) {
                const Item item = a[i];
                size_t j = i;
                for (; j > 0 && below(item, a[j - 1]); --j)
                    a[j] = a[j - 1];
                a[j] = item;
            }
            return;
        }
        const unsigned shift = 56 - 8 * static_cast<unsigned>(depth % 8);
        // Counts are stored one slot up, so the running sum turns start[b] into the first index of
        // byte b and start[256] into n. For bytes 65, 66, 66 that gives start[65] = 0, start[66] =
        // 1 and start[67] = 3.
        uint32_t start[257] = {};
        for (size_t i = 0; i < n; ++i)
            ++start[((a[i].prefix >> shift) & 0xFF) + 1];
        if (start[((a[0].prefix >> shift) & 0xFF) + 1] == n)
            continue;  // every item has the same byte here
        for (size_t b = 1; b <= 256; ++b)
            start[b] += start[b - 1];
        uint32_t fill[256];
        // fill moves on as items are placed, while start keeps the group limits for the recursion.
        std::memcpy(fill, start, sizeof fill);
        Item* out = scratch_;
        for (size_t i = 0; i < n; ++i)
            out[fill[(a[i].prefix >> shift) & 0xFF]++] = a[i];
        // Copied back before recursing, because all levels share the one scratch area.
        std::memcpy(a, out, n * sizeof(Item));
        for (size_t b = 0; b < 256; ++b)
            if (start[b + 1] - start[b] > 1)
                radixSort(a + start[b], start[b + 1] - start[b], depth + 1);
        return;
    }
}

void KeySorter::sortBuffer() {
    const size_t n = held_;
    // Items refer to records by position, so only the items move and the records stay put. The
    // second half of the block is the scratch space.
    if (itemMemory_.size() < 2 * n * sizeof(Item))
        itemMemory_ = SortMemory(2 * n * sizeof(Item));
    items_ = reinterpret_cast<Item*>(itemMemory_.data());
    std::uninitialized_default_construct_n(items_, 2 * n);  // starts their lifetime, writes nothing
    scratch_ = items_ + n;
    const char* base = records_.data();
    const size_t size = recordSize_;
    for (size_t i = 0; i < n; ++i)
        items_[i] = Item{prefixOf(base + i * size, size), static_cast<uint32_t>(i)};
    if (n > 1)
        radixSort(items_, n, 0);
    itemCount_ = n;
    if (unique_) {
        // Of a run of equal keys the lowest record stays: the first one ascending, the last descending.
        size_t out = 0;
        for (size_t i = 0; i < n; ++i) {
            if (out > 0 && std::memcmp(base + items_[out - 1].pos * size, base + items_[i].pos * size,
                                       keyLength_) == 0) {
                // Record numbers 9 and 4 under one key arrive as 9, 4 when descending, so 4 takes
                // the place of 9.
                if (descending_)
                    items_[out - 1] = items_[i];
                continue;
            }
            items_[out++] = items_[i];
        }
        itemCount_ = out;
    }
}

const char* KeySorter::sortedRecord(size_t i) const {
    // Sorted order jumps about in records_, so a record that will be wanted soon is requested
    // early to avoid waiting for memory.
    if (i + kPrefetchAhead < itemCount_)
        __builtin_prefetch(records_.data() +
                           static_cast<size_t>(items_[i + kPrefetchAhead].pos) * recordSize_);
    return records_.data() + static_cast<size_t>(items_[i].pos) * recordSize_;
}

int KeySorter::openTempFile() const {
    std::string pattern = tempFolder_ + "/keysortXXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        fail(std::string("не удаётся создать временный файл: ") + win::systemErrorText(errno));
    ::unlink(pattern.c_str());
    // The name is already gone; the file lives on until its descriptor is closed, even if the
    // process ends early.
    return fd;
}

void KeySorter::writeOut(int fd, std::vector<char>& out) const {
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t put = ::write(fd, out.data() + done, out.size() - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            fail(std::string("ошибка записи временного файла: ") + win::systemErrorText(errno));
        }
        done += static_cast<size_t>(put);
    }
    out.clear();
}

void KeySorter::spillRun() {
    sortBuffer();
    auto run = std::make_unique<Run>();
    // The run owns the descriptor from here on, so it is closed if a later write throws.
    run->fd = openTempFile();
    std::vector<char> out;
    out.reserve(std::min(kRunWriteBuffer, itemCount_ * recordSize_) + recordSize_);
    for (size_t i = 0; i < itemCount_; ++i) {
        const char* r = sortedRecord(i);
        out.insert(out.end(), r, r + recordSize_);
        if (out.size() >= kRunWriteBuffer)
            writeOut(run->fd, out);
    }
    writeOut(run->fd, out);
    run->records = itemCount_;
    runs_.push_back(std::move(run));
    // The memory stays for the next run: touching fresh memory costs more than sorting in it.
    held_ = 0;
    itemCount_ = 0;
}

void KeySorter::refill(Run& r) {
    // consumed counts records loaded into the window, not those handed out, and so gives the next
    // file offset. With none left, want is 0, nothing is read and windowEnd becomes 0.
    const uint64_t left = r.records - r.consumed;
    const size_t want =
        static_cast<size_t>(std::min<uint64_t>(r.window.size() / recordSize_, left)) * recordSize_;
    size_t got = 0;
    while (got < want) {
        const ssize_t n = ::pread(r.fd, r.window.data() + got, want - got,
                                  static_cast<off_t>(r.consumed * recordSize_ + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("ошибка чтения временного файла");
        got += static_cast<size_t>(n);
    }
    r.windowPos = 0;
    r.windowEnd = got;
    r.consumed += got / recordSize_;
}

// Standard heaps keep the greatest element in front; ordering by "above" brings the run with the
// lowest current record there. Both windows must hold a record.
bool KeySorter::runAbove(size_t a, size_t b) const {
    const Run& ra = *runs_[a];
    const Run& rb = *runs_[b];
    return std::memcmp(ra.window.data() + ra.windowPos, rb.window.data() + rb.windowPos, recordSize_) > 0;
}

void KeySorter::startMerge() {
    heap_.clear();
    for (size_t i = 0; i < runs_.size(); ++i) {
        Run& r = *runs_[i];
        r.consumed = 0;
        refill(r);
        if (r.windowEnd > 0)
            heap_.push_back(i);
    }
    std::make_heap(heap_.begin(), heap_.end(), [this](size_t a, size_t b) { return runAbove(a, b); });
}

const char* KeySorter::nextMerged() {
    if (heap_.empty())
        return nullptr;
    auto above = [this](size_t a, size_t b) { return runAbove(a, b); };
    // The run leaves the heap before its position moves, as changing its current record in place
    // would break the heap order.
    std::pop_heap(heap_.begin(), heap_.end(), above);
    Run& r = *runs_[heap_.back()];
    // Copied out because refill() overwrites the window. The returned pointer is good until the
    // next call.
    current_.assign(r.window.data() + r.windowPos, recordSize_);
    r.windowPos += recordSize_;
    if (r.windowPos >= r.windowEnd)
        refill(r);
    if (r.windowEnd == 0)
        heap_.pop_back();
    else
        std::push_heap(heap_.begin(), heap_.end(), above);
    return current_.data();
}

void KeySorter::finish() {
    if (finished_)
        return;
    finished_ = true;
    if (runs_.empty()) {
        sortBuffer();
        count_ = itemCount_;
        return;
    }
    if (held_ > 0)
        spillRun();
    // The sort buffers are released before the windows are allocated, so that the merge does not
    // hold both.
    records_ = SortMemory();
    itemMemory_ = SortMemory();
    items_ = scratch_ = nullptr;
    const size_t perRun = std::min(kRunReadBuffer, maxRecords_ * recordSize_ / runs_.size());
    // Whole records only, and at least 64 of them, so no record is split between two windows. With
    // 14-byte records a perRun of 1048576 is cut to 1048572.
    const size_t window = std::max(recordSize_ * 64, perRun) / recordSize_ * recordSize_;
    for (auto& r : runs_)
        r->window.resize(window);
    startMerge();
    count_ = 0;
    for (auto& r : runs_)
        count_ += r->records;
    if (!unique_)
        return;
    // Equal keys may sit in different runs, so the number of distinct keys is known only after a merge:
    // merge once into a single run without the repeats.
    auto merged = std::make_unique<Run>();
    merged->fd = openTempFile();
    std::vector<char> out;
    uint64_t written = 0;
    for (const char* r; (r = nextMerged()) != nullptr;) {
        // The last record kept is always the tail of out, even after a flush, so comparing keys
        // there is enough to spot a repeat in the merged order.
        if (written > 0 && std::memcmp(out.data() + out.size() - recordSize_, r, keyLength_) == 0) {
            if (descending_)
                std::memcpy(out.data() + out.size() - recordSize_, r, recordSize_);
            continue;
        }
        // Keep the last record in the buffer: a later equal key may still replace it.
        if (out.size() >= kRunWriteBuffer) {
            std::vector<char> keep(out.end() - static_cast<std::ptrdiff_t>(recordSize_), out.end());
            out.resize(out.size() - recordSize_);
            writeOut(merged->fd, out);
            out = std::move(keep);
        }
        out.insert(out.end(), r, r + recordSize_);
        ++written;
    }
    writeOut(merged->fd, out);
    merged->records = written;
    merged->window.resize(window);
    runs_.clear();
    runs_.push_back(std::move(merged));
    count_ = written;
    // heap_ holds indexes into runs_, so it is rebuilt once the runs have been replaced; the merge
    // then reads the single file from its start.
    startMerge();
}

bool KeySorter::next(std::string& key, uint32_t& rec) {
    if (!finished_)
        finish();
    const char* r = nullptr;
    if (runs_.empty()) {
        if (cursor_ >= itemCount_)
            return false;
        r = sortedRecord(cursor_++);
    } else {
        r = nextMerged();
        if (!r)
            return false;
    }
    key.assign(r, keyLength_);
    rec = 0;
    for (size_t i = 0; i < 4; ++i)
        rec = (rec << 8) | static_cast<unsigned char>(r[keyLength_ + i]);
    if (descending_) {
        for (char& ch : key)
            ch = static_cast<char>(~ch);
        rec = ~rec;
    }
    return true;
}

}  // namespace xbase
