// A field of a printed document: an ordered list of named, typed properties (TFieldList). Everything a
// field is (its kind, place, caption, font, link) is a property; the field does not read them, the
// renderer, the designer and the field modules do.
#pragma once

#include "framework/document/FieldList.h"
#include "framework/document/Ufldprp.h"

class QIODevice;

namespace qor {

extern template class TFieldList<TFldPrp>;

class TDocFld : public TFieldList<TFldPrp> {
  public:
    TDocFld() = default;
    // A copy of the source's properties (CopyFromFld); an empty field for nullptr.
    explicit TDocFld(const TDocFld* source);
    // The field's stream form at the stream's position.
    explicit TDocFld(QIODevice& stream);
};

}  // namespace qor
