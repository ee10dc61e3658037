#include "model/transit/TransitDocuments.h"

#include "model/documents/DocumentModelStandIn.h"
#include "model/transit/DkdMainInternal.h"
#include "model/transit/Pril6Internal.h"
#include "model/transit/Pril8Internal.h"

void RegisterTransitDocumentModels() {
    SetDocumentKindMaker(7, [] { return new TDkdMainInternal(); });
    SetDocumentKindMaker(63, [] { return new TPril6Internal(63); });
    SetDocumentKindMaker(70, [] { return new TPril8Internal(); });
}
