// The chart field module's package (libqorhist12.so for "qorhist12.bpl"): loading it registers
// THistHandler, which the field library creates by the name its description file gives.
#include "framework/modules/Uhist.h"

#include "platform/vcl/classes/ClassRegistry.h"

namespace {

const vcl::ClassRegistration<THistHandler> registration;

}  // namespace
