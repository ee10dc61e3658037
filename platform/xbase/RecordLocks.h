// Locks on records of one work area taken as one: a change to the rows of a document locks them all
// before it writes any, so that a row another user holds stops the change before anything is written.
// The locks this object took go with it; a record locked before it stays locked.
#pragma once

#include <cstdint>
#include <vector>

namespace xbase {

class RecordLocks {
  public:
    explicit RecordLocks(int workArea) : area_(workArea) {}
    ~RecordLocks();
    RecordLocks(const RecordLocks&) = delete;
    RecordLocks& operator=(const RecordLocks&) = delete;

    // Locks every record; false at the first that another user holds (or when the area is not open),
    // the locks taken so far kept until the object goes.
    bool lock(const std::vector<uint32_t>& records);

  private:
    int area_;
    std::vector<uint32_t> taken_;
};

}  // namespace xbase
