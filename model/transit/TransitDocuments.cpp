/*
 * Ties each transit document kind number to a maker that allocates a fresh model on every call;
 * kinds 63 and 56 also pass their number to the constructor, while kind 49 has its own class,
 * derived from TTirInternal.
 */
#include "model/transit/TransitDocuments.h"

#include "model/documents/DocumentFactory.h"
#include "model/transit/DkMainInternal.h"
#include "model/transit/DkdMainInternal.h"
#include "model/transit/Pril6Internal.h"
#include "model/transit/Pril8Internal.h"
#include "model/transit/TirInternal.h"

void RegisterTransitDocumentModels() {
    SetDocumentKindMaker(7, [] { return new TDkdMainInternal(); });
    SetDocumentKindMaker(63, [] { return new TPril6Internal(63); });
    SetDocumentKindMaker(70, [] { return new TPril8Internal(); });
    SetDocumentKindMaker(56, [] { return new TTirInternal(56); });
    SetDocumentKindMaker(49, [] { return new TTir6Internal(); });
    SetDocumentKindMaker(91, [] { return new TDkMainInternal(); });
}
