// Memory variables of the converter's xBase dialect: public ones live for the whole run; private ones
// belong to the routine that made them and are released when it ends, hiding a variable of the same
// name while they live. Names compare upper-cased.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/expr/Value.h"

namespace converter {

class Memvars {
  public:
    // The visible variable; nullptr when none has the name.
    xbase::Value* find(std::string_view name);
    // What an assignment writes: the visible variable, else a new private of the running routine.
    xbase::Value& assign(std::string_view name);
    // A public variable (.F. when new); one that exists already is kept as it is.
    xbase::Value& declarePublic(std::string_view name);
    // A new private of the running routine (NIL), hiding any outer one until the routine ends.
    xbase::Value& declarePrivate(std::string_view name);

    // Routines: enter() answers the new level, leave() releases every private made at it and deeper.
    int enter() { return ++level_; }
    void leave(int level);
    int level() const { return level_; }

  private:
    struct Slot {
        int level = 0;
        xbase::Value value;
    };
    Slot& push(std::string_view name, int level, bool bottom);

    std::map<std::string, std::vector<std::unique_ptr<Slot>>, std::less<>> vars_;  // the visible one last
    int level_ = 0;
};

// A routine of the converter for the time of a scope: the privates it makes go when it ends.
class RoutineScope {
  public:
    explicit RoutineScope(Memvars& vars) : vars_(vars), level_(vars.enter()) {}
    ~RoutineScope() { vars_.leave(level_); }
    RoutineScope(const RoutineScope&) = delete;
    RoutineScope& operator=(const RoutineScope&) = delete;

  private:
    Memvars& vars_;
    int level_;
};

}  // namespace converter
