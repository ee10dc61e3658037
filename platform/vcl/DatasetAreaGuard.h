// The table dataset's own files share this guard: the dataset's area selected for the length of a call,
// the area selected before it afterwards.
#pragma once

#include "platform/vcl/Dataset.h"
#include "platform/xbase/Sx.h"

namespace vcl {

class TableDataset::AreaGuard {
  public:
    explicit AreaGuard(int area) : previous_(sx_Select(area)) {}
    ~AreaGuard() { sx_Select(previous_); }
    AreaGuard(const AreaGuard&) = delete;
    AreaGuard& operator=(const AreaGuard&) = delete;

  private:
    int previous_;
};

}  // namespace vcl
