// The package of the designer's script binding: loading it registers the field-buffer stub, so that a
// class data source creates TQorFldBufferStub by name.
#include "framework/bufferstubs/UQorFldBufferStub.h"

#include "platform/vcl/classes/ClassRegistry.h"

namespace {

const vcl::ClassRegistration<TQorFldBufferStub> registration;

}  // namespace
