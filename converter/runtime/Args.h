// Optional arguments of the dialect's functions: one left out or given as NIL takes its default.
#pragma once

#include "platform/xbase/expr/Functions.h"

namespace converter {

inline bool given(const xbase::FunctionCall& c, int i) {
    return c.has(i) && c.arg(i).type != xbase::ValueType::Nil;
}

inline int intArg(const xbase::FunctionCall& c, int i, int fallback) {
    return given(c, i) ? c.integer(i) : fallback;
}

}  // namespace converter
