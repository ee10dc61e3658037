// Whether the engine hides deleted records, set for a scope; the setting before is put back at its end,
// also when an error leaves the scope.
#pragma once

#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"

class DeletedHidden {
  public:
    explicit DeletedHidden(bool hide) : before_(sx_SysProp(xbase::kPropDeleted) != 0) { sx_SetDeleted(hide); }
    ~DeletedHidden() { sx_SetDeleted(before_); }
    DeletedHidden(const DeletedHidden&) = delete;
    DeletedHidden& operator=(const DeletedHidden&) = delete;

  private:
    bool before_;
};

// Deleted records visible for a scope: a save reuses them before it appends new ones, a book maintained
// from the menu shows them.
class DeletedVisible : public DeletedHidden {
  public:
    DeletedVisible() : DeletedHidden(false) {}
};
