// The library's text, number and date routines that C++ callers share with the descriptions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/xbase/expr/EvalContext.h"
#include "platform/xbase/expr/Value.h"

namespace converter {

// Rounding to `decimals` places with a 5 at the next place rounded away from zero whatever the binary
// representation says: the value is read back from its 9-decimal text first (BB_ROUND, ROUND2).
double bbRound(double value, int decimals);
// A number as text without trailing zeros and point; padded with zeros to `decimals` when given
// (LSTRIM0).
std::string lstrim0(std::string_view numberText, int decimals = -1);
std::string lstrim0(double value, int decimals = -1);

// The 33 Russian letters and the Latin ones in CP866 (ё and Ё too, unlike UPPER).
std::string rusUp(std::string_view oem);
std::string rusLow(std::string_view oem);

// "DOS Error " + code + "; " + its text, or "Неизвестная ошибка DOS: " + code; CP866.
std::string dosErrorText(int code);

// The date as "5 января 2024 г.": the day, the month in the genitive, the year right-aligned in 5 and
// " г."; centred in 19 unless asked otherwise; CP866.
std::string date2rus(int64_t julian, bool centred = true);

// MYXTOC: any value as text: logicals "Да"/"Нет" (russian) or ".T."/".F.", lists in braces.
std::string anyText(const xbase::Value& v, const xbase::ExprSettings& settings, bool russian = true);

}  // namespace converter
