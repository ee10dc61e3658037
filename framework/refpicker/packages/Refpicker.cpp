// The package of the reference-book picker: loading it registers TSTDVisualNSI, the class the reference-book
// manager's settings name for its picker.
#include "framework/refpicker/UStdVisualNSI.h"
#include "platform/vcl/classes/ClassRegistry.h"

namespace {

const vcl::ClassRegistration<TSTDVisualNSI> registration;

}  // namespace
