#include "model/transit/TransitDocuments.h"

#include "model/documents/DocumentModelStandIn.h"
#include "model/transit/DkdMainInternal.h"

void RegisterTransitDocumentModels() {
    SetDocumentKindMaker(7, [] { return new TDkdMainInternal(); });
}
