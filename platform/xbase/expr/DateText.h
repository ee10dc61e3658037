// Dates as text in the engine's date format: DTOC and CTOD, and what the engine shows for a date field.
// Day numbers are Julian days, 0 for no date.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xbase/expr/EvalContext.h"

namespace xbase {

// "dd.mm.yyyy" and the like; blanks between the separators for no date.
std::string dateToText(int64_t julian, const ExprSettings& settings);

// Reads day, month and year in the order of the date format; a year of one or two digits falls into the
// hundred years from the epoch on. Blank or invalid text gives 0.
int64_t textToDate(std::string_view text, const ExprSettings& settings);

// Today's date (local time) as a Julian day.
int64_t todayJulian();

}  // namespace xbase
