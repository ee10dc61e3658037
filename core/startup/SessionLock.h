// The single-instance lock of a work folder: the running program holds "TALVIR.BLK" open with the
// exclusive share mode and an open-file-description lock on it for the whole run. Linux lets anyone
// delete an open file, so the file's presence proves nothing: only a lock held on it means another copy
// runs there. A file found without a lock is what a run that ended badly left behind.
#pragma once

#include "platform/win/FileLock.h"

#include <QString>

// The lock of this run; closed when none is held.
extern win::LockedFile InstanceLockHandle;

enum class TLockProbe {
    Absent,  // no lock file
    Held,    // another copy holds it; the file is left alone
    Stale,   // a lock file nobody held; it has been deleted
};

// Tests the lock file at path (a path of this machine) and deletes it when nobody holds it. Errors other
// than another holder (the folder cannot be read, the file not deleted) count as held, so that the start
// is refused rather than run beside another copy.
TLockProbe ProbeSessionLock(const QString& path);

// Creates the lock file (truncating a stale one) and holds it in InstanceLockHandle. Throws
// win::FileError (with its errno) when the file cannot be created or locked.
void TakeSessionLock(const QString& path);

// Deletes the lock file of this run while still holding it, so that no other copy's file can be hit,
// then closes it. Nothing when this run holds no lock.
void ReleaseSessionLock();
