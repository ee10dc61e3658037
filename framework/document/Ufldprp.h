// One property of a printed document's field: a script value that can also tell whether another value is
// the same. Properties are compared in the property's own type, as the value compares.
#pragma once

#include "framework/values/Uvar.h"

#include <QString>

class TPPUCoder;

namespace qor {

class TFldPrp : public TVarValue {
  public:
    using TVarValue::TVarValue;
    explicit TFldPrp(const TVarValue& value) : TVarValue(value) {}

    // The other value read in this one's type and equal to it. Untyped and binary values (and a type code
    // the program does not know) are never equal; a value that cannot be read in this type is not either.
    bool IsEqual(const TVarValue& other) const;
    // The operations that turn the older property into this one: a Self.SFP of this value when the
    // values differ, or, when the type changed, Self.DFP, Self.CFP with this type and Self.SFP. The
    // arguments are the quoted field and property names ('F1','Left').
    void Compare(const TFldPrp& older, const QString& args, TPPUCoder& coder) const;
};

}  // namespace qor
