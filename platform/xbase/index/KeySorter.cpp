#include "platform/xbase/index/KeySorter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/xbase/index/IndexError.h"

namespace xbase {

namespace {

constexpr size_t kRunReadBuffer = size_t{1} << 20;
constexpr size_t kRunWriteBuffer = size_t{4} << 20;

uint64_t prefixOf(const char* record, size_t size) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i)
        v = (v << 8) | (i < size ? static_cast<unsigned char>(record[i]) : 0u);
    return v;
}

}  // namespace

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
    maxRecords_ = std::max<size_t>(memoryBudget / (recordSize_ + sizeof(Item)), 16);
    if (tempFolder_.empty())
        tempFolder_ = std::filesystem::temp_directory_path().string();
}

KeySorter::~KeySorter() = default;

void KeySorter::fail(const std::string& detail) const {
    throw IndexError(IndexError::Kind::Io, "сортировка ключей", {}, detail);
}

void KeySorter::add(std::string_view key, uint32_t rec) {
    if (buffer_.size() / recordSize_ >= maxRecords_)
        spillRun();
    const size_t at = buffer_.size();
    buffer_.resize(at + recordSize_);
    char* p = buffer_.data() + at;
    const size_t n = std::min(key.size(), keyLength_);
    std::memcpy(p, key.data(), n);
    std::memset(p + n, ' ', keyLength_ - n);
    for (int i = 0; i < 4; ++i)
        p[keyLength_ + static_cast<size_t>(i)] = static_cast<char>(rec >> (24 - 8 * i));
    // Inverted bytes sort in the opposite order; they are inverted back on the way out.
    if (descending_)
        for (size_t i = 0; i < recordSize_; ++i)
            p[i] = static_cast<char>(~p[i]);
    maxRec_ = std::max(maxRec_, rec);
    ++count_;
}

void KeySorter::sortBuffer() {
    const size_t n = buffer_.size() / recordSize_;
    items_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const char* r = buffer_.data() + i * recordSize_;
        items_[i] = Item{prefixOf(r, recordSize_), static_cast<uint32_t>(i)};
    }
    const char* base = buffer_.data();
    const size_t size = recordSize_;
    std::sort(items_.begin(), items_.end(), [base, size](const Item& a, const Item& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (size <= 8)
            return false;
        return std::memcmp(base + a.pos * size + 8, base + b.pos * size + 8, size - 8) < 0;
    });
    if (unique_) {
        // Of a run of equal keys the lowest record stays: the first one ascending, the last descending.
        size_t out = 0;
        for (size_t i = 0; i < n; ++i) {
            if (out > 0 && std::memcmp(base + items_[out - 1].pos * size, base + items_[i].pos * size,
                                       keyLength_) == 0) {
                if (descending_)
                    items_[out - 1] = items_[i];
                continue;
            }
            items_[out++] = items_[i];
        }
        items_.resize(out);
    }
}

int KeySorter::openTempFile() const {
    std::string pattern = tempFolder_ + "/keysortXXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        fail(std::string("не удаётся создать временный файл: ") + std::strerror(errno));
    ::unlink(pattern.c_str());
    return fd;
}

void KeySorter::writeOut(int fd, std::vector<char>& out) const {
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t put = ::write(fd, out.data() + done, out.size() - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            fail(std::string("ошибка записи временного файла: ") + std::strerror(errno));
        }
        done += static_cast<size_t>(put);
    }
    out.clear();
}

void KeySorter::spillRun() {
    sortBuffer();
    auto run = std::make_unique<Run>();
    run->fd = openTempFile();
    std::vector<char> out;
    out.reserve(std::min(kRunWriteBuffer, items_.size() * recordSize_) + recordSize_);
    for (const Item& it : items_) {
        const char* r = buffer_.data() + static_cast<size_t>(it.pos) * recordSize_;
        out.insert(out.end(), r, r + recordSize_);
        if (out.size() >= kRunWriteBuffer)
            writeOut(run->fd, out);
    }
    writeOut(run->fd, out);
    run->records = items_.size();
    runs_.push_back(std::move(run));
    buffer_.clear();
    items_.clear();
}

void KeySorter::refill(Run& r) {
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
    std::pop_heap(heap_.begin(), heap_.end(), above);
    Run& r = *runs_[heap_.back()];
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
        count_ = items_.size();
        return;
    }
    if (!buffer_.empty())
        spillRun();
    std::vector<char>().swap(buffer_);
    std::vector<Item>().swap(items_);
    const size_t perRun = std::min(kRunReadBuffer, maxRecords_ * recordSize_ / runs_.size());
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
    startMerge();
}

bool KeySorter::next(std::string& key, uint32_t& rec) {
    if (!finished_)
        finish();
    const char* r = nullptr;
    if (runs_.empty()) {
        if (cursor_ >= items_.size())
            return false;
        r = buffer_.data() + static_cast<size_t>(items_[cursor_++].pos) * recordSize_;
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
