// The screen cursor while something runs: the hourglass during long work, the plain arrow while a
// question is on screen. Each guard puts its cursor over the current one and takes it away when it goes,
// also when an error passes through, so the cursor before it comes back.
#pragma once

#include <Qt>

namespace vcl {

class CursorGuard {
  public:
    explicit CursorGuard(Qt::CursorShape shape);
    ~CursorGuard();
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;

  private:
    bool active_ = false;
};

class BusyCursor : public CursorGuard {
  public:
    BusyCursor() : CursorGuard(Qt::WaitCursor) {}
};

class ArrowCursor : public CursorGuard {
  public:
    ArrowCursor() : CursorGuard(Qt::ArrowCursor) {}
};

// The cursor shown now: the top guard's, or the arrow when there is none.
Qt::CursorShape currentCursor();

}  // namespace vcl
