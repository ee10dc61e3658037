/*
 * Climbs from the node itself through its parents and returns the nearest one that also implements
 * the interface asked for; a null node gives nullptr, and constness is dropped so that callers can
 * change the result.
 */
#include "model/boxes/Declaration.h"

#include "model/tree/DocumentRoot.h"
#include "model/tree/GraphParent.h"

TDeclaration* DeclarationOf(const TGraphParent* node) {
    for (const TGraphParent* n = node; n; n = n->Parent())
        if (auto* d = dynamic_cast<const TDeclaration*>(n))
            return const_cast<TDeclaration*>(d);
    return nullptr;
}

TDeclarationItem* DeclarationItemOf(const TGraphParent* node) {
    for (const TGraphParent* n = node; n; n = n->Parent())
        if (auto* d = dynamic_cast<const TDeclarationItem*>(n))
            return const_cast<TDeclarationItem*>(d);
    return nullptr;
}
