// The engine-wide settings: hidden deleted records, the date format, century and epoch, soft seek and
// the system properties. One object for the whole engine; the table, expression and index code read it.
#pragma once

#include "platform/xbase/expr/EvalContext.h"

#include <map>

namespace xbase {

// System properties the program sets or reads by number.
enum SysProp : int {
    kPropDeleted = 1006,     // reads the hidden-deleted setting
    kPropHardCommit = 1007,  // nonzero: a commit also puts the files on disk (fdatasync)
    kPropOpenCheck = 1013,   // kept and given back; the engine attaches no meaning to it
};

struct Environment {
    bool hideDeleted = false;  // deleted records are skipped by navigation, locate, count and copy
    bool softSeek = false;     // a seek that finds nothing stops on the next greater key
    ExprSettings expr;         // date format, century, epoch, exact comparison
    std::map<int, int> properties;
};

// The engine's one environment.
Environment& environment();

}  // namespace xbase
