// For the length of a scope a busy file is asked about at once. The program first tries a busy file again
// for a while (BusyFileWait, whose own tests measure it); a test of what is asked after that would only
// wait the same seconds for every busy table it meets.
#pragma once

#include "core/data/OpenRetry.h"

namespace testsupport {

class NoBusyFileWait {
  public:
    NoBusyFileWait() : saved_(BusyFileWait()) { SetBusyFileWait(0); }
    ~NoBusyFileWait() { SetBusyFileWait(saved_); }
    NoBusyFileWait(const NoBusyFileWait&) = delete;
    NoBusyFileWait& operator=(const NoBusyFileWait&) = delete;

  private:
    int saved_;
};

}  // namespace testsupport
