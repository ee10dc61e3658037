// The package of the standard script functions: loading it registers TQorStdFuncStub, so that a class
// data source creates the stub by name; unloading it withdraws the class again.
#include "framework/engine/UQorStdFuncStub.h"

namespace {

const bool registered = (qOrStdFunc::Register(), true);

}  // namespace
