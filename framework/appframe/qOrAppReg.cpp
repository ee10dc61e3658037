/*
 * Registers the skin image class through a function-local static, constructed on the first call
 * only.
 */
#include "framework/appframe/qOrAppReg.h"

#include "framework/appframe/UqOrSkinImage.h"

#include "platform/vcl/classes/ClassRegistry.h"

namespace qOrAppReg {

void Register() {
    static const vcl::ClassRegistration<TqOrSkinImage> registration;
}

}  // namespace qOrAppReg
