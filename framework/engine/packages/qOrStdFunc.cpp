// The package of the standard script functions: loading it registers TQorStdFuncStub, so that a class
// data source creates the stub by name.
#include "framework/engine/UQorStdFuncStub.h"

namespace {

const bool registered = (qOrStdFunc::Register(), true);

}  // namespace
