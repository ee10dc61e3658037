// A work area selected for the time of a scope: the one selected before comes back however the scope
// ends, an error included.
#pragma once

#include "platform/xbase/WorkArea.h"

namespace converter {

class SelectedArea {
  public:
    explicit SelectedArea(int area) : previous_(xbase::workAreas().select(area)) {}
    ~SelectedArea() { xbase::workAreas().select(previous_); }
    SelectedArea(const SelectedArea&) = delete;
    SelectedArea& operator=(const SelectedArea&) = delete;

  private:
    int previous_;
};

}  // namespace converter
