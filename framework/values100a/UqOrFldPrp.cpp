/*
 * Hands the comparison of two property values, and the script of their differences, to the shared
 * document routines.
 */
#include "framework/values100a/UqOrFldPrp.h"

#include "framework/document/DocCompare.h"

bool TqOrFldPrp::IsEqual(const TVarValue& other) const {
    return qor::PropValuesEqual(*this, other);
}

void TqOrFldPrp::Compare(const TqOrFldPrp& older, const QString& args, TPPUCoder& coder) const {
    qor::ComparePropValues(*this, older, args, coder);
}
