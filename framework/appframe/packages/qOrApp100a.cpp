// The package of the application frame: loading it registers the skin image TqOrSkinImage, which skin
// files name.
#include "framework/appframe/qOrAppReg.h"

namespace {

const bool registered = (qOrAppReg::Register(), true);

}  // namespace
