/*
 * Gives an index format scoped access to its file. In shared use the outermost scope takes the
 * index lock or, for a walk, may only compare the change token; inner scopes just raise depth_,
 * and the outermost leave writes or discards the changes and unlocks. Page reads try the view
 * first and fall back to pread, while writes and truncation are announced to the journal before
 * they touch the file. The derived class supplies the token, the caches and the changes through
 * the virtual functions.
 */
#include "platform/xbase/index/IndexFile.h"
#include "platform/win/FileOps.h"

#include "platform/xbase/dbf/Journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace xbase {

namespace {

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string errnoText() {
    return win::systemErrorText(errno);
}

}  // namespace

IndexFile::IndexFile(std::string path, IndexOpenMode mode, uint64_t lockOffset, bool create)
    : path_(std::move(path)), name_(baseName(path_)), mode_(mode), lockOffset_(lockOffset) {
    int flags = O_CLOEXEC | (mode == IndexOpenMode::ReadOnly ? O_RDONLY : O_RDWR);
    if (create)
        flags |= O_CREAT | O_TRUNC;
    fd_ = ::open(path_.c_str(), flags, 0666);
    if (fd_ < 0)
        fail(IndexError::Kind::Io, {}, "не удаётся открыть файл: " + errnoText());
    // The share mode between programs: an exclusive open keeps every other open out, shared opens
    // admit each other.
    const int how = (mode == IndexOpenMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    if (::flock(fd_, how) != 0) {
        // close may change errno, so it is saved and put back for errnoText. The descriptor is
        // closed here because ~IndexFile does not run when the constructor throws.
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (err == EWOULDBLOCK)
            fail(IndexError::Kind::Busy, {}, {});
        errno = err;
        fail(IndexError::Kind::Io, {}, "не удаётся открыть файл: " + errnoText());
    }
    view_.attach(fd_);
}

IndexFile::~IndexFile() {
    view_.detach();
    if (fd_ >= 0)
        ::close(fd_);
}

void IndexFile::fail(IndexError::Kind kind, const std::string& tag, const std::string& detail) const {
    throw IndexError(kind, name_, tag, detail);
}

// Returns fewer than n bytes only at the end of the file; a short or interrupted pread is
// continued.
size_t IndexFile::readSome(uint64_t offset, void* buffer, size_t n) {
    if (unlocked_)
        lockForReading();
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(IndexError::Kind::Io, {}, "ошибка чтения: " + errnoText());
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

size_t IndexFile::readToken(uint64_t offset, void* buffer, size_t n) {
    if (view_.read(offset, buffer, n))
        return n;
    return readSome(offset, buffer, n);
}

void IndexFile::readExact(uint64_t offset, void* buffer, size_t n, const std::string& tag) {
    // The lock comes before the view too: a page copied without it could be half of another
    // process's change.
    if (unlocked_)
        lockForReading();
    // A page is copied from the view without a system call, where there is one.
    if (view_.read(offset, buffer, n))
        return;
    if (readSome(offset, buffer, n) != n)
        damaged(tag, "ссылка на страницу " + std::to_string(offset) + " за концом файла");
}

void IndexFile::writeAll(uint64_t offset, const void* buffer, size_t n) {
    Journal::beforeWrite(fd_, path_, mode_ == IndexOpenMode::Exclusive, offset, n);
    probeWrite();
    const auto* in = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < n) {
        const ssize_t put = ::pwrite(fd_, in + done, n - done, static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            fail(IndexError::Kind::Io, {}, "ошибка записи: " + errnoText());
        }
        done += static_cast<size_t>(put);
    }
}

// With 512-byte pages at 512, 1024 and 2048, the first two go out as one write of 1024 bytes and
// the third alone.
void IndexFile::writePages(const std::map<uint32_t, std::string>& pages) {
    std::string run;
    for (auto it = pages.begin(); it != pages.end();) {
        const uint64_t start = it->first;
        uint64_t expect = start;
        run.clear();
        while (it != pages.end() && it->first == expect) {
            run += it->second;
            expect += it->second.size();
            ++it;
        }
        writeAll(start, run.data(), run.size());
    }
}

uint64_t IndexFile::fileSize() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        fail(IndexError::Kind::Io, {}, "ошибка чтения: " + errnoText());
    return static_cast<uint64_t>(st.st_size);
}

void IndexFile::truncateTo(uint64_t size) {
    Journal::beforeTruncate(fd_, path_, mode_ == IndexOpenMode::Exclusive, size);
    probeWrite();
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        fail(IndexError::Kind::Io, {}, "ошибка записи: " + errnoText());
}

