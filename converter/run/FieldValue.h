// The value a field rule gives, made fit for its result: texts laid out for the kind of work, and a
// value of another type than the field's turned into the field's where that has a meaning.
#pragma once

#include <string>

#include "platform/xbase/expr/EvalContext.h"
#include "platform/xbase/expr/Value.h"

namespace converter {

// " | " becomes "|"; then, in an electronic copy ('c'), every "|" and every CR LF one blank (the
// formats hold one line); in print and init work every "|" a line break CR LF.
std::string workText(const std::string& text, char work);

// For a field of type `fieldType`: a character or memo field receives another value's text, left-
// trimmed; a numeric field receiving a text its number, "," read as the decimal point. Anything else
// stays as it is (and fails when stored, if it does not suit).
xbase::Value fieldFit(const xbase::Value& value, char fieldType, const xbase::ExprSettings& settings);

}  // namespace converter
