/*
 * Holds the one instantiation of the property list that the header declares extern, and builds
 * fields from a copy or a stream.
 */
#include "framework/document/Udocfld.h"

#include "framework/document/FieldListImpl.h"

namespace qor {

template class TFieldList<TFldPrp>;

TDocFld::TDocFld(const TDocFld* source) {
    if (source)
        CopyFromFld(*source);
}

TDocFld::TDocFld(QIODevice& stream) {
    LoadFromStream(stream);
}

}  // namespace qor
