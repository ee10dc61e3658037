// The package of the designer's script binding: loading it registers TLumidexStub, so that a class data
// source creates the stub by name.
#include "framework/designer/Uqordesstb.h"

#include "platform/vcl/classes/ClassRegistry.h"

namespace {

const vcl::ClassRegistration<TLumidexStub> registration;

}  // namespace
