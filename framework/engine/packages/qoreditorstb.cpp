// The package of the document-editor binding: loading it registers TQorEditorStub, so that a class data
// source creates the stub by name.
#include "framework/engine/uqoreditorstb.h"

namespace {

const bool registered = (qoreditorstb::Register(), true);

}  // namespace
