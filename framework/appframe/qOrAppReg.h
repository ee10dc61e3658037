// The registration of the frame's components with the class library, so that forms and scripts create
// them by class name.
#pragma once

namespace qOrAppReg {

// Puts TqOrSkinImage into the class registry; once is enough, again does nothing.
void Register();

}  // namespace qOrAppReg
