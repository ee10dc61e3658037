/*
 * Hands both comparisons to free functions, with this property as the newer side.
 */
#include "framework/document/Ufldprp.h"

#include "framework/document/DocCompare.h"

namespace qor {

bool TFldPrp::IsEqual(const TVarValue& other) const {
    return PropValuesEqual(*this, other);
}

void TFldPrp::Compare(const TFldPrp& older, const QString& args, TPPUCoder& coder) const {
    ComparePropValues(*this, older, args, coder);
}

}  // namespace qor
