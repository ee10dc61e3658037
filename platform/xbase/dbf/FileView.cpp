#include "platform/xbase/dbf/FileView.h"

#include <linux/magic.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace xbase {

namespace {

constexpr size_t kLeastLength = 64 * 1024;

// File systems whose files live on this machine, so that their mapped pages are their only copy.
bool onLocalDisk(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // also ext2 and ext3
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case TMPFS_MAGIC:
            return true;
        default:
            return false;
    }
}

size_t pageRounded(size_t n) {
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return (n + page - 1) / page * page;
}

// A read of a page the file no longer reaches raises SIGBUS. While a view copies, the handler takes the
// copy back to where it began, which then fails; any other SIGBUS goes on to the handler there was
// before, or ends the process as it would have.
thread_local sigjmp_buf* volatile tCopying = nullptr;
struct sigaction gPrevious {};

void onBusError(int signal, siginfo_t* info, void* context) {
    if (sigjmp_buf* copying = tCopying) {
        tCopying = nullptr;
        siglongjmp(*copying, 1);
    }
    if (gPrevious.sa_flags & SA_SIGINFO) {
        gPrevious.sa_sigaction(signal, info, context);
        return;
    }
    if (gPrevious.sa_handler == SIG_IGN)
        return;
    if (gPrevious.sa_handler != SIG_DFL) {
        gPrevious.sa_handler(signal);
        return;
    }
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGBUS, &byDefault, nullptr);
    ::raise(SIGBUS);
}

void catchBusErrors() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        // Not deferred: the jump out of the handler leaves SIGBUS unblocked for the next one.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &gPrevious);
    });
}

// Copies n bytes, false when a page of the source is gone from under its mapping.
bool guardedCopy(void* dst, const char* src, size_t n) {
    sigjmp_buf start;
    if (sigsetjmp(start, 0) != 0)
        return false;
    tCopying = &start;
    // The copy stays between the two marks, where the handler knows it.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(dst, src, n);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    tCopying = nullptr;
    return true;
}

}  // namespace

FileView::~FileView() {
    detach();
}

bool FileView::attach(int fd) {
    detach();
    struct stat st {};
    if (fd < 0 || !onLocalDisk(fd) || ::fstat(fd, &st) != 0)
        return false;
    catchBusErrors();
    fd_ = fd;
    // Room for the file to grow into: pages past its end are not read until it reaches them.
    if (!map(pageRounded(std::max(2 * static_cast<size_t>(st.st_size), kLeastLength)))) {
        fd_ = -1;
        return false;
    }
    return true;
}

void FileView::detach() {
    if (base_)
        ::munmap(const_cast<char*>(base_), length_);
    base_ = nullptr;
    length_ = 0;
    fd_ = -1;
}

bool FileView::map(size_t length) {
    void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED)
        return false;
    base_ = static_cast<const char*>(p);
    length_ = length;
    return true;
}

bool FileView::read(uint64_t offset, void* dst, size_t n) {
    if (!base_)
        return false;
    const uint64_t end = offset + n;
    if (end > length_) {
        // The file has grown past the room mapped for it.
        const int fd = fd_;
        const size_t length = pageRounded(std::max(static_cast<size_t>(end), 2 * length_));
        detach();
        fd_ = fd;
        if (!map(length)) {
            fd_ = -1;
            return false;
        }
    }
    return guardedCopy(dst, base_ + offset, n);
}

}  // namespace xbase
