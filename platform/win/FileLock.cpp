/*
 * Opens files under a whole-file share mode and offers byte-range locks and positioned I/O on
 * them. open, create and adopt each obtain a descriptor, pass it through takeShareMode and only
 * then wrap it in a LockedFile, which owns it until close. The range locks go through setLock, and
 * failed system calls become FileError with the errno of the call. Calls interrupted by a signal
 * are repeated in the open, lock, read, write and truncate paths.
 */
#include "platform/win/FileLock.h"
#include "platform/win/FileOps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace win {

namespace {

std::string describe(const std::string& path, const char* what, int err) {
    return path + ": " + what + ": " + systemErrorText(err);
}

// The share mode is taken without waiting: a sharing violation is reported at once, as Windows does.
void takeShareMode(int fd, ShareMode mode, const std::string& path) {
    // ReadOnly takes the same shared lock as Shared; the two differ only in the flags open uses.
    const int op = (mode == ShareMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    while (::flock(fd, op) != 0) {
        // Saved first because close may change errno. No LockedFile owns the descriptor yet, so it
        // has to be closed here before throwing.
        const int err = errno;
        if (err == EINTR)
            continue;
        ::close(fd);
        if (err == EWOULDBLOCK)
            throw FileBusyError(describe(path, "файл занят", err), err);
        throw FileError(describe(path, "flock", err), err);
    }
}

}  // namespace

LockedFile::LockedFile(LockedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), mode_(other.mode_), path_(std::move(other.path_)) {}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept {
    if (this != &other) {
        // The file held so far is released first; otherwise its descriptor and locks would stay
        // behind unowned.
        close();
        fd_ = std::exchange(other.fd_, -1);
        mode_ = other.mode_;
        path_ = std::move(other.path_);
    }
    return *this;
}

LockedFile::~LockedFile() {
    close();
}

void LockedFile::close() {
    if (fd_ >= 0) {
        ::close(fd_);  // releases the share mode and every byte-range lock of this open file
        fd_ = -1;
    }
}

void LockedFile::rename(const std::string& newPath) {
    if (::rename(path_.c_str(), newPath.c_str()) != 0)
        fail("rename");
    // Changed only after success, so a failed rename still reports the old name. The descriptor
    // follows the file, not its name, and needs no reopening.
    path_ = newPath;
}

LockedFile LockedFile::open(const std::string& path, ShareMode mode) {
    // O_CLOEXEC keeps the descriptor out of programs started later; an inherited copy would hold
    // the locks after this one is closed.
    const int flags = (mode == ShareMode::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    int fd;
    do
        fd = ::open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        throw FileError(describe(path, "open", err), err);
    }
    takeShareMode(fd, mode, path);
    return LockedFile(fd, mode, path);
}

LockedFile LockedFile::create(const std::string& path) {
    // Truncate only after the exclusive share mode is ours, so a file someone else holds is not harmed.
    int fd;
    do
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        throw FileError(describe(path, "create", err), err);
    }
    takeShareMode(fd, ShareMode::Exclusive, path);
    LockedFile file(fd, ShareMode::Exclusive, path);
    file.truncate(0);
    return file;
}

LockedFile LockedFile::adopt(int fd, ShareMode mode, const std::string& path) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // A refusal closes the descriptor too, so the caller must not close it even when adopt throws.
    takeShareMode(fd, mode, path);
    return LockedFile(fd, mode, path);
}

void LockedFile::fail(const char* what) const {
    // errno is read before anything else, so fail must directly follow the call that failed.
    const int err = errno;
    throw FileError(describe(path_, what, err), err);
}

// Returns false only for a conflict when not waiting; other failures throw. That is why lockWait
// and unlock can ignore the result. A length of 0 reaches from offset to the end of the file,
// however far it grows.
bool LockedFile::setLock(uint64_t offset, uint64_t length, short type, bool wait) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0;  // required for open-file-description locks
    for (;;) {
        if (::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (!wait && (errno == EAGAIN || errno == EACCES))
            return false;
        fail("lock");
    }
}

bool LockedFile::tryLock(uint64_t offset, uint64_t length, bool exclusive) {
    return setLock(offset, length, exclusive ? F_WRLCK : F_RDLCK, false);
}

void LockedFile::lockWait(uint64_t offset, uint64_t length, bool exclusive) {
    setLock(offset, length, exclusive ? F_WRLCK : F_RDLCK, true);
}

void LockedFile::unlock(uint64_t offset, uint64_t length) {
    setLock(offset, length, F_UNLCK, false);
}

// Loops because pread may deliver less than asked; only 0 means the end. Asking for 100 bytes at
// offset 950 of a 1000-byte file returns 50, so callers must check the count.
size_t LockedFile::readAt(uint64_t offset, void* buffer, size_t size) const {
    size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < size) {
        const ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("read");
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

// Continues after partial writes until the whole buffer is out. Writing past the end extends the
// file, and the gap reads as zeros. An error midway leaves the earlier part written.
void LockedFile::writeAt(uint64_t offset, const void* data, size_t size) {
    size_t done = 0;
    const auto* in = static_cast<const char*>(data);
    while (done < size) {
        const ssize_t n = ::pwrite(fd_, in + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("write");
        }
        done += static_cast<size_t>(n);
    }
}

uint64_t LockedFile::size() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        fail("stat");
    return static_cast<uint64_t>(st.st_size);
}

// Also lengthens a shorter file, with zeros.
void LockedFile::truncate(uint64_t size) {
    while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR)
            fail("truncate");
    }
}

void LockedFile::sync() {
    // fdatasync waits for the data and the metadata needed to read it back, such as a new size,
    // but not for timestamps.
    if (::fdatasync(fd_) != 0)
        fail("sync");
}

}  // namespace win
