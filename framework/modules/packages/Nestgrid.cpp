// The embedded-collection field module's package (libNestgrid.so for "Nestgrid.bpl"): loading it
// registers the handler, which the field library creates by the name its description file gives, and
// the two forms, the first of which the handler creates by the class name a field stores.
#include "framework/modules/FEmbedCol.h"
#include "framework/modules/FEmbedColRed.h"
#include "framework/modules/Uembedcol.h"

#include "platform/vcl/classes/ClassRegistry.h"

namespace {

const vcl::ClassRegistration<TEmbedColHandler> handler;
const vcl::ClassRegistration<TEmbedColForm> form;
const vcl::ClassRegistration<TEmbedColFormRed> gridForm;

}  // namespace
