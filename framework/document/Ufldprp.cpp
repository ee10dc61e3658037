#include "framework/document/Ufldprp.h"

#include "platform/rtl/Exceptions.h"

namespace qor {

bool TFldPrp::IsEqual(const TVarValue& other) const {
    try {
        return CompareCondition(ccEqual, other);
    } catch (const rtl::ConvertError&) {
        // "abc" against an integer property: a text that is no number of this type differs from it.
        return false;
    }
}

}  // namespace qor
