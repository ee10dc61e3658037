/*
 * Searches upwards, beginning with the given node, for the nearest object that implements the
 * wanted interface beside its node base; the result is writable even from a const node, and
 * nullptr when the climb ends without a match.
 */
#include "model/boxes/DeclarationStandIn.h"

#include "model/tree/DocumentRoot.h"
#include "model/tree/GraphParent.h"

TDeclarationStandIn* DeclarationOf(const TGraphParent* node) {
    for (const TGraphParent* n = node; n; n = n->Parent())
        if (auto* d = dynamic_cast<const TDeclarationStandIn*>(n))
            return const_cast<TDeclarationStandIn*>(d);
    return nullptr;
}

TDeclarationItemStandIn* DeclarationItemOf(const TGraphParent* node) {
    for (const TGraphParent* n = node; n; n = n->Parent())
        if (auto* d = dynamic_cast<const TDeclarationItemStandIn*>(n))
            return const_cast<TDeclarationItemStandIn*>(d);
    return nullptr;
}
