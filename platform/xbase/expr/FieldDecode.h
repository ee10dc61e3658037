// Field bytes of a record as expression values, by the field's type letter: text, numbers written in
// ASCII or stored binary, dates as "YYYYMMDD" or binary day numbers, logicals, memos.
#pragma once

#include "platform/xbase/expr/EvalContext.h"
#include "platform/xbase/expr/Value.h"

namespace xbase {

ValueType fieldValueType(const FieldInfo& f);

// Reads field `f` of the current record of `ctx` into `out` (its buffer reused).
void decodeField(const EvalContext& ctx, const FieldInfo& f, Value& out);

// ASCII number of an N or F field: blanks read as 0, an exponent is allowed, anything unreadable is 0.
double numberFromField(std::string_view bytes);

}  // namespace xbase
