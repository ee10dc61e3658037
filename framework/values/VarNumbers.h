// Number steps of the script values: rounding to an integer as the class library rounds (to nearest, halves
// to even) and 32-bit integer arithmetic that wraps around as two's complement, without undefined behaviour.
#pragma once

#include <cstdint>

namespace qor {

// rtl::ConvertError for NaN and for a result outside the 32-bit range.
int32_t roundToInteger(double x);

inline int32_t wrapAdd(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}
inline int32_t wrapSub(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) - uint32_t(b));
}
inline int32_t wrapMul(int32_t a, int32_t b) {
    return int32_t(uint32_t(int64_t(a) * int64_t(b)));
}
// Truncates toward zero; the one quotient that does not fit (INT32_MIN / -1) wraps to INT32_MIN.
// rtl::DivByZeroError for b = 0.
int32_t wrapDiv(int32_t a, int32_t b);

}  // namespace qor
