/*
 * Marks a running copy of the program by a locked file. ProbeSessionLock tells a live lock from a
 * leftover file and removes the leftover, TakeSessionLock creates and locks the file, and
 * InstanceLockHandle holds it open until ReleaseSessionLock.
 */
#include "core/startup/SessionLock.h"

#include <unistd.h>

#include <cerrno>

win::LockedFile InstanceLockHandle;

namespace {

// The byte that carries the open-file-description lock.
constexpr uint64_t kLockOffset = 0;
constexpr uint64_t kLockLength = 1;

// Only ENOENT means absent; a path that cannot be examined for another reason counts as present.
bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0 || errno != ENOENT;
}

}  // namespace

TLockProbe ProbeSessionLock(const QString& path) {
    const std::string p = path.toStdString();
    if (!exists(p))
        return TLockProbe::Absent;
    try {
        win::LockedFile file = win::LockedFile::open(p, win::ShareMode::Exclusive);
        if (!file.tryLock(kLockOffset, kLockLength))
            return TLockProbe::Held;
        // Deleted while we hold it: a copy starting at this moment cannot have taken it meanwhile.
        if (::unlink(p.c_str()) != 0 && errno != ENOENT)
            return TLockProbe::Held;
        return TLockProbe::Stale;
    } catch (const win::FileError& e) {
        // The file may vanish between the test above and the opening, which is the same as never
        // having been there.
        if (e.errorNumber() == ENOENT)
            return TLockProbe::Absent;
        return TLockProbe::Held;
    }
}

void TakeSessionLock(const QString& path) {
    const std::string p = path.toStdString();
    win::LockedFile file = win::LockedFile::create(p);
    if (!file.tryLock(kLockOffset, kLockLength))
        throw win::FileBusyError(p + ": locked", EAGAIN);
    // Stored only once the lock is held, so a failed attempt leaves the handle as it was.
    InstanceLockHandle = std::move(file);
}

void ReleaseSessionLock() {
    // A copy that never took the lock must not delete the file, which may belong to another one.
    if (!InstanceLockHandle.isOpen())
        return;
    ::unlink(InstanceLockHandle.path().c_str());
    InstanceLockHandle.close();
}
