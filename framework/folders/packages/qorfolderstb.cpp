// The package of the folder script binding: loading it registers TQorFolderStub, so that a class data
// source creates the stub by name.
#include "framework/folders/UQorFolderStub.h"

namespace {

const bool registered = (qorfolderstb::Register(), true);

}  // namespace
