// The package of the document-editor binding: loading it registers TQorEditorStub, so that a class data
// source creates the stub by name; unloading it withdraws the class again.
#include "framework/engine/uqoreditorstb.h"

namespace {

const bool registered = (qoreditorstb::Register(), true);

}  // namespace