// One byte at lockOffset_ is locked through the open file description, so two IndexFile objects
// exclude each other even in one process.
void IndexFile::lockIndex(bool exclusive) {
    struct flock fl {};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(lockOffset_);
    fl.l_len = 1;
    // The index lock is held only for the length of one call, so waiting for it is short.
    while (::fcntl(fd_, F_OFD_SETLKW, &fl) != 0) {
        if (errno == EINTR)
            continue;
        fail(IndexError::Kind::Io, {}, "не удаётся заблокировать индекс: " + errnoText());
    }
}

void IndexFile::unlockIndex() {
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(lockOffset_);
    fl.l_len = 1;
    ::fcntl(fd_, F_OFD_SETLK, &fl);
}

// Needs the lock, so that the token cannot move between the comparison and the reads that follow.
// The first scope has no token and drops the caches too.
void IndexFile::checkToken() {
    std::string now = readChangeToken();
    if (!haveToken_ || now != token_) {
        dropCaches();
        token_ = std::move(now);
        haveToken_ = true;
    }
}

void IndexFile::lockForReading() {
    // Cleared first, because reading the token may come back through readSome, which would
    // otherwise call this again.
    unlocked_ = false;
    lockIndex(false);
    // Set before the check so that leave unlocks when StaleWalk is thrown.
    locked_ = true;
    if (readChangeToken() != token_)
        throw StaleWalk{};
}

void IndexFile::enter(Entry entry) {
    const bool write = entry == Entry::Write;
    if (write && mode_ == IndexOpenMode::ReadOnly)
        fail(IndexError::Kind::Usage, {}, "файл открыт только для чтения");
    if (depth_ > 0) {
        // The outer scope holds at most a shared lock, so a write cannot start inside it.
        if (write && !writing_)
            fail(IndexError::Kind::Usage, {}, "запись внутри чтения индекса");
        ++depth_;
        return;
    }
    depth_ = 1;
    writing_ = write;
    failed_ = false;
    try {
        if (sharedUse()) {
            // Unchanged since it was seen last, the token lets a walk go on without the lock.
            if (entry == Entry::Walk && haveToken_ && readChangeToken() == token_) {
                unlocked_ = true;
            } else {
                lockIndex(write);
                locked_ = true;
                checkToken();
            }
        }
        scopeStarted();
        if (write)
            beginChanges();
    } catch (...) {
        // The scope's constructor is failing, so its destructor will not call leave; everything is
        // undone here.
        depth_ = 0;
        writing_ = false;
        unlocked_ = false;
        if (locked_)
            unlockIndex();
        locked_ = false;
        throw;
    }
}

void IndexFile::leave(bool commit) {
    // One uncommitted inner scope makes the outermost discard everything, even if that one
    // commits.
    if (!commit)
        failed_ = true;
    if (--depth_ > 0)
        return;
    const auto release = [this] {
        writing_ = false;
        unlocked_ = false;
        if (locked_)
            unlockIndex();
        locked_ = false;
    };
    try {
        if (writing_) {
            if (failed_) {
                discardChanges();
                dropCaches();
                // The next shared scope then takes the token as unknown and reads the file afresh.
                haveToken_ = false;
            } else {
                writeChanges();
                // Read while the lock is still held, so our own commit is not taken for another
                // process's change.
                if (sharedUse())
                    token_ = readChangeToken();
            }
        }
    } catch (...) {
        // A write that fails ends like an uncommitted one, and the lock is released before the
        // error goes on.
        discardChanges();
        dropCaches();
        haveToken_ = false;
        release();
        throw;
    }
    release();
}

IndexFile::UnlockedWalk::UnlockedWalk(IndexFile& file) : file_(file) {
    file_.enter(Entry::Walk);
}
IndexFile::UnlockedWalk::~UnlockedWalk() {
    file_.leave(true);
}

IndexFile::ReadScope::ReadScope(IndexFile& file) : file_(file) {
    file_.enter(Entry::Read);
}
IndexFile::ReadScope::~ReadScope() {
    // true keeps a read nested in a write scope from marking that write as failed.
    file_.leave(true);
}

IndexFile::WriteScope::WriteScope(IndexFile& file) : file_(file) {
    file_.enter(Entry::Write);
}

IndexFile::WriteScope::~WriteScope() {
    if (!done_) {
        // This may run while an exception unwinds the stack, where a second one would end the
        // program.
        try {
            file_.leave(false);
        } catch (...) {
        }
    }
}

void IndexFile::WriteScope::commit() {
    // Set first: leave lowers depth_ even when it throws, so the destructor must not call it
    // again.
    done_ = true;
    file_.leave(true);
}

}  // namespace xbase
