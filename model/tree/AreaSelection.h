// Selecting an engine work area for the length of a call: the area selected before is selected again
// when the call ends, also when an error leaves it.
#pragma once

#include "platform/xbase/Sx.h"

class TAreaSelection {
  public:
    explicit TAreaSelection(int area) : previous_(sx_Select(area)) {}
    // Remembers the selection only; the call selects what it needs.
    TAreaSelection() : previous_(sx_WorkArea({})) {}
    ~TAreaSelection() { sx_Select(previous_); }
    TAreaSelection(const TAreaSelection&) = delete;
    TAreaSelection& operator=(const TAreaSelection&) = delete;

  private:
    int previous_;
};
