// One property of a printed document's field: a script value that can also tell whether another value is
// the same. Properties are compared in the property's own type, as the value compares.
#pragma once

#include "framework/values/Uvar.h"

namespace qor {

class TFldPrp : public TVarValue {
  public:
    using TVarValue::TVarValue;
    explicit TFldPrp(const TVarValue& value) : TVarValue(value) {}

    // The other value read in this one's type and equal to it. Untyped and binary values (and a type code
    // the program does not know) are never equal; a value that cannot be read in this type is not either.
    bool IsEqual(const TVarValue& other) const;
};

}  // namespace qor
