// TRANSFORM(value, picture): a value as text through a picture of the xBase dialect. The picture is an
// optional function part ("@" and letters up to a blank) and a template. Functions: ! upper case, B
// numbers left-aligned, Z blank for zero, ( negative numbers in parentheses, E comma as the decimal
// point, R template literals inserted into texts (without it they stand in place of the text's bytes).
// Template: 9 and # a digit (of texts: any byte), . the decimal point and , a thousands separator of
// numbers, ! an upper-cased byte, A N X L Y any byte; everything else is a literal.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/expr/Functions.h"
#include "platform/xbase/expr/Value.h"

namespace converter {

std::string transform(const xbase::Value& value, std::string_view picture, const xbase::FunctionCall& call);

}  // namespace converter
