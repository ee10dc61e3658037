// One property of a settings list of the newer components: a value of their generation that can also
// tell whether another value is the same, and write the operations that make an older one like it.
#pragma once

#include "framework/values100a/UqOrVar.h"

#include <QString>

class TPPUCoder;

class TqOrFldPrp : public TqOrVarValue {
  public:
    using TqOrVarValue::TqOrVarValue;

    // As TFldPrp's.
    bool IsEqual(const TVarValue& other) const;
    void Compare(const TqOrFldPrp& older, const QString& args, TPPUCoder& coder) const;
};
