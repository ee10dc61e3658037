/*
 * Rounds doubles to 32-bit integers and divides such integers, throwing where no result exists.
 */
#include "framework/values/VarNumbers.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"

#include <cmath>
#include <limits>

namespace qor {

int32_t roundToInteger(double x) {
    // Works from the floor, so -2.5 gives -3 with a rest of 0.5, and the odd -3 moves up to -2.
    double r = std::floor(x);
    const double rest = x - r;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0))
        r += 1;
    // NaN fails both comparisons.
    if (!(r >= double(std::numeric_limits<int32_t>::min()) &&
          r <= double(std::numeric_limits<int32_t>::max())))
        rtl::throwNotValid(rtl::floatToStr(x), "integer value");
    return int32_t(r);
}

int32_t wrapDiv(int32_t a, int32_t b) {
    if (b == 0)
        throw rtl::DivByZeroError();
    // INT32_MIN / -1 is undefined in C++, so the negation goes through wrapSub.
    if (b == -1)
        return wrapSub(0, a);
    return a / b;
}

}  // namespace qor
